// Texture painters for the characters' atlases: cloth, leather, skin, hair and fur, each
// periodic across s so that it wraps around a limb without a seam.
#pragma once
#include "tools/bake/Painting.h"

// Woven cloth with soft folds running down the piece.
Rgba Cloth(float s, float t, Rgba base, uint32_t seed);

// Leather: mottled and scuffed, darker in the creases.
Rgba Leather(float s, float t, Rgba base, uint32_t seed);

// Skin: an even tone with faint blotches.
Rgba Skin(float s, float t, Rgba base, uint32_t seed);

// Strands running along t (hair, or fur lying down a body), dark between the locks.
// `strands` is the number of locks across the piece.
Rgba Strands(float s, float t, Rgba base, int strands, uint32_t seed);

// Fur seen from outside: short tufts with light tips and dark roots, `tufts` across.
Rgba Fur(float s, float t, Rgba base, int tufts, uint32_t seed);

// Horn, tusk or claw: a smooth material with growth rings along t.
Rgba Horn(float s, float t, Rgba base, uint32_t seed);

// An eye seen from the front filling the rectangle: a coloured iris with a dark pupil on
// a white (or dark) ground, and a glint.
Rgba Eye(float s, float t, Rgba white, Rgba iris);
