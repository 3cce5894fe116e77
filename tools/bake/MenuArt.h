// Procedural painting for the menu pictures: value noise, sky, fir-covered ridges, mist.
#pragma once
#include "tools/bake/UiImage.h"

#include <cstdint>

namespace uibake {

// Smooth value noise in 0..1, repeatable for a seed.
float ValueNoise(float x, float y, uint32_t seed);
// Several octaves of value noise, 0..1.
float FractalNoise(float x, float y, int octaves, uint32_t seed);

Rgba Mix(Rgba a, Rgba b, float t);

// Fills the picture with a vertical gradient through `stops` (top to bottom, evenly spaced).
void PaintSky(RgbaImage* image, const Rgba* stops, int stopsAmount);

// A soft disc with a halo, for a moon or a sun.
void PaintGlow(RgbaImage* image, float cx, float cy, float radius, Rgba color);

// One ridge of fir trees: the ground line wanders around `groundY`, trees of height
// minHeight..maxHeight stand on it, everything below is filled with `color`.
struct FirRidge {
    float groundY;
    float minHeight;
    float maxHeight;
    float spacing; // mean distance between trunks
    Rgba color;
    uint32_t seed;
};
void PaintFirRidge(RgbaImage* image, const FirRidge& ridge);

// A band of drifting mist centred on `centerY`, `thickness` pixels tall.
void PaintMist(RgbaImage* image, float centerY, float thickness, Rgba color, uint32_t seed);

// Darkens the corners and adds a fine grain.
void PaintVignette(RgbaImage* image, float strength, uint32_t seed);

} // namespace uibake
