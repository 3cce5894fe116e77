#include "render/Frustum.h"

#include <gtest/gtest.h>

using namespace DirectX;

namespace {

// An eye at the origin looking along +z, 45 degrees vertical field of view, square
// aspect: at distance 10 the side planes stand 4.142 from the axis.
Frustum LookingAlongZ() {
    const XMMATRIX view = XMMatrixLookAtLH(XMVectorZero(), XMVectorSet(0, 0, 1, 0), XMVectorSet(0, 1, 0, 0));
    const XMMATRIX proj = XMMatrixPerspectiveFovLH(0.785398f, 1.0f, 0.3f, 1000.0f);
    Frustum frustum;
    frustum.Build(view * proj);
    return frustum;
}

struct SphereCase {
    const char* name;
    float x, y, z, radius;
    bool visible;
};

TEST(Frustum, SphereVisibility) {
    const Frustum frustum = LookingAlongZ();
    const SphereCase cases[] = {
        {"on the axis", 0, 0, 10, 0.1f, true},
        // 1.716 beyond the right plane.
        {"right of the view", 6, 0, 10, 1, false},
        {"partly inside the right plane", 6, 0, 10, 2, true},
        {"left of the view", -6, 0, 10, 1, false},
        {"partly inside the left plane", -6, 0, 10, 2, true},
        {"above the view", 0, 6, 10, 1, false},
        {"below the view", 0, -6, 10, 1, false},
        {"partly inside the bottom plane", 0, -6, 10, 2, true},
        {"behind the eye", 0, 0, -10, 1, false},
        {"beyond the far plane (not kept)", 0, 0, 5000, 0.1f, true},
        {"before the near plane (not kept)", 0, 0, 0.1f, 0.01f, true},
    };
    for (const SphereCase& c : cases)
        EXPECT_EQ(frustum.CheckSphere(c.x, c.y, c.z, c.radius), c.visible) << c.name;
}

TEST(Frustum, PlanesFollowTheView) {
    // The same eye turned to look along +x: what was ahead is now at the side.
    const XMMATRIX view = XMMatrixLookAtLH(XMVectorZero(), XMVectorSet(1, 0, 0, 0), XMVectorSet(0, 1, 0, 0));
    Frustum frustum;
    frustum.Build(view * XMMatrixPerspectiveFovLH(0.785398f, 1.0f, 0.3f, 1000.0f));
    EXPECT_TRUE(frustum.CheckSphere(10, 0, 0, 0.1f));
    EXPECT_FALSE(frustum.CheckSphere(0, 0, 10, 0.1f));
}

} // namespace
