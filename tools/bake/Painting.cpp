/*
 * Texture painting helpers: UvOf maps a texel rectangle to inset texture coordinates, and Paint
 * fills a rectangle by sampling a colour function at each texel centre. Bark, LeafMass and Leaf
 * are colour functions of the same (s, t), built from noise and shape curves.
 */
#include "tools/bake/Painting.h"

#include <cmath>

UvRect UvOf(const Image& image, PixelRect r) {
    float w = float(image.width), h = float(image.height);
    // Example: coat {128, 0, 192, 64} in a 256-wide image gives u0 = 128.5 / 256 ≈ 0.502 and u1 =
    // 191.5 / 256 ≈ 0.748.
    return {(float(r.x0) + 0.5f) / w, (float(r.y0) + 0.5f) / h, (float(r.x1) - 0.5f) / w, (float(r.y1) - 0.5f) / h};
}

void Paint(Image* image, PixelRect r, const std::function<Rgba(float s, float t)>& paint) {
    const float w = float(r.x1 - r.x0), h = float(r.y1 - r.y0);
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            // Samples sit at texel centres, so across 64 texels s runs from 0.5/64 to 63.5/64. An
            // empty rectangle runs no iterations, so its zero width is never divided by.
            image->At(x, y) = paint((float(x - r.x0) + 0.5f) / w, (float(y - r.y0) + 0.5f) / h);
        }
    }
}

Rgba Bark(float s, float t, Rgba base, uint32_t seed) {
    // Stretched noise: many periods across, few along, gives long ridges.
    float ridges = Fbm(s * 12.0f, t * 3.0f, 12, 4, seed);
    float plates = ValueNoise(s * 6.0f, t * 10.0f, 6, seed + 7);
    float light = 0.65f + 0.55f * ridges - 0.25f * SmoothStep(0.55f, 0.8f, plates);
    return Shade(base, light);
}

Rgba LeafMass(float s, float t, Rgba base, uint32_t seed) {
    float clumps = Fbm(s * 8.0f, t * 8.0f, 8, 3, seed);
    float leaves = ValueNoise(s * 48.0f, t * 48.0f, 48, seed + 3);
    float light = 0.55f + 0.7f * clumps + 0.25f * (leaves - 0.5f);
    Rgba c = Shade(base, light);
    // Yellowish sun flecks on the brightest leaves.
    float fleck = SmoothStep(0.72f, 0.9f, leaves * 0.5f + clumps * 0.6f);
    return Mix(c, Shade(Palette::leavesLight, 1.1f), fleck * 0.5f);
}

Rgba Leaf(float s, float t, Rgba base, float width) {
    float across = std::fabs(s - 0.5f) * 2.0f;                   // 0 on the midrib, 1 at the edges
    float outline = width * std::pow(std::sin(3.14159265f * t), 0.7f); // almond half-width
    float inside = 1.0f - SmoothStep(outline - 0.06f, outline, across);
    float vein = 1.0f - SmoothStep(0.0f, 0.06f, across);
    Rgba c = Shade(base, 0.8f + 0.35f * (1.0f - across) + 0.1f * t);
    c = Mix(c, Shade(base, 1.35f), vein * 0.5f);
    // Alpha is cut hard at 0.5, halfway through the smoothstep, so the edge lies about 0.03 inside
    // `outline`. Near t = 0 and t = 1 the outline shrinks to zero and the leaf narrows to nothing.
    c.a = inside > 0.5f ? 1.0f : 0.0f;
    return c;
}

bool WriteTexture(const std::string& root, const std::string& name, const Image& image) {
    return WriteDds(root + "/textures/" + name + ".dds", image);
}
