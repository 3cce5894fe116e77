#include "ui/MapPatch.h"

#include "core/Check.h"
#include "core/Const.h"
#include "render/BufferDesc.h"

#include <cstring>

MapPatch::MapPatch(int x0, int z0)
    : queued(false), vertices(size_t(patchVertsPerSide) * patchVertsPerSide), pVertexBuffer(nullptr), vbCreated(false) {
    for (int m = 0; m < patchVertsPerSide; ++m)
        for (int n = 0; n < patchVertsPerSide; ++n) {
            VertexPos3Col3& vertex = vertices[size_t(m) * patchVertsPerSide + n];
            vertex.pos = DirectX::XMFLOAT3(float(x0 + m) + 0.5f, float(z0 + n) + 0.5f, Const::mapDepth);
            vertex.col = DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f);
        }
}

MapPatch::~MapPatch() {
    if (pVertexBuffer) pVertexBuffer->Release();
}

void MapPatch::Paint(int m, int n, DirectX::XMFLOAT3 colour) {
    // The far row and column of vertices close the patch's last cells and lie where the
    // next patch begins. They take the colour of the cells before them; left black, they
    // would draw a dark line where two patches meet.
    const int last = Const::patchCellSize - 1;
    for (int dm = 0; dm <= (m == last ? 1 : 0); ++dm)
        for (int dn = 0; dn <= (n == last ? 1 : 0); ++dn)
            vertices[size_t(m + dm) * patchVertsPerSide + size_t(n + dn)].col = colour;
}

const VertexPos3Col3& MapPatch::Vertex(int m, int n) const { return vertices[size_t(m) * patchVertsPerSide + n]; }

bool MapPatch::UpdateVertexBuffer() {
    // Cleared whatever happens, so that a patch whose upload failed is queued again by the
    // next paint.
    queued = false;
    const UINT byteWidth = UINT(vertices.size() * sizeof(VertexPos3Col3));
    if (vbCreated) {
        D3D11_MAPPED_SUBRESOURCE mappedData;
        VELL_CHECK_HR(Mediator::pDevContext->Map(pVertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData));
        std::memcpy(mappedData.pData, vertices.data(), byteWidth);
        Mediator::pDevContext->Unmap(pVertexBuffer, 0);
        return true;
    }
    D3D11_BUFFER_DESC bufferVertDesc = DynamicBufferDesc(byteWidth, D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertices.data();
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer));
    vbCreated = true;
    return true;
}

bool MapPatch::Draw() {
    const UINT stride = sizeof(VertexPos3Col3), offset = 0;
    Mediator::pDevContext->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    Mediator::pDevContext->DrawIndexed(UINT(Const::patchCellSize * Const::patchCellSize * 6), 0, 0);
    return true;
}
