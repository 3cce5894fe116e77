// Surfaces of the screen art, matching the main menu's wooden buttons: planks, parchment,
// metal fittings, and the light that makes a shape look raised or sunken.
#pragma once
#include "tools/bake/Shapes.h"

#include <cstdint>

namespace uibake {

namespace Colors {
const Rgba ink = {0.28f, 0.16f, 0.07f, 1.0f};
const Rgba gold = {0.90f, 0.70f, 0.28f, 1.0f};
const Rgba bronze = {0.60f, 0.40f, 0.18f, 1.0f};
const Rgba iron = {0.40f, 0.40f, 0.42f, 1.0f};
const Rgba darkWood = {0.16f, 0.10f, 0.06f, 1.0f};
const Rgba caption = {1.0f, 0.85f, 0.35f, 1.0f}; // tint of the slavic captions
} // namespace Colors

// Planks with the grain along x, darkened by `shade` (1 = the button face's wood).
Rgba Wood(Point p, uint32_t seed, float shade);
// Aged paper: warm, blotchy, with faint fibres.
Rgba Parchment(Point p, uint32_t seed);

// The brightness factor of a raised shape's rim lit from the top left: above 1 where the
// outline faces the light, below 1 opposite, 1 farther than `width` inside. A negative
// strength makes the shape look sunken.
float BevelLight(const Shape& shape, Point p, float width, float strength);

// A brush that lights `brush` with BevelLight.
Brush Bevelled(const Shape& shape, const Brush& brush, float width, float strength);

} // namespace uibake
