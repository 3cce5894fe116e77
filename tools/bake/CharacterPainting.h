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

// A small eyeball wrapped round a sphere (t from its top to its bottom): the iris colour
// with a dark pupil band across the middle and a glint above it.
Rgba Eyeball(float s, float t, Rgba iris);
