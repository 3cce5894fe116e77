/*
 * Keeps the camera's orbit state and turns it into the matrices the programs read. The constructor
 * and Reset rebuild the projections from the window size, and Update moves the orbit from mouse
 * input. Each then recomputes the eye position, the two views and the frustum, and uploads the
 * camera constants through Mediator::shader, which must already be set when the camera is built.
 */
#include "render/Camera.h"

#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Shader.h"

#include <algorithm>
#include <cmath>

using namespace DirectX;

Camera::Camera(bool* result)
    : camYaw(startYaw), camElevation(Const::gameCamera ? 1.0f : 0.5f),
      camDistance(Const::gameCamera ? Const::camMaxDistance : 45.0f), camPosition(0.0f, 0.0f, 0.0f),
      camFocus(Const::startPosition), perspectiveDepth(0.3f, 1000.0f), orthoDepth(0.01f, 100.0f),
      rotationSpeed(0.005f), minDistance(Const::camMinDistance) {
    ComputeProjections();
    // The orthographic screen matrix goes to cbufReset with null data, so the screen data already
    // remembered there is kept.
    if (!Mediator::shader->SetResetBuffer(&orthoMatrix, NULL)) {
        Mediator::errors->Push(L"Mediator::shader->SetResetBuffer(&orthoMatrix, NULL)");
        *result = false;
        return;
    }
    ComputeOrbitPosition();
    // The views and the frustum are known from the start, so that a resize before the
    // first update works with the starting orbit.
    ComputeViews();
    frustum.Build(viewMatrix * projMatrix);
    // Set only after every step has succeeded, so a failed construction does not publish this
    // camera.
    Mediator::camera = this;
    *result = true;
}

bool Camera::Update(float dT, XMFLOAT3 heroPosition) {
    const MouseState& mouse = *Mediator::mouse;
    camFocus = heroPosition;
    // Zooming is faster far away.
    if (mouse.wheel != 0) {
        // Each wheel notch moves by a share of the current distance plus 5, and a positive wheel
        // zooms in. At distance 45 one notch takes 50 times zoomSpeed; at distance 5 it takes only
        // 10 times zoomSpeed.
        camDistance -= float(mouse.wheel) * Const::zoomSpeed * (camDistance + 5.0f);
        camDistance = std::clamp(camDistance, minDistance, Const::camMaxDistance);
    }
    const bool turning = mouse.held[1];
    if (mouse.move.x != 0 && turning) {
        camYaw += float(mouse.move.x) * rotationSpeed;
        // Corrects by at most one turn per frame, which stops the yaw from growing without bound
        // while the player keeps turning.
        if (camYaw < -XM_2PI) camYaw += XM_2PI;
        if (camYaw > XM_2PI) camYaw -= XM_2PI;
    }
    // The game camera keeps its elevation; only the free camera tilts.
    if (!Const::gameCamera && mouse.move.y != 0 && turning) {
        camElevation += float(mouse.move.y) * rotationSpeed;
        camElevation = std::clamp(camElevation, Const::camElevationRange.x, Const::camElevationRange.y);
    }
    // The orbit is recomputed from the new focus, yaw and elevation first, because the views, the
    // upload and the frustum all read the new position.
    ComputeOrbitPosition();
    ComputeViews();
    if (!UploadCamBuffer()) return false;
    if (!RebuildFrustum()) {
        Mediator::errors->Push(L"RebuildFrustum()");
        return false;
    }
    return true;
}

bool Camera::Reset() {
    ComputeProjections();
    if (!Mediator::shader->SetResetBuffer(&orthoMatrix, NULL)) {
        Mediator::errors->Push(L"Mediator::shader->SetResetBuffer(&orthoMatrix, NULL)");
        return false;
    }
    if (!RebuildFrustum()) {
        Mediator::errors->Push(L"RebuildFrustum()");
        return false;
    }
    ComputeViews();
    return UploadCamBuffer();
}

bool Camera::RebuildFrustum() {
    frustum.Build(viewMatrix * projMatrix);
    return true;
}

void Camera::ComputeProjections() {
    const float width = float(Mediator::winDimentions->x);
    // A zero-height client area (never normally reached) must not make the aspect infinite.
    const float height = float(std::max(Mediator::winDimentions->y, 1u));
    // The vertical field of view is π/4. A 1280×720 client area gives an aspect of about 1.78.
    projMatrix = XMMatrixPerspectiveFovLH(0.785398f, width / height, perspectiveDepth.x, perspectiveDepth.y);
    // Top is 0 and bottom is the height, so pixel coordinates with y growing downwards map to clip
    // space, with (0,0) at the top-left corner.
    orthoMatrix = XMMatrixOrthographicOffCenterLH(0.0f, width, height, 0.0f, orthoDepth.x, orthoDepth.y);
}

void Camera::ComputeOrbitPosition() {
    const float horizontal = camDistance * std::cos(camElevation);
    // Places the eye on a sphere around the focus. Yaw 0 and elevation 0 put it at focus + (0, 0,
    // distance). Elevation 1.0 with distance 10 puts it about 8.4 above the focus and 5.4 away
    // horizontally.
    camPosition = XMFLOAT3(camFocus.x + std::sin(camYaw) * horizontal, camFocus.y + std::sin(camElevation) * camDistance,
                           camFocus.z + std::cos(camYaw) * horizontal);
}

void Camera::ComputeViews() {
    const XMVECTOR position = XMLoadFloat3(&camPosition);
    const XMVECTOR focus = XMLoadFloat3(&camFocus);
    // Has the same orientation as viewMatrix, but the eye sits at the origin and looks along focus
    // minus position. This is the view the programs receive.
    V_JP = XMMatrixLookAtLH(XMVectorZero(), XMVectorSubtract(focus, position), upVector);
    viewMatrix = XMMatrixLookAtLH(position, focus, upVector);
}

bool Camera::UploadCamBuffer() {
    // Uploads the camera-relative view times the projection, while the frustum keeps using the
    // world-space viewMatrix.
    if (!Mediator::shader->SetCamBuffer(V_JP * projMatrix, XMFLOAT4(camPosition.x, camPosition.y, camPosition.z, 1.0f),
                                        XMFLOAT4(camFocus.x, camFocus.y, camFocus.z, 1.0f))) {
        Mediator::errors->Push(L"Mediator::shader->SetCamBuffer(V_JP * projMatrix, XMFLOAT4(camPosition.x, "
                               L"camPosition.y, camPosition.z, 1.0f), XMFLOAT4(camFocus.x, camFocus.y, camFocus.z, "
                               L"1.0f))");
        return false;
    }
    return true;
}
