/*
 * Float RGBA images, integer hashing, tileable value noise, normal maps built from heights, and
 * encoders to DDS and PNG. Procedural code fills an Image. EncodeDds builds a mip chain by
 * repeated HalfSize, can rescale each level's alpha with KeepCoverage, then writes a 128-byte
 * header followed by every level as R, G, B, A bytes. WriteDds and WritePng pass their bytes to
 * WriteFileIfChanged.
 */
#include "tools/bake/TextureKit.h"
#include "tools/bake/BakeFiles.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Shade(const Rgba& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

float SmoothStep(float edge0, float edge1, float x) {
    // Example: SmoothStep(0, 2, 1) gives t = 0.5 and returns 0.5. Inputs outside the edges clamp
    // to 0 or 1.
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Image::Image(int width, int height, Rgba fill)
    : width(width), height(height), pixels(size_t(width) * height, fill) {}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    // Only integer multiplies, xors and shifts on uint32_t, which wrap the same way on every
    // platform, so equal arguments always give equal bits.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// The top 24 bits divided by 2^24 give steps of 1/16777216. The largest value is (2^24 - 1) /
// 2^24, so 1 is never reached.
float HashUnit(uint32_t a, uint32_t b, uint32_t c) { return float(Hash(a, b, c) >> 8) / 16777216.0f; }

// 6t^5 - 15t^4 + 10t^3 is 0 at 0 and 1 at 1, and its first and second derivatives vanish at both
// ends, so neighbouring cells join without creases.
static float Quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

static int Wrap(int i, int period) {
    // C++ % keeps the sign of the dividend, so -1 % 4 is -1; adding the period gives 3.
    int r = i % period;
    return r < 0 ? r + period : r;
}

float ValueNoise(float x, float y, int period, uint32_t seed) { return ValueNoise(x, y, period, period, seed); }

float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = Quintic(x - fx), ty = Quintic(y - fy);
    auto lattice = [&](int i, int j) {
        // Wrapping lattice indices makes noise at x + periodX equal noise at x. With a period of
        // 4, corner 4 hashes like corner 0.
        return HashUnit(uint32_t(Wrap(i, periodX)), uint32_t(Wrap(j, periodY)), seed);
    };
    float a = lattice(ix, iy), b = lattice(ix + 1, iy);
    float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    // Bilinear blend of the four corner values with smoothed weights, so the result stays between
    // the smallest and largest corner and so in [0, 1).
    return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed so the layers differ. Doubling both the coordinates and
        // the period keeps every layer repeating with the base period: with period 8, octave 1
        // samples 2x with period 16, which still repeats when x grows by 8.
        sum += ValueNoise(x, y, period, seed + uint32_t(o) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
    }
    // Dividing by the sum of the weights (1 + 0.5 + 0.25 ... ) keeps a weighted mean of values in
    // [0, 1].
    return sum / total;
}

Image NormalMapFromHeights(const std::vector<float>& heights, int width, int height, float strength) {
    Image out(width, height, {0.5f, 0.5f, 1.0f, 1.0f});
    // Indices wrap so edge texels take their neighbours from the opposite edge, matching a height
    // field that tiles.
    auto h = [&](int x, int y) { return heights[size_t(Wrap(y, height)) * width + Wrap(x, width)]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Central differences over two texels, scaled by strength.
            float dx = (h(x + 1, y) - h(x - 1, y)) * strength;
            float dy = (h(x, y + 1) - h(x, y - 1)) * strength;
            float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            // The normal (-dx, -dy, 1) / len mapped from [-1, 1] to [0, 1]; a flat area gives
            // (0.5, 0.5, 1).
            out.At(x, y) = {0.5f - 0.5f * dx / len, 0.5f - 0.5f * dy / len, 0.5f + 0.5f / len, 1.0f};
        }
    }
    return out;
}

static uint8_t ToByte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

static Image HalfSize(const Image& src, bool alphaIsCoverage) {
    // Sizes halve, rounding down, but never below 1, so a 4 x 1 image becomes 2 x 1 and then 1 x
    // 1.
    Image dst(std::max(1, src.width / 2), std::max(1, src.height / 2), {0, 0, 0, 0});
    for (int y = 0; y < dst.height; ++y) {
        for (int x = 0; x < dst.width; ++x) {
            Rgba sum = {0, 0, 0, 0};
            float plain[3] = {0, 0, 0};
            int count = 0;
            // The min bounds keep a source of width or height 1 to one texel on that axis, and
            // count records how many texels were read.
            for (int sy = 2 * y; sy < std::min(src.height, 2 * y + 2); ++sy) {
                for (int sx = 2 * x; sx < std::min(src.width, 2 * x + 2); ++sx) {
                    const Rgba& p = src.At(sx, sy);
                    const float weight = alphaIsCoverage ? p.a : 1.0f;
                    sum = {sum.r + p.r * weight, sum.g + p.g * weight, sum.b + p.b * weight, sum.a + p.a};
                    plain[0] += p.r;
                    plain[1] += p.g;
                    plain[2] += p.b;
                    ++count;
                }
            }
            // Colours weighted by coverage; a block with no coverage keeps its plain mean.
            if (!alphaIsCoverage) {
                dst.At(x, y) = {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
            } else if (sum.a > 1e-4f) {
                // Colour is the alpha-weighted mean and alpha the plain mean. Example: one opaque
                // red texel and three with alpha 0 give pure red with alpha 0.25.
                dst.At(x, y) = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / count};
            } else {
                dst.At(x, y) = {plain[0] / count, plain[1] / count, plain[2] / count, 0.0f};
            }
        }
    }
    return dst;
}

// Share of texels that pass the renderer's alpha cut (alpha of at least one half).
static float Coverage(const Image& image, float scale) {
    size_t passed = 0;
    // A texel passes when its alpha, times scale, reaches 0.5.
    for (const Rgba& p : image.pixels) passed += p.a * scale >= 0.5f ? 1 : 0;
    return float(passed) / float(image.pixels.size());
}

// Averaging thins cut-out shapes at every level (thin leaves fall below the cut and vanish
// in the distance); scaling alpha so that the same share of texels passes keeps them.
static void KeepCoverage(Image* level, float target) {
    float lo = 0.0f, hi = 4.0f;
    // Bisection on the alpha scale over [0, 4]: 16 halvings leave an interval 4/65536 wide. lo
    // stays where coverage is short of the target and hi where it is reached.
    for (int i = 0; i < 16; ++i) {
        float mid = 0.5f * (lo + hi);
        (Coverage(*level, mid) < target ? lo : hi) = mid;
    }
    // hi is applied, so coverage meets the target whenever a scale up to 4 can reach it; alpha is
    // clamped at 1.
    for (Rgba& p : level->pixels) p.a = Clamp01(p.a * hi);
}

std::vector<uint8_t> EncodeDds(const Image& image, bool alphaIsCoverage) {
    std::vector<Image> levels{image};
    // Coverage of the top level is measured once, and each new level is matched to it. When every
    // texel already passes, no level is rescaled.
    const float coverage = Coverage(image, 1.0f);
    // Halving continues until both sides are 1: a 256 x 64 image gives 9 levels, whose heights are
    // 64 down to 1 and then stay at 1.
    while (levels.back().width > 1 || levels.back().height > 1) {
        levels.push_back(HalfSize(levels.back(), alphaIsCoverage));
        if (alphaIsCoverage && coverage < 1.0f) KeepCoverage(&levels.back(), coverage);
    }

    const uint32_t flagsCapsHeightWidthPitchFormatMips = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | 0x20000;
    const uint32_t pixelFormatRgbWithAlpha = 0x40 | 0x1;
    const uint32_t capsComplexTextureMipmap = 0x8 | 0x1000 | 0x400000;
    size_t texels = 0;
    for (const Image& level : levels) texels += level.pixels.size();
    ByteWriter w;
    // 4 bytes of magic and a 124-byte header, then 4 bytes for each texel of each level.
    w.bytes.reserve(128 + texels * 4);
    w.PutBytes("DDS ", 4);
    w.Put(uint32_t(124));
    w.Put(flagsCapsHeightWidthPitchFormatMips);
    w.Put(uint32_t(image.height));
    w.Put(uint32_t(image.width));
    w.Put(uint32_t(image.width * 4)); // row pitch of the top level
    w.Put(uint32_t(0));               // depth
    w.Put(uint32_t(levels.size()));
    for (int i = 0; i < 11; ++i) w.Put(uint32_t(0));
    w.Put(uint32_t(32)); // pixel format block size
    w.Put(pixelFormatRgbWithAlpha);
    w.Put(uint32_t(0));  // no four-character code
    w.Put(uint32_t(32)); // bits per pixel
    // Channel masks that put red in the lowest byte of each 32-bit pixel, matching the R, G, B, A
    // byte order written below.
    w.Put(uint32_t(0x000000FF));
    w.Put(uint32_t(0x0000FF00));
    w.Put(uint32_t(0x00FF0000));
    w.Put(uint32_t(0xFF000000));
    w.Put(capsComplexTextureMipmap);
    for (int i = 0; i < 4; ++i) w.Put(uint32_t(0)); // caps 2 to 4, reserved
    for (const Image& level : levels) {
        for (const Rgba& p : level.pixels) {
            // Levels follow one another with no padding, the largest first.
            w.bytes.insert(w.bytes.end(), {ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a)});
        }
    }
    return w.bytes;
}

bool WriteDds(const std::string& path, const Image& image, bool alphaIsCoverage) {
    return WriteFileIfChanged(path, EncodeDds(image, alphaIsCoverage));
}

bool WritePng(const std::string& path, const Image& image) {
    std::vector<uint8_t> rgba;
    rgba.reserve(image.pixels.size() * 4);
    for (const Rgba& p : image.pixels) {
        rgba.insert(rgba.end(), {ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a)});
    }
    std::vector<uint8_t> png;
    // stb hands over the encoded PNG in pieces; each piece is appended to the vector passed as
    // context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // When encoding fails, false is returned before the file is touched.
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, rgba.data(), image.width * 4)) {
        return false;
    }
    return WriteFileIfChanged(path, png);
}
