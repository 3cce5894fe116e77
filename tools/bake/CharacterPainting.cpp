/*
 * Procedural painters that each return one colour for a point (s, t) of an atlas region. Each
 * darkens or brightens `base` through Shade, driven by sine patterns, value noise and fBm noise.
 * Seeds offset by small constants keep a painter's noise layers apart.
 */
#include "tools/bake/CharacterPainting.h"

#include <algorithm>
#include <cmath>

Rgba Cloth(float s, float t, Rgba base, uint32_t seed) {
    // The sine product repeats 48 times across each axis, giving a fine checker-like weave that
    // moves brightness only ±0.02.
    const float weave = 0.5f + 0.25f * std::sin(s * 2 * 3.14159265f * 48.0f) * std::sin(t * 2 * 3.14159265f * 48.0f);
    const float folds = Fbm(s * 6.0f, t * 2.0f, 6, 3, seed);
    const float grain = ValueNoise(s * 64.0f, t * 64.0f, 64, seed + 1);
    return Shade(base, 0.72f + 0.45f * folds + 0.08f * (weave - 0.5f) + 0.1f * (grain - 0.5f));
}

Rgba Leather(float s, float t, Rgba base, uint32_t seed) {
    const float mottle = Fbm(s * 8.0f, t * 8.0f, 8, 4, seed);
    // Only high noise values become scuffs, and those lighten towards 1.35 times the base at up to
    // 35 percent.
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
    // Fine hairs: noise stretched along t, lighter at the tips of the locks.
    const float hairs = ValueNoise(s * float(tufts * 4), t * float(tufts) * 0.5f, tufts * 4, std::max(1, tufts / 2), seed + 5);
    const float locks = ValueNoise(s * float(tufts), t * float(tufts) * 0.4f, tufts, std::max(1, tufts * 2 / 5), seed + 3);
    return Shade(base, 0.7f + 0.3f * clump + 0.22f * (hairs - 0.5f) + 0.12f * (locks - 0.5f));
}

Rgba Horn(float s, float t, Rgba base, uint32_t seed) {
    const float rings = 0.5f + 0.5f * std::sin(t * 2 * 3.14159265f * 7.0f + 2.0f * ValueNoise(s * 4.0f, t * 4.0f, 4, seed));
    return Shade(base, 0.8f + 0.3f * rings);
}

Rgba Eyeball(float s, float t, Rgba iris) {
    // The pupil is a dark band centred on t = 0.55. It is fully dark within 0.06 of it and gone
    // beyond 0.12.
    Rgba c = Mix(iris, Rgba{0.02f, 0.02f, 0.02f, 1}, 1.0f - SmoothStep(0.06f, 0.12f, std::fabs(t - 0.55f)));
    const float glint = 1.0f - SmoothStep(0.02f, 0.05f, std::fabs(t - 0.3f));
    // The glint is white only near both t = 0.3 and s = 0.25, so it shows as a single spot rather
    // than a ring round the eye.
    return Mix(c, Rgba{1, 1, 1, 1}, glint * (1.0f - SmoothStep(0.05f, 0.1f, std::fabs(s - 0.25f))));
}
