#include "tools/bake/CharacterPainting.h"

#include <cmath>

Rgba Cloth(float s, float t, Rgba base, uint32_t seed) {
    const float weave = 0.5f + 0.25f * std::sin(s * 2 * 3.14159265f * 48.0f) * std::sin(t * 2 * 3.14159265f * 48.0f);
    const float folds = Fbm(s * 6.0f, t * 2.0f, 6, 3, seed);
    const float grain = ValueNoise(s * 64.0f, t * 64.0f, 64, seed + 1);
    return Shade(base, 0.72f + 0.45f * folds + 0.08f * (weave - 0.5f) + 0.1f * (grain - 0.5f));
}

Rgba Leather(float s, float t, Rgba base, uint32_t seed) {
    const float mottle = Fbm(s * 8.0f, t * 8.0f, 8, 4, seed);
    const float scuff = SmoothStep(0.7f, 0.85f, ValueNoise(s * 24.0f, t * 24.0f, 24, seed + 2));
    Rgba c = Shade(base, 0.7f + 0.5f * mottle);
    return Mix(c, Shade(base, 1.35f), scuff * 0.35f);
}

Rgba Skin(float s, float t, Rgba base, uint32_t seed) {
    const float blotch = Fbm(s * 6.0f, t * 6.0f, 6, 3, seed);
    return Shade(base, 0.92f + 0.14f * blotch);
}

Rgba Strands(float s, float t, Rgba base, int strands, uint32_t seed) {
    const float locks = Fbm(s * float(strands), t * 2.0f, strands, 3, seed);
    const float fine = ValueNoise(s * float(strands * 4), t * 3.0f, strands * 4, 3, seed + 1);
    return Shade(base, 0.55f + 0.5f * locks + 0.25f * (fine - 0.5f));
}

Rgba Fur(float s, float t, Rgba base, int tufts, uint32_t seed) {
    const float clump = Fbm(s * 4.0f, t * 4.0f, 4, 3, seed);
    // Tufts: stretched cells along t whose tips (the lower part of each cell) are lighter.
    const float cell = t * float(tufts) * 0.5f + 0.5f * ValueNoise(s * float(tufts), 0.0f, tufts, seed + 3);
    const float along = cell - std::floor(cell);
    const float fibres = ValueNoise(s * float(tufts * 3), t * float(tufts), tufts * 3, tufts, seed + 5);
    return Shade(base, 0.6f + 0.35f * clump + 0.3f * along * fibres);
}

Rgba Horn(float s, float t, Rgba base, uint32_t seed) {
    const float rings = 0.5f + 0.5f * std::sin(t * 2 * 3.14159265f * 7.0f + 2.0f * ValueNoise(s * 4.0f, t * 4.0f, 4, seed));
    return Shade(base, 0.8f + 0.3f * rings);
}

Rgba Eye(float s, float t, Rgba white, Rgba iris) {
    const float dx = s - 0.5f, dy = t - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    Rgba c = Mix(iris, white, SmoothStep(0.55f, 0.65f, r));
    c = Mix(Rgba{0.03f, 0.03f, 0.03f, 1}, c, SmoothStep(0.22f, 0.3f, r));
    const float gx = s - 0.4f, gy = t - 0.36f;
    return Mix(c, Rgba{1, 1, 1, 1}, 1.0f - SmoothStep(0.04f, 0.09f, std::sqrt(gx * gx + gy * gy)));
}
