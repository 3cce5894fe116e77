#include "characters/BoundBox.h"

#include "characters/Helper.h"
#include "core/Check.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Shader.h"

using namespace DirectX;

// The helper's unit cylinder scaled to the radius: a 0.6-high prism centred on `position`,
// which is the owner's position (the box's centre differs from it only during a blocked
// step).
bool BoundBox::Draw(XMFLOAT3 position) const {
    const XMFLOAT3 camPosition = Mediator::camera->GetCamPosition();
    const XMMATRIX world = XMMatrixScaling(radius, 1.0f, radius) *
                           XMMatrixTranslation(position.x - camPosition.x, position.y - camPosition.y,
                                               position.z - camPosition.z);
    VELL_CHECK(Mediator::shader->SetObjectBuffer(&world));
    Mediator::pDevContext->DrawIndexed(Mediator::helper->cylinderIndicesAmount, 0, 0);
    return true;
}
