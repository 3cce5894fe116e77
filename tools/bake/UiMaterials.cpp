/*
 * Colour functions for the screen art: wood and parchment built from FractalNoise, and a bevel
 * brightness factor taken from the gradient of a shape's distance. Bevelled wraps BevelLight and a
 * Brush into a new Brush that shades each sample.
 */
#include "tools/bake/UiMaterials.h"

#include "tools/bake/MenuArt.h"

#include <algorithm>
#include <cmath>

namespace uibake {

Rgba Wood(Point p, uint32_t seed, float shade) {
    // x is divided by 90 and y by 2.5, so grain features run long along x.
    float grain = FractalNoise(p.x / 90.0f, p.y / 2.5f, 4, seed);
    float knots = FractalNoise(p.x / 25.0f, p.y / 12.0f, 2, seed + 2);
    // Knots darken the wood only where their noise rises above 0.6.
    float wood = (0.75f + 0.45f * grain - 0.6f * std::max(knots - 0.6f, 0.0f)) * shade;
    return Rgba{0.33f * wood, 0.22f * wood, 0.13f * wood, 1.0f};
}

Rgba Parchment(Point p, uint32_t seed) {
    float blotches = FractalNoise(p.x / 70.0f, p.y / 70.0f, 4, seed);
    float fibres = FractalNoise(p.x / 3.0f, p.y / 14.0f, 2, seed + 5);
    float k = 0.86f + 0.22f * (blotches - 0.5f) + 0.06f * (fibres - 0.5f);
    return Rgba{0.90f * k, 0.80f * k, 0.60f * k, 1.0f};
}

float BevelLight(const Shape& shape, Point p, float width, float strength) {
    float d = shape(p);
    if (d < -width) return 1.0f;
    Point nx{0.75f, 0.0f}, ny{0.0f, 0.75f};
    // The distance gradient from central differences 0.75 px either side; it points outward, since
    // distance grows away from the shape.
    Point n{shape(p + nx) - shape(p - nx), shape(p + ny) - shape(p - ny)};
    float length = std::hypot(n.x, n.y);
    if (length <= 0.0f) return 1.0f;
    // The outward normal against the light coming from the top left.
    float facing = -(n.x + n.y) / (length * 1.41421356f);
    // rim is 1 on and outside the outline, and falls to 0 at `width` pixels inside.
    float rim = std::clamp(1.0f + d / width, 0.0f, 1.0f);
    return 1.0f + strength * facing * rim;
}

Brush Bevelled(const Shape& shape, const Brush& brush, float width, float strength) {
    return [shape, brush, width, strength](Point p) { return Shade(brush(p), BevelLight(shape, p, width, strength)); };
}

} // namespace uibake
