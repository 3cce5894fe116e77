// The third-person camera: orbits its focus (the hero while playing) by mouse input,
// builds the perspective projection of the world and the orthographic screen matrix,
// uploads them to the shader constants and keeps the view frustum for visibility tests.
// The world is drawn camera-relative: the view given to the programs has its eye at the
// origin, and object matrices carry their translation minus the camera position.
#pragma once
#include "core/NumXY.h"
#include "platform/xmath.h"
#include "render/Frustum.h"

class Camera {
public:
    // The yaw the camera starts with: W first walks the hero along (-sin, -cos) of it.
    static constexpr float startYaw = -1.2f;

    explicit Camera(bool* result);

    // Once per playing frame; dT is not used.
    bool Update(float dT, DirectX::XMFLOAT3 heroPosition);
    // After every window resize.
    bool Reset();
    bool RebuildFrustum();

    DirectX::XMFLOAT3 GetCamFocus() const { return camFocus; }
    float GetCamAzimuth() const { return camYaw; }
    DirectX::XMFLOAT3 GetCamPosition() const { return camPosition; }
    DirectX::XMMATRIX GetProjMatrix() const { return projMatrix; }
    DirectX::XMMATRIX GetViewMatrix() const { return viewMatrix; }
    Frustum* GetFrustum() { return &frustum; }

private:
    void ComputeProjections();
    void ComputeOrbitPosition();
    void ComputeViews();
    bool UploadCamBuffer();

    float camYaw;
    float camElevation;
    float camDistance;
    Frustum frustum;
    DirectX::XMFLOAT3 camPosition;
    DirectX::XMFLOAT3 camFocus;
    NumXY<float> perspectiveDepth;
    NumXY<float> orthoDepth;
    float rotationSpeed;
    float minDistance;

    DirectX::XMMATRIX projMatrix;
    DirectX::XMMATRIX orthoMatrix;
    DirectX::XMMATRIX viewMatrix;
    DirectX::XMMATRIX V_JP;
};
