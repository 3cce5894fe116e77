// Where a ray from the eye meets the noise ground.
#pragma once
#include "platform/xmath.h"

class SuperFunct;

struct GroundHit {
    DirectX::XMFLOAT3 point;
    int steps;    // corrections made
    bool settled; // within 0.1 of the ground
};

// Corrections a march makes at most: a nearly horizontal ray or a steep slope may never
// come within 0.1 of the ground, and a ray that misses it runs away; the last point is kept.
const int maxGroundSteps = 64;

// Starts `distance` along the ray (direction normalised) and moves along it by the
// point's height above or below the ground until the two are within 0.1.
GroundHit MarchToGround(const SuperFunct& ground, DirectX::XMFLOAT3 origin, DirectX::XMFLOAT3 direction,
                        float distance);
