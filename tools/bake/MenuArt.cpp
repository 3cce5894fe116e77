/*
 * Procedural painting helpers for the menu backdrop. Integer hashing gives repeatable per-cell
 * random values, value noise interpolates them smoothly and fractal noise sums several octaves.
 * The painters write straight into an RgbaImage: a vertical gradient sky, a glowing disc, a ridge
 * of fir silhouettes, bands of mist and a darkening vignette. Every painter but the sky builds on
 * the pixels already there; the sky overwrites each pixel, so it comes first in any sequence.
 */
#include "tools/bake/MenuArt.h"

#include <algorithm>
#include <cmath>

namespace uibake {

static uint32_t Hash(int x, int y, uint32_t seed) {
    // Mixes the seed and both coordinates into 32 bits and scrambles them with shift, xor and
    // multiply rounds. The same inputs always give the same value.
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

static float Random01(int x, int y, uint32_t seed) {
    // The lowest 24 bits divided by their maximum give a value in 0..1, both ends included.
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smoothstep: 0 and 1 at the ends with zero slope there, so the noise has no creases at cell
// borders.
static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float x, float y, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    float a = Random01(ix, iy, seed), b = Random01(ix + 1, iy, seed);
    float c = Random01(ix, iy + 1, seed), d = Random01(ix + 1, iy + 1, seed);
    // Bilinear interpolation with smoothed weights: a to b along the top edge, c to d along the
    // bottom, then between the two rows by fy.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float FractalNoise(float x, float y, int octaves, uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, double the frequency and half the weight. Dividing by the
        // total weight keeps the result in 0..1; with three octaves the weights sum to 0.875.
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

void PaintSky(RgbaImage* image, const Rgba* stops, int stopsAmount) {
    for (int y = 0; y < image->Height(); ++y) {
        float t = static_cast<float>(y) / static_cast<float>(image->Height() - 1) *
                  static_cast<float>(stopsAmount - 1);
        // Row 0 maps to the first stop and the last row to the last one. Clamping i lets the last
        // row use the final pair at weight 1 instead of reading past the array; with three stops,
        // the middle row lands on stop 1.
        int i = std::min(static_cast<int>(t), stopsAmount - 2);
        Rgba c = Mix(stops[i], stops[i + 1], Smooth(t - static_cast<float>(i)));
        for (int x = 0; x < image->Width(); ++x) image->Set(x, y, c);
    }
}

void PaintGlow(RgbaImage* image, float cx, float cy, float radius, Rgba color) {
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
            // The disc's alpha falls from 1 to 0 across one pixel at the radius. Outside it, a
            // halo starts at 0.35 and decays exponentially over 1.5 radii. The larger of the two
            // is used.
            float disc = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            float halo = 0.35f * std::exp(-std::max(d - radius, 0.0f) / (radius * 1.5f));
            image->Blend(x, y, color, std::max(disc, halo));
        }
}

// Half-width of a fir at `t` (0 at the tip, 1 at the lowest branches): widening tiers
// with a ragged edge.
static float FirHalfWidth(float t, float baseHalfWidth, float tiers, float ragged) {
    // tier is the position within the current tier, from 0 to 1, so each tier is narrow at its top
    // and widens to its bottom. The overall width also grows linearly with t.
    float tier = t * tiers - std::floor(t * tiers);
    return baseHalfWidth * t * (0.62f + 0.38f * tier) * (1.0f + ragged);
}

void PaintFirRidge(RgbaImage* image, const FirRidge& ridge) {
    const int w = image->Width(), h = image->Height();
    std::vector<float> ground(static_cast<size_t>(w));
    // The ground line wanders by up to ±minHeight/2 around groundY, with noise features about 180
    // pixels wide.
    for (int x = 0; x < w; ++x)
        ground[x] = ridge.groundY +
                    (FractalNoise(static_cast<float>(x) / 180.0f, 0.5f, 3, ridge.seed) - 0.5f) *
                        ridge.minHeight;
    // Coverage of the ridge, accumulated tree by tree, with 4×4 supersampling.
    std::vector<float> cover(static_cast<size_t>(w) * h, 0.0f);
    // Pixels below the ground are fully covered, with a one-pixel ramp at the ground line.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            cover[static_cast<size_t>(y) * w + x] =
                std::clamp(static_cast<float>(y) + 1.0f - ground[x], 0.0f, 1.0f);
    int treeIndex = 0;
    // Trees run from one spacing before the left edge to one past the right. Steps between them
    // vary from 0.45 to 1.55 spacings.
    for (float tx = -ridge.spacing; tx < static_cast<float>(w) + ridge.spacing; ++treeIndex) {
        float r1 = Random01(treeIndex, 1, ridge.seed), r2 = Random01(treeIndex, 2, ridge.seed);
        // Squaring r1 makes short trees more common than tall ones.
        float height = ridge.minHeight + (ridge.maxHeight - ridge.minHeight) * r1 * r1;
        float halfWidth = height * (0.17f + 0.07f * r2);
        float tiers = 5.0f + std::floor(r2 * 4.0f);
        int gx = std::clamp(static_cast<int>(tx), 0, w - 1);
        // The base sinks 6% of the height below the ground sample under the tree.
        float baseY = ground[gx] + height * 0.06f;
        float topY = baseY - height;
        int x0 = std::max(0, static_cast<int>(tx - halfWidth * 1.2f) - 1);
        int x1 = std::min(w - 1, static_cast<int>(tx + halfWidth * 1.2f) + 1);
        int y0 = std::max(0, static_cast<int>(topY) - 1), y1 = std::min(h - 1, static_cast<int>(baseY) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f;
                        float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
                        float t = (py - topY) / height;
                        // Subsamples above the tip or below the base are outside this tree.
                        if (t < 0.0f || t > 1.0f) continue;
                        float ragged = (ValueNoise(px * 0.35f, py * 0.35f, ridge.seed + 7u) - 0.5f) * 0.35f;
                        float crown = FirHalfWidth(t, halfWidth, tiers, ragged);
                        float trunk = t > 0.9f ? halfWidth * 0.08f : 0.0f;
                        // The larger of the crown and trunk half widths decides; the trunk exists
                        // only in the lowest tenth.
                        if (std::fabs(px - tx) <= std::max(crown, trunk)) ++inside;
                    }
                float& c = cover[static_cast<size_t>(y) * w + x];
                // Taking the maximum, not the sum, keeps overlapping trees and ground at or below
                // full coverage.
                c = std::max(c, static_cast<float>(inside) / 16.0f);
            }
        tx += ridge.spacing * (0.45f + 1.1f * Random01(treeIndex, 3, ridge.seed));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float c = cover[static_cast<size_t>(y) * w + x];
            if (c <= 0.0f) continue;
            // A faint texture keeps large dark areas from looking flat.
            float n = FractalNoise(static_cast<float>(x) / 9.0f, static_cast<float>(y) / 9.0f, 2, ridge.seed + 3u);
            Rgba color = ridge.color;
            // The colour's brightness varies from 0.85 to 1.15 with the noise.
            float k = 0.85f + 0.3f * n;
            color.r *= k;
            color.g *= k;
            color.b *= k;
            image->Blend(x, y, color, c);
        }
}

void PaintMist(RgbaImage* image, float centerY, float thickness, Rgba color, uint32_t seed) {
    for (int y = 0; y < image->Height(); ++y) {
        float d = (static_cast<float>(y) - centerY) / (thickness * 0.5f);
        // d is the distance from the centre row in half thicknesses. The band is about 0.135 at d
        // = 1, and rows below 0.01 are skipped.
        float band = std::exp(-d * d * 2.0f);
        if (band < 0.01f) continue;
        for (int x = 0; x < image->Width(); ++x) {
            float n = FractalNoise(static_cast<float>(x) / 140.0f, static_cast<float>(y) / 35.0f, 4, seed);
            // Noise below about 0.19 leaves clear gaps, and above about 0.81 gives full mist.
            image->Blend(x, y, color, band * std::clamp(n * 1.6f - 0.3f, 0.0f, 1.0f));
        }
    }
}

void PaintVignette(RgbaImage* image, float strength, uint32_t seed) {
    const float cx = image->Width() * 0.5f, cy = image->Height() * 0.5f;
    const float reach = std::hypot(cx, cy);
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            // d is 0 at the centre and 1 at the corners, so strength 0.5 halves the corners'
            // brightness. A ±1.5% per-pixel jitter is added, and alpha is kept.
            float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / reach;
            float k = 1.0f - strength * d * d;
            k += (Random01(x, y, seed) - 0.5f) * 0.03f;
            Rgba c = image->Get(x, y);
            image->Set(x, y, Rgba{c.r * k, c.g * k, c.b * k, c.a});
        }
}

} // namespace uibake
