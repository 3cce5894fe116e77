// The camera over a real shader: orbit, zoom, turn, tilt, the uploaded camera-relative
// view, the frustum and the resize path.
#include "core/Const.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "render/ShaderBuffers.h"
#include "tests/gpu/ShaderFixture.h"

#include <cmath>

using namespace DirectX;

namespace {

// Straight-line distance between two points; the tests use it for the distance from camera to
// focus.
float Length(const XMFLOAT3& a, const XMFLOAT3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The camera module reads its limits from the constants when it is built; a test that
// changes them restores them.
struct SavedCameraConstants {
    // Each member copies the current constant when the object is made, so declaring it before any
    // change captures the defaults, and the destructor writes them back when the scope ends.
    bool gameCamera = Const::gameCamera;
    float minDistance = Const::camMinDistance, maxDistance = Const::camMaxDistance;
    ~SavedCameraConstants() {
        Const::gameCamera = gameCamera;
        Const::camMinDistance = minDistance;
        Const::camMaxDistance = maxDistance;
    }
};

class CameraGpu : public ShaderFixture {
protected:
    void Build() {
        // Each Build replaces the previous camera, so every case of a loop starts from a freshly
        // made camera that reads the constants as they stand at that moment.
        delete camera;
        bool result = false;
        camera = new Camera(&result);
        ASSERT_TRUE(result);
        // The constructor is expected to register the new camera with the mediator.
        ASSERT_EQ(Mediator::camera, camera);
    }
    // One frame of input, then the update with the focus at `focus`.
    void Frame(int16_t wheel, int moveX, int moveY, bool rightHeld, const XMFLOAT3& focus = XMFLOAT3(5, 1, 20)) {
        mouse.wheel = wheel;
        mouse.move = NumXY<int>(moveX, moveY);
        // Slot 1 of held is the button the test names call the right button; motion turns or tilts
        // only while it is held.
        mouse.held[1] = rightHeld;
        ASSERT_TRUE(camera->Update(0.016f, focus));
        // Clearing after the update keeps one frame's wheel and motion from carrying into the next
        // call.
        mouse.Clear();
    }
    float Elevation() const {
        const XMFLOAT3 p = camera->GetCamPosition(), f = camera->GetCamFocus();
        // The angle of the camera above the focus's horizontal plane is the height difference over
        // the full distance; 1.0 is about 57 degrees up.
        return std::asin((p.y - f.y) / Length(p, f));
    }

};

TEST_F(CameraGpu, StartsOnTheGameOrbitAroundTheStartPosition) {
    Build();
    const XMFLOAT3 focus = camera->GetCamFocus();
    EXPECT_EQ(focus.x, Const::startPosition.x);
    EXPECT_EQ(focus.z, Const::startPosition.z);
    const XMFLOAT3 p = camera->GetCamPosition();
    EXPECT_NEAR(Length(p, focus), 11.0f, 1e-4f);
    EXPECT_NEAR(Elevation(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->GetCamAzimuth(), -1.2f);
    // Yaw -1.2 puts the camera on the -x, +z side of the focus.
    EXPECT_NEAR(p.x - focus.x, std::sin(-1.2f) * 11.0f * std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(p.z - focus.z, std::cos(-1.2f) * 11.0f * std::cos(1.0f), 1e-4f);
}

TEST_F(CameraGpu, WheelZoomsFasterFarAwayWithinTheLimits) {
    struct Case {
        const char* name;
        std::vector<int16_t> wheels;
        float distance;
    };
    // The expected distances follow a step of wheel*0.0006*(distance+5), clamped to 4..11:
    // 120*0.0006*(11+5) = 1.152, the second frame steps from 9.848 by 0.072*14.848, -120 at 11
    // stays at 11, and 1200 stops at 4.
    const Case cases[] = {
        {"one notch forward at 11", {120}, 11.0f - 1.152f},
        {"two notches in one message", {240}, 11.0f - 2.304f},
        {"two frames of one notch", {120, 120}, 9.848f - 120 * 0.0006f * (9.848f + 5.0f)},
        {"backward from the far limit", {-120}, 11.0f},
        {"far past the near limit", {1200}, 4.0f},
        {"no wheel", {0}, 11.0f},
    };
    for (const Case& c : cases) {
        Build();
        for (int16_t wheel : c.wheels) Frame(wheel, 0, 0, false);
        EXPECT_NEAR(Length(camera->GetCamPosition(), camera->GetCamFocus()), c.distance, 1e-4f) << c.name;
    }
}

TEST_F(CameraGpu, RightButtonTurnsAndTheYawWraps) {
    struct Case {
        const char* name;
        int moveX, moveY;
        bool held;
        float yaw;
    };
    // Yaw starts at -1.2 and moves 0.005 per unit of horizontal motion: 100 gives -0.7 and 1000
    // gives 3.8, still inside 2π; 2000 gives 8.8, which wraps to about 2.52, and -1100 gives -6.7,
    // which wraps to about -0.42.
    const Case cases[] = {
        {"turn right", 100, 0, true, -0.7f},
        {"no button, no turn", 100, 0, false, -1.2f},
        {"stays within two pi", 1000, 0, true, 3.8f},
        {"past two pi wraps", 2000, 0, true, -1.2f + 10.0f - XM_2PI},
        {"past minus two pi wraps", -1100, 0, true, -1.2f - 5.5f + XM_2PI},
    };
    for (const Case& c : cases) {
        Build();
        Frame(0, c.moveX, c.moveY, c.held);
        EXPECT_NEAR(camera->GetCamAzimuth(), c.yaw, 1e-4f) << c.name;
        const XMFLOAT3 p = camera->GetCamPosition(), f = camera->GetCamFocus();
        // atan2 returns a value in (-π, π], so the expected yaw is brought into that range first;
        // 3.8 compares as 3.8-2π ≈ -2.48.
        EXPECT_NEAR(std::atan2(p.x - f.x, p.z - f.z), std::remainder(c.yaw, XM_2PI), 1e-4f) << c.name;
    }
}

TEST_F(CameraGpu, OnlyTheFreeCameraTilts) {
    Build();
    Frame(0, 0, 150, true);
    // With the game camera, vertical motion with the button held leaves the elevation unchanged.
    EXPECT_NEAR(Elevation(), 1.0f, 1e-4f) << "game camera";

    // Declared before the constants change, so the defaults are back in place for the tests that
    // follow.
    SavedCameraConstants saved;
    Const::gameCamera = false;
    Const::camMinDistance = 0.3f;
    Const::camMaxDistance = 100.0f;
    struct Case {
        const char* name;
        int moveY;
        bool held;
        float elevation;
    };
    const Case cases[] = {
        {"starts at 0.5", 0, true, 0.5f},
        {"tilts up", 60, true, 0.8f},
        {"no button, no tilt", 60, false, 0.5f},
        {"clamped at the top", 400, true, 1.0f},
        {"clamped at the bottom", -400, true, -1.0f},
    };
    for (const Case& c : cases) {
        // Rebuilt per case so the camera reads the free-camera constants; elevation starts at 0.5
        // and moves 0.005 per unit, so 60 gives 0.8, and ±400 clamps to ±1.0.
        Build();
        EXPECT_NEAR(Length(camera->GetCamPosition(), camera->GetCamFocus()), 45.0f, 1e-3f) << c.name;
        Frame(0, 0, c.moveY, c.held);
        EXPECT_NEAR(Elevation(), c.elevation, 1e-4f) << c.name;
    }
}

// The uploaded view has its eye at the origin: the focus, relative to the camera, lands
// in the middle of the screen; the frustum tests world positions.
TEST_F(CameraGpu, UploadsTheCameraRelativeViewAndKeepsTheFrustum) {
    Build();
    const XMFLOAT3 focus(-1200.0f, 3.0f, 5400.0f);
    Frame(0, 0, 0, false, focus);
    const XMFLOAT3 p = camera->GetCamPosition();

    const std::vector<uint8_t> bytes = ReadBuffer(Mediator::cbufFrame);
    ASSERT_EQ(bytes.size(), sizeof(CbFrame));
    CbFrame frame;
    std::memcpy(&frame, bytes.data(), sizeof(frame));
    EXPECT_EQ(frame.camPosition.x, p.x);
    EXPECT_EQ(frame.camPosition.w, 1.0f);
    EXPECT_EQ(frame.camFocus.z, focus.z);
    // The buffer holds the matrix transposed, so it is transposed back before it is used with
    // DirectXMath's row-vector transforms.
    const XMMATRIX viewProj = XMMatrixTranspose(XMLoadFloat4x4(&frame.viewProj));
    XMFLOAT3 centre;
    // The focus minus the camera position is the focus seen from an eye at the origin; after the
    // perspective divide it should land at x = y = 0 with a depth between 0 and 1.
    XMStoreFloat3(&centre, XMVector3TransformCoord(XMVectorSet(focus.x - p.x, focus.y - p.y, focus.z - p.z, 1), viewProj));
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_GT(centre.z, 0.0f);
    EXPECT_LT(centre.z, 1.0f);

    Frustum* frustum = camera->GetFrustum();
    EXPECT_TRUE(frustum->CheckSphere(focus.x, focus.y, focus.z, 0.5f));
    // Behind the camera, and far off to the side.
    EXPECT_FALSE(frustum->CheckSphere(2 * p.x - focus.x, 2 * p.y - focus.y, 2 * p.z - focus.z, 0.5f));
    // For yaw -1.2 the horizontal view direction is along (0.932, -0.362), and (cos 1.2, sin 1.2)
    // = (0.362, 0.932) is perpendicular to it, so this point lies 200 units straight to the side
    // of the focus.
    EXPECT_FALSE(frustum->CheckSphere(focus.x + 200.0f * std::cos(1.2f), focus.y, focus.z + 200.0f * std::sin(1.2f), 1.0f));
}

// A resize rebuilds both projections for the new size, and a resize before the first
// update already has a usable frustum.
TEST_F(CameraGpu, ResetFollowsTheWindowSize) {
    Build();
    winDimentions = NumXY<UINT>(128, 64);
    ASSERT_TRUE(camera->Reset());
    XMFLOAT4X4 proj;
    XMStoreFloat4x4(&proj, camera->GetProjMatrix());
    // 128 by 64 gives an aspect ratio of 2, and in a perspective matrix _22 over _11 equals that
    // ratio.
    EXPECT_NEAR(proj._22 / proj._11, 2.0f, 1e-5f);

    CbReset reset;
    const std::vector<uint8_t> bytes = ReadBuffer(Mediator::cbufReset);
    ASSERT_EQ(bytes.size(), sizeof(reset));
    std::memcpy(&reset, bytes.data(), sizeof(reset));
    XMFLOAT3 corner;
    // The screen matrix takes pixel coordinates to clip space: the far corner (128, 64) lands at
    // (1, -1), so y is flipped.
    XMStoreFloat3(&corner, XMVector3TransformCoord(XMVectorSet(128, 64, 1, 1),
                                                   XMMatrixTranspose(XMLoadFloat4x4(&reset.screenMatrix))));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-5f);

    const XMFLOAT3 f = camera->GetCamFocus();
    // Reset ran before any Update, yet the frustum already contains the focus.
    EXPECT_TRUE(camera->GetFrustum()->CheckSphere(f.x, f.y, f.z, 0.1f));
}

} // namespace
