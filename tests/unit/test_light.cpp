/*
 * Checks ComputeLight's shadow matrices. The world view puts the eye at target plus
 * Const::lightOffset, looking at the target, and the projection maps a fixed orthographic box to
 * clip space. The direction is the normalised offset, with w 0. The camera-relative view changes
 * with the camera but maps camera-relative points to where the world view maps world points.
 */
#include "core/Const.h"
#include "render/Light.h"

#include <gtest/gtest.h>

using namespace DirectX;

namespace {

XMFLOAT3 Transform(const XMFLOAT3& p, FXMMATRIX m) {
    XMFLOAT3 out;
    // TransformCoord divides by w, which stays 1 for these affine and orthographic matrices.
    XMStoreFloat3(&out, XMVector3TransformCoord(XMLoadFloat3(&p), m));
    return out;
}

void ExpectNear(const XMFLOAT3& actual, const XMFLOAT3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Light, BuiltInOffsetAndBox) {
    ASSERT_FLOAT_EQ(Const::lightOffset.x, 6.0f);
    ASSERT_FLOAT_EQ(Const::lightOffset.y, 3.0f);
    ASSERT_FLOAT_EQ(Const::lightOffset.z, 12.0f);
    const XMFLOAT3 target(10.0f, 2.0f, -4.0f);
    const LightMatrices light = ComputeLight(target, XMFLOAT3(3.0f, 5.0f, 7.0f));

    // The eye sits at target + (6, 3, 12) and looks straight at the target.
    ExpectNear(Transform(XMFLOAT3(16.0f, 5.0f, 8.0f), light.view), XMFLOAT3(0, 0, 0), "eye");
    // The target lies at the offset's length, √(36 + 9 + 144) = √189 ≈ 13.747727, straight ahead.
    ExpectNear(Transform(target, light.view), XMFLOAT3(0, 0, 13.747727f), "target");

    // Box left -5, right 5, bottom 5, top -5, depth 10 to 20.
    struct Corner {
        XMFLOAT3 view, clip;
    };
    // x from -5 to 5 maps to -1…1, y 5 maps to -1 because the box is flipped, and depth 10 to 20
    // maps to 0…1, with 15 at 0.5.
    const Corner corners[] = {
        {XMFLOAT3(-5, 5, 10), XMFLOAT3(-1, -1, 0)},
        {XMFLOAT3(5, -5, 20), XMFLOAT3(1, 1, 1)},
        {XMFLOAT3(0, 0, 15), XMFLOAT3(0, 0, 0.5f)},
    };
    for (const Corner& c : corners) ExpectNear(Transform(c.view, light.proj), c.clip, "box corner");

    EXPECT_NEAR(light.direction.x, 6.0f / 13.747727f, 1e-6f);
    EXPECT_NEAR(light.direction.y, 3.0f / 13.747727f, 1e-6f);
    EXPECT_NEAR(light.direction.z, 12.0f / 13.747727f, 1e-6f);
    EXPECT_EQ(light.direction.w, 0.0f);
}

TEST(Light, CameraMovesOnlyTheCameraRelativeView) {
    const XMFLOAT3 target(-30.0f, 1.5f, 250.0f);
    const XMFLOAT3 cameras[] = {XMFLOAT3(-25.0f, 9.0f, 255.0f), XMFLOAT3(-38.0f, 4.0f, 241.0f)};
    const LightMatrices first = ComputeLight(target, cameras[0]);
    const LightMatrices second = ComputeLight(target, cameras[1]);

    XMFLOAT4X4 a, b;
    XMStoreFloat4x4(&a, first.view);
    XMStoreFloat4x4(&b, second.view);
    // The world view ignores the camera, while viewRelative's x translation (_41 in the row-major
    // layout) changes with it.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m[r][c], b.m[r][c]) << "world view " << r << c;
    XMStoreFloat4x4(&a, first.viewRelative);
    XMStoreFloat4x4(&b, second.viewRelative);
    EXPECT_NE(a._41, b._41);

    // A world point seen through the camera-relative view of its camera-relative position
    // lands where the world view puts it, for either camera.
    const XMFLOAT3 point(-28.0f, 0.5f, 247.0f);
    const XMFLOAT3 expected = Transform(point, first.view);
    for (int i = 0; i < 2; ++i) {
        // Subtracting the camera gives the camera-relative position that viewRelative expects.
        const XMFLOAT3 relative(point.x - cameras[i].x, point.y - cameras[i].y, point.z - cameras[i].z);
        const LightMatrices& light = i == 0 ? first : second;
        ExpectNear(Transform(relative, light.viewRelative), expected, "camera-relative point");
    }
}

} // namespace
