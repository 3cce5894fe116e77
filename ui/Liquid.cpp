/*
 * A head-up-display gauge drawn as a screen-space strip from a caller's vertex table. The
 * constructor uploads the table into a dynamic vertex buffer and places the sprite from the window
 * size. SetLevel overwrites the buffer with the six-vertex health-gauge shape for the class-wide
 * menu size. Draw issues the strip with the sprite's translation over whatever pipeline state is
 * bound.
 */
#include "ui/Liquid.h"

#include "app/Errors.h"
#include "core/Mediator.h"
#include "render/BufferDesc.h"
#include "render/Shader.h"
#include "ui/HealthGauge.h"

#include <cstring>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

// Shared by every gauge, so one SetMenuSize call changes the shape of each later SetLevel; medium
// until it is called.
MENU_SIZE Liquid::menuSize = MS_MEDIUM;

Liquid::Liquid(VertexPos3Tex2* vertexTable, UINT verticesAmount, XMFLOAT2 position,
               SCREEN_ALIGN alignment, bool* result)
    : Sprite(XMFLOAT3(position.x, position.y, 0.0f), NumXY<float>(0.0f, 0.0f), alignment),
      vertexTable(vertexTable) {
    this->verticesAmount = verticesAmount;
    if (!CreateVertexBuffer()) {
        Mediator::errors->Push(L"CreateVertexBuffer()");
        *result = false;
        return;
    }
    // The translation that Draw hands to the shader depends on the window size and alignment, so
    // it is set once here from the current window.
    if (!UpdateMatrixTranslation(*Mediator::winDimentions)) {
        Mediator::errors->Push(L"UpdateMatrixTranslation(*Mediator::winDimentions)");
        *result = false;
        return;
    }
    *result = true;
}

bool Liquid::CreateVertexBuffer() {
    D3D11_BUFFER_DESC bufferVertDesc = DynamicBufferDesc(verticesAmount * sizeof(VertexPos3Tex2),
                                                         D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertexTable;
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer)");
        return false;
    }
    return true;
}

bool Liquid::SetLevel(float level) {
    // The gauge shape has six vertices; a smaller buffer cannot take it.
    if (verticesAmount < 6) {
        Mediator::errors->Push(L"(verticesAmount >= 6)");
        return false;
    }
    D3D11_MAPPED_SUBRESOURCE mappedData;
    // WRITE_DISCARD gives no old contents back, which is why each call builds and copies the whole
    // six-vertex shape.
    if (FAILED(Mediator::pDevContext->Map(pVertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData))) {
        Mediator::errors->Push(L"Mediator::pDevContext->Map(pVertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)");
        return false;
    }
    VertexPos3Tex2 vertices[6];
    HealthGaugeVertices(menuSize, level, vertices);
    std::memcpy(mappedData.pData, vertices, sizeof(vertices));
    Mediator::pDevContext->Unmap(pVertexBuffer, 0);
    return true;
}

bool Liquid::Draw() {
    const UINT stride = sizeof(VertexPos3Tex2), offset = 0;
    Mediator::pDevContext->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    Mediator::shader->SetObjectBuffer(&translation);
    Mediator::pDevContext->Draw(verticesAmount, 0);
    return true;
}

void Liquid::SetMenuSize(MENU_SIZE size) { menuSize = size; }
