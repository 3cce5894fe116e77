// The ground circle by which the hero and the creatures collide: a centre on the ground,
// a radius and whether it blocks at all.
#pragma once
#include "platform/xmath.h"

struct BoundBox {
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    bool solid = true;

    // A box set from a centre and radius is solid.
    void Set(float centreX, float centreZ, float boxRadius) {
        x = centreX;
        z = centreZ;
        radius = boxRadius;
        solid = true;
    }
    // With the helper's cylinder bound: a 0.6-high prism of this radius around `position`.
    bool Draw(DirectX::XMFLOAT3 position) const;
};
