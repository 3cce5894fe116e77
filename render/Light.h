// The game's one light: a directional light standing at Const::lightOffset from the
// point it follows, with an orthographic shadow box around that point.
#pragma once
#include "platform/xmath.h"

struct LightMatrices {
    DirectX::XMMATRIX viewRelative; // for camera-relative positions
    DirectX::XMMATRIX view;         // world space
    DirectX::XMMATRIX proj;
    DirectX::XMFLOAT4 direction;    // towards the light, w = 0
};

// The light's matrices for a light that follows `target`, seen from a camera at `camera`.
LightMatrices ComputeLight(const DirectX::XMFLOAT3& target, const DirectX::XMFLOAT3& camera);
