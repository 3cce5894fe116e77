/*
 * Loads one content model's mesh and texture through StaticModel and draws a range of its
 * instances from a shared per-instance buffer in one indexed instanced call.
 */
#include "world/TerrainVectorModel.h"

#include "app/Errors.h"
#include "core/Mediator.h"

TerrainVectorModel::TerrainVectorModel(const wchar_t* textureFilePath, const wchar_t* binFilePath, bool* result)
    : StaticModel(textureFilePath, binFilePath, DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f), result) {
    if (!*result) Mediator::errors->Push(L"*result");
}

bool TerrainVectorModel::DrawInstanced(bool toShadowMap, ID3D11Buffer* instanceBuffer, UINT startInstance,
                                       UINT instanceCount) {
    // Slot 0 holds the mesh vertices with a 32-byte stride, and slot 1 holds one ModelInstance per
    // instance. Passing startInstance as the start instance location begins the range inside the
    // shared buffer.
    ID3D11Buffer* buffers[2] = {pVertexBuffer, instanceBuffer};
    const UINT strides[2] = {32, sizeof(ModelInstance)};
    const UINT offsets[2] = {0, 0};
    Mediator::pDevContext->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    Mediator::pDevContext->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    // The shadow pass does not bind the texture.
    if (!toShadowMap) Mediator::pDevContext->PSSetShaderResources(0, 1, &pSRtexture);
    Mediator::pDevContext->DrawIndexedInstanced(indexCount, instanceCount, 0, 0, startInstance);
    return true;
}
