/*
 * Loads an optional texture, builds the sprite's four-vertex quad once and places it with a
 * translation matrix recomputed from the anchor and the window size. The public constructor
 * delegates to the protected one, so every member starts null or at its default before any step
 * can fail. It then loads the texture, creates the buffer and computes the translation, stopping
 * at the first failure with *result set to false. Draw picks the textured or the flat shader pair
 * according to whether a path was given.
 */
#include "ui/Sprite.h"

#include "app/Errors.h"
#include "core/Mediator.h"
#include "platform/d3dx11.h"
#include "render/BufferDesc.h"
#include "render/Shader.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

Sprite::Sprite(const wchar_t* filePath, XMFLOAT3 position, NumXY<float> size,
               SCREEN_ALIGN alignment, bool* result)
    : Sprite(position, size, alignment) {
    textured = filePath != nullptr;
    if (textured &&
        FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, filePath, NULL, NULL, &pSRtexture, NULL))) {
        Mediator::errors->Push(L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, filePath, NULL, NULL, &pSRtexture, NULL)");
        *result = false;
        return;
    }
    if (!CreateVertexBuffer()) {
        Mediator::errors->Push(L"CreateVertexBuffer()");
        *result = false;
        return;
    }
    if (!UpdateMatrixTranslation(*Mediator::winDimentions)) {
        Mediator::errors->Push(L"UpdateMatrixTranslation(*Mediator::winDimentions)");
        *result = false;
        return;
    }
    *result = true;
}

Sprite::Sprite(XMFLOAT3 position, NumXY<float> size, SCREEN_ALIGN alignment)
    : alignment(alignment), textured(false), pVertexBuffer(nullptr), pSRtexture(nullptr),
      translation(TranslationMatrix(0.0f, 0.0f, 0.0f)), verticesAmount(4), relPosition(position),
      size(size) {}

Sprite::~Sprite() {
    if (pSRtexture) pSRtexture->Release();
    if (pVertexBuffer) pVertexBuffer->Release();
}

bool Sprite::CreateVertexBuffer() {
    const float w = size.x, h = size.y, z = relPosition.z;
    // The order top-left, top-right, bottom-left, bottom-right is what the triangle-strip topology
    // in Draw turns into two triangles covering the quad. Texture corners run from (0, 0) to (1,
    // 1), so the image is drawn upright.
    const VertexPos3Tex2 vertices[4] = {
        {XMFLOAT3(0.0f, 0.0f, z), XMFLOAT2(0.0f, 0.0f)},
        {XMFLOAT3(w, 0.0f, z), XMFLOAT2(1.0f, 0.0f)},
        {XMFLOAT3(0.0f, h, z), XMFLOAT2(0.0f, 1.0f)},
        {XMFLOAT3(w, h, z), XMFLOAT2(1.0f, 1.0f)},
    };
    D3D11_BUFFER_DESC bufferVertDesc = ImmutableBufferDesc(sizeof(vertices), D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertices;
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer)");
        return false;
    }
    return true;
}

bool Sprite::UpdateMatrixTranslation(NumXY<UINT> winDimentions) {
    XMFLOAT2 t = SpriteTranslation(alignment, relPosition, size, winDimentions);
    // The z stays 0 because the depth is already in the vertices.
    translation = TranslationMatrix(t.x, t.y, 0.0f);
    return true;
}

bool Sprite::Reset() {
    if (!UpdateMatrixTranslation(*Mediator::winDimentions)) {
        Mediator::errors->Push(L"UpdateMatrixTranslation(*Mediator::winDimentions)");
        return false;
    }
    return true;
}

bool Sprite::Draw() {
    const UINT stride = sizeof(VertexPos3Tex2), offset = 0;
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    // Topology, input layout and shaders are set on every draw, so the sprite does not depend on
    // what was drawn before it.
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Tex2);
    if (textured) {
        context->PSSetShaderResources(0, 1, &pSRtexture);
        context->VSSetShader(Mediator::pVSPosTex, NULL, 0);
        context->PSSetShader(Mediator::pPSPosTex, NULL, 0);
    } else {
        context->VSSetShader(Mediator::pVSPos, NULL, 0);
        context->PSSetShader(Mediator::pPSPos, NULL, 0);
    }
    Mediator::shader->SetObjectBuffer(&translation);
    // verticesAmount is 4, set in the constructor: one strip of two triangles.
    context->Draw(verticesAmount, 0);
    return true;
}

XMFLOAT3 Sprite::GetSpriteRelPosition() { return relPosition; }
