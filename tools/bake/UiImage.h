// A plain RGBA8 picture for the baked screen art (fonts, menus) and its file encodings.
#pragma once
#include <cstdint>
#include <vector>

namespace uibake {

struct Rgba {
    float r, g, b, a; // 0..1, not premultiplied
};

class RgbaImage {
public:
    RgbaImage(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    // Composites c over the pixel with coverage `amount` (0..1); out-of-range pixels are ignored.
    void Blend(int x, int y, Rgba c, float amount);
    const std::vector<uint8_t>& Bytes() const { return pixels; }

private:
    int width;
    int height;
    std::vector<uint8_t> pixels; // rows top to bottom, 4 bytes per pixel
};

// A PNG file of the picture (8-bit RGBA).
std::vector<uint8_t> EncodePng(const RgbaImage& image);

// An uncompressed 32-bit DDS file of the picture (one mip level, BGRA byte order).
std::vector<uint8_t> EncodeDds32(const RgbaImage& image);

} // namespace uibake
