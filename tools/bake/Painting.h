// Shared palette and texture painters for the vegetation and stone textures, so that all
// content shares one look: muted, warm greens and browns under a soft sun.
#pragma once
#include "tools/bake/MeshKit.h"
#include "tools/bake/TextureKit.h"

#include <functional>
#include <string>

namespace Palette {
const Rgba needles = {0.13f, 0.29f, 0.17f, 1};
const Rgba needlesGray = {0.25f, 0.36f, 0.33f, 1};
const Rgba leaves = {0.28f, 0.50f, 0.17f, 1};
const Rgba leavesLight = {0.50f, 0.66f, 0.24f, 1};
const Rgba leavesAutumn = {0.80f, 0.42f, 0.12f, 1};
const Rgba leavesDark = {0.15f, 0.34f, 0.16f, 1};
const Rgba bark = {0.34f, 0.25f, 0.18f, 1};
const Rgba barkDark = {0.20f, 0.15f, 0.11f, 1};
const Rgba barkBirch = {0.86f, 0.84f, 0.78f, 1};
const Rgba wood = {0.78f, 0.62f, 0.40f, 1};
const Rgba grass = {0.36f, 0.56f, 0.20f, 1};
const Rgba grassDry = {0.66f, 0.62f, 0.32f, 1};
const Rgba straw = {0.86f, 0.70f, 0.34f, 1};
const Rgba stone = {0.52f, 0.51f, 0.48f, 1};
const Rgba lichen = {0.55f, 0.58f, 0.30f, 1};
const Rgba white = {0.95f, 0.94f, 0.88f, 1};
const Rgba yellow = {0.98f, 0.80f, 0.14f, 1};
const Rgba red = {0.78f, 0.12f, 0.08f, 1};
} // namespace Palette

// A rectangle of texels, x0 and y0 inclusive, x1 and y1 exclusive.
struct PixelRect {
    int x0, y0, x1, y1;
};

// Texture coordinates of a texel rectangle, inset by half a texel so that filtering at
// the top level stays inside it.
UvRect UvOf(const Image& image, PixelRect rect);

// Calls `paint(s, t)` for every texel of `rect` with s, t in [0, 1) across and down it.
void Paint(Image* image, PixelRect rect, const std::function<Rgba(float s, float t)>& paint);

// Bark: vertical ridges and furrows, periodic across s so that it wraps around a trunk.
Rgba Bark(float s, float t, Rgba base, uint32_t seed);

// Foliage seen as a mass of leaves: mottled clumps with light tops and dark gaps.
Rgba LeafMass(float s, float t, Rgba base, uint32_t seed);

// One leaf-shaped silhouette along t (stem at t = 0, tip at t = 1) across s: alpha is 1
// inside an almond outline whose half-width is `width` at its widest, with a midrib.
Rgba Leaf(float s, float t, Rgba base, float width);

// Writes "textures/<name>.dds" under `root`.
bool WriteTexture(const std::string& root, const std::string& name, const Image& image);
