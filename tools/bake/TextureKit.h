// Procedural texture helpers for the content baker: an RGBA float image, tileable value
// noise, and writers for 32-bit DDS files with a full mip chain and for PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(const Rgba& x, const Rgba& y, float t);
Rgba Shade(const Rgba& c, float factor); // scales r, g, b; keeps alpha
float Clamp01(float x);
float SmoothStep(float edge0, float edge1, float x);

class Image {
public:
    Image(int width, int height, Rgba fill);
    Rgba& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[size_t(y) * width + x]; }

    int width, height;
    std::vector<Rgba> pixels;
};

// Value noise in [0, 1] on a lattice of `period` x `period` cells that repeats with that
// period, so a texture built from it tiles seamlessly. Smooth (quintic) interpolation.
float ValueNoise(float x, float y, int period, uint32_t seed);
// The same with separate periods along x and y, for stretched features.
float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed);

// Sum of `octaves` noise layers, each of twice the frequency and half the weight of the
// previous; the result is normalised to [0, 1] and tiles with the base period.
float Fbm(float x, float y, int period, int octaves, uint32_t seed);

// A deterministic hash of integers: the same arguments give the same value everywhere.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float HashUnit(uint32_t a, uint32_t b = 0, uint32_t c = 0); // in [0, 1)

// Tangent-space normal map (x right, y down the image, z out of the surface, each
// stored as 0.5 + 0.5 * component) from a height field that wraps around its edges.
Image NormalMapFromHeights(const std::vector<float>& heights, int width, int height, float strength);

// Uncompressed 32-bit RGBA DDS with every mip level down to 1 x 1. Levels are averaged
// from 2 x 2 blocks. When alpha is coverage (cut-out foliage) colours are weighted by it,
// so that cut-out edges keep their colour; otherwise (alpha holds other data, such as
// blend masks) every channel is a plain mean.
std::vector<uint8_t> EncodeDds(const Image& image, bool alphaIsCoverage = true);
bool WriteDds(const std::string& path, const Image& image, bool alphaIsCoverage = true);
bool WritePng(const std::string& path, const Image& image);
