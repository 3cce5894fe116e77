/*
 * Builds a light that follows a point: its world and camera-relative views, its orthographic
 * shadow projection and its direction.
 */
#include "render/Light.h"

#include "core/Const.h"

using namespace DirectX;

LightMatrices ComputeLight(const XMFLOAT3& target, const XMFLOAT3& camera) {
    const XMVECTOR targetV = XMLoadFloat3(&target);
    const XMVECTOR cameraV = XMLoadFloat3(&camera);
    const XMVECTOR offset = XMLoadFloat3(&Const::lightOffset);
    const XMVECTOR eye = XMVectorAdd(targetV, offset);

    LightMatrices light;
    light.view = XMMatrixLookAtLH(eye, targetV, upVector);
    light.viewRelative =
        XMMatrixLookAtLH(XMVectorSubtract(eye, cameraV), XMVectorSubtract(targetV, cameraV), upVector);
    light.proj = XMMatrixOrthographicOffCenterLH(Const::shadowBox.x, Const::shadowBox.y, Const::shadowBox.z,
                                                 Const::shadowBox.w, Const::shadowDepthRange.x,
                                                 Const::shadowDepthRange.y);
    // A unit vector from the target towards the eye; w is 0 so it acts as a direction and is never
    // translated.
    XMStoreFloat4(&light.direction, XMVectorSetW(XMVector3Normalize(offset), 0.0f));
    return light;
}
