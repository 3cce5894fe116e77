/*
 * A unit-cube StaticModel that draws boxes from two lists. Boxes given to CreateInstance stay.
 * Boxes given to ShowFlyInstance last until the next Draw only. Draw sets the mesh, layout and
 * solid shaders once, then draws each box with its own world matrix, and empties the per-frame
 * list after both lists are drawn.
 */
#include "characters/SimpleVectorModel.h"

#include "app/Errors.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Shader.h"

using namespace DirectX;

// The untextured unit cube, at the origin until its instances place it.
SimpleVectorModel::SimpleVectorModel(bool* result) : StaticModel(nullptr, nullptr, XMFLOAT3(0.0f, 0.0f, 0.0f), result) {}

void SimpleVectorModel::CreateInstance(XMFLOAT3 position, XMFLOAT3 scale, float rotation) {
    instances.push_back({position, scale, rotation});
}

void SimpleVectorModel::ShowFlyInstance(XMFLOAT3 position, XMFLOAT3 scale, float rotation) {
    flyInstances.push_back({position, scale, rotation});
}

// Kept boxes, then the boxes of this frame only, which are forgotten afterwards. Boxes
// are scaled and placed; their rotation is not applied.
bool SimpleVectorModel::Draw() {
    // 24 bytes per vertex: three position floats and three normal floats, matching the Pos3Nor3
    // layout.
    const UINT stride = 24;
    const UINT offset = 0;
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    context->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Nor3);
    context->VSSetShader(Mediator::pVSPosNor, NULL, 0);
    context->PSSetShader(Mediator::pPSSolidModel, NULL, 0);

    const XMFLOAT3 camPosition = Mediator::camera->GetCamPosition();
    for (const std::vector<BoxInstance>* list : {&instances, &flyInstances})
        for (auto iter = list->begin(); iter != list->end(); ++iter) {
            // Scale first, then translate relative to the camera. A box at (10, 0, 5) seen from
            // (8, 1, 5) lands at (2, -1, 0).
            const XMMATRIX world =
                XMMatrixScaling(iter->scale.x, iter->scale.y, iter->scale.z) *
                XMMatrixTranslation(iter->position.x - camPosition.x, iter->position.y - camPosition.y,
                                    iter->position.z - camPosition.z);
            if (!Mediator::shader->SetObjectBuffer(&world)) {
                Mediator::errors->Push(L"iter->Draw(indicesAmount)");
                // Returning here skips the clear, so this frame's boxes are drawn again next time.
                return false;
            }
            context->DrawIndexed(indexCount, 0, 0);
        }
    flyInstances.clear();
    return true;
}
