// The world's ground and noise service: the height of the ground at any point, the tree
// function that decides where woods grow, and five position-keyed random values. All are
// pure functions of (x, z), so a dropped region regenerates identically.
#pragma once
#include "world/GradientNoise.h"

class SuperFunct {
public:
    explicit SuperFunct(bool* result);

    float GetHeight(float x, float z) const;
    float GetTreeFunction(float x, float z) const;
    float GetRandom0(float x, float z) const;
    float GetRandom1(float x, float z) const;
    float GetRandom2(float x, float z) const;
    float GetRandom3(float x, float z) const;
    float GetRandom4(float x, float z) const;

private:
    // Height chain: basis -> value × 5 -> point × 0.05.
    GradientNoise heightBasis;
    ScaleBias heightScaleBias;
    ScalePoint<ScaleBias> heightScalePoint;
    // Tree chain: basis -> point × 0.1.
    GradientNoise treeBasis;
    ScalePoint<GradientNoise> treeScalePoint;
    // Position-keyed random values: no interpolation, one seed each.
    GradientNoise random0, random1, random2, random3, random4;
};
