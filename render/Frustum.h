// The four side planes of the camera's view volume, for visibility tests of bounding
// spheres. Near and far planes are not kept, so nothing is culled by distance.
#pragma once
#include "platform/xmath.h"

class Frustum {
public:
    // Takes the planes from the columns of view x projection: left = c4 + c1,
    // right = c4 - c1, top = c4 - c2, bottom = c4 + c2, each normalised.
    void Build(DirectX::FXMMATRIX viewProj);
    // False only when the sphere lies wholly behind one of the planes; world positions.
    bool CheckSphere(float x, float y, float z, float radius) const;

private:
    DirectX::XMFLOAT4 planes[4] = {};
};
