/*
 * An 8-bit RGBA picture, with float access, compositing and encoders to PNG and to single-level
 * 32-bit DDS. Get and Set convert between 0..1 floats and bytes. Blend reads a pixel, composites a
 * straight-alpha colour over it and writes the result back through Set. The encoders read the byte
 * buffer directly.
 */
#include "tools/bake/UiImage.h"
#include "tools/bake/BakeFiles.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace uibake {

static uint8_t ToByte(float v) {
    // Clamps, then rounds to the nearest byte: 0.5 becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

RgbaImage::RgbaImage(int width, int height)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height * 4, 0) {}

Rgba RgbaImage::Get(int x, int y) const {
    // Get and Set do not check bounds; callers keep x and y inside the image.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void RgbaImage::Set(int x, int y, Rgba c) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void RgbaImage::Blend(int x, int y, Rgba c, float amount) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // k is the source's effective alpha: coverage times the colour's own alpha.
    float k = std::clamp(amount, 0.0f, 1.0f) * c.a;
    Rgba d = Get(x, y);
    // Standard over alpha: k = 0.5 over an opaque pixel stays 1, and over a clear pixel gives 0.5.
    float a = k + d.a * (1.0f - k);
    // A clear source over a clear pixel leaves it untouched and avoids dividing by zero.
    if (a <= 0.0f) return;
    // Each colour is weighted by its alpha contribution and divided by the result alpha, giving a
    // straight colour: red at k = 0.5 over opaque blue gives (0.5, 0, 0.5).
    auto mix = [&](float s, float t) { return (s * k + t * d.a * (1.0f - k)) / a; };
    Set(x, y, Rgba{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a});
}

static void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
    std::vector<uint8_t> out;
    // Rows are width * 4 bytes apart, top to bottom, as the buffer stores them.
    stbi_write_png_to_func(AppendToVector, &out, image.Width(), image.Height(), 4,
                           image.Bytes().data(), image.Width() * 4);
    return out;
}

std::vector<uint8_t> EncodeDds32(const RgbaImage& image) {
    const uint32_t ddsdCaps = 0x1, ddsdHeight = 0x2, ddsdWidth = 0x4, ddsdPitch = 0x8,
                   ddsdPixelFormat = 0x1000;
    const uint32_t ddpfAlphaPixels = 0x1, ddpfRgb = 0x40;
    const uint32_t ddsCapsTexture = 0x1000;
    ByteWriter w;
    w.PutBytes("DDS ", 4);
    w.Put<uint32_t>(124); // header size
    w.Put<uint32_t>(ddsdCaps | ddsdHeight | ddsdWidth | ddsdPitch | ddsdPixelFormat);
    w.Put<uint32_t>(static_cast<uint32_t>(image.Height()));
    w.Put<uint32_t>(static_cast<uint32_t>(image.Width()));
    w.Put<uint32_t>(static_cast<uint32_t>(image.Width()) * 4); // pitch
    w.Put<uint32_t>(0);                                         // depth
    w.Put<uint32_t>(0);                                         // mip levels
    for (int i = 0; i < 11; ++i) w.Put<uint32_t>(0);            // reserved
    w.Put<uint32_t>(32);                                        // pixel format size
    w.Put<uint32_t>(ddpfRgb | ddpfAlphaPixels);
    w.Put<uint32_t>(0);  // four-cc
    w.Put<uint32_t>(32); // bits per pixel
    w.Put<uint32_t>(0x00ff0000); // red
    w.Put<uint32_t>(0x0000ff00); // green
    w.Put<uint32_t>(0x000000ff); // blue
    w.Put<uint32_t>(0xff000000); // alpha
    w.Put<uint32_t>(ddsCapsTexture);
    for (int i = 0; i < 4; ++i) w.Put<uint32_t>(0); // caps 2..4, reserved
    // Pixels in blue, green, red, alpha byte order, the masks above.
    const std::vector<uint8_t>& rgba = image.Bytes();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Swapping bytes 0 and 2 turns the stored R, G, B, A into B, G, R, A.
        const uint8_t bgra[4] = {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]};
        w.PutBytes(bgra, 4);
    }
    return w.bytes;
}

} // namespace uibake
