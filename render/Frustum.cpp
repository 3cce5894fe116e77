/*
 * Extracts the four side planes from a view-projection matrix and tests bounding spheres against
 * them.
 */
#include "render/Frustum.h"

#include <cmath>

using namespace DirectX;

void Frustum::Build(FXMMATRIX viewProj) {
    XMFLOAT4X4 m;
    XMStoreFloat4x4(&m, viewProj);
    auto column = [&m](int c) { return XMFLOAT4(m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]); };
    const XMFLOAT4 c1 = column(0), c2 = column(1), c4 = column(3);
    planes[0] = XMFLOAT4(c4.x + c1.x, c4.y + c1.y, c4.z + c1.z, c4.w + c1.w);
    planes[1] = XMFLOAT4(c4.x - c1.x, c4.y - c1.y, c4.z - c1.z, c4.w - c1.w);
    planes[2] = XMFLOAT4(c4.x - c2.x, c4.y - c2.y, c4.z - c2.z, c4.w - c2.w);
    planes[3] = XMFLOAT4(c4.x + c2.x, c4.y + c2.y, c4.z + c2.z, c4.w + c2.w);
    for (XMFLOAT4& p : planes) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Normalising turns each plane's value into a distance in world units, which CheckSphere
        // compares with the radius. A zero-length normal is left unnormalised.
        if (length > 0.0f) p = XMFLOAT4(p.x / length, p.y / length, p.z / length, p.w / length);
    }
}

bool Frustum::CheckSphere(float x, float y, float z, float radius) const {
    for (const XMFLOAT4& p : planes)
        if (p.x * x + p.y * y + p.z * z + p.w < -radius) return false;
    return true;
}
