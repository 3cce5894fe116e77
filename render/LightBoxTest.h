// Which casters can reach an orthographic light's shadow map.
#pragma once
#include "platform/xmath.h"

#include <cmath>

// A sphere can cast into an orthographic light's map when its centre, carried into the
// light's clip space, lies within the box grown on each axis by the radius at that axis's
// scale. Only the sides and the far plane limit it: the shadow pass clamps depth instead
// of clipping, so a caster between the light and its near plane writes the nearest depth
// and still shades the ground behind it.
class LightBoxTest {
public:
    LightBoxTest(const DirectX::XMMATRIX& lightViewProj, float radius) {
        DirectX::XMStoreFloat4x4(&m, lightViewProj);
        for (int a = 0; a < 3; ++a)
            reach[a] = radius * std::sqrt(m.m[0][a] * m.m[0][a] + m.m[1][a] * m.m[1][a] + m.m[2][a] * m.m[2][a]);
    }

    bool Meets(const DirectX::XMFLOAT3& p) const {
        float c[3];
        for (int a = 0; a < 3; ++a) c[a] = p.x * m.m[0][a] + p.y * m.m[1][a] + p.z * m.m[2][a] + m.m[3][a];
        return std::fabs(c[0]) <= 1.0f + reach[0] && std::fabs(c[1]) <= 1.0f + reach[1] && c[2] <= 1.0f + reach[2];
    }

private:
    DirectX::XMFLOAT4X4 m;
    float reach[3];
};
