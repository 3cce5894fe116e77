// A flat screen element: a textured or untextured quad placed in window pixels relative to
// one of the five screen anchors.
#pragma once
#include "core/NumXY.h"
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "ui/ScreenSpace.h"

class Sprite {
public:
    // filePath: a .png or .dds texture, or null for a flat untextured quad.
    Sprite(const wchar_t* filePath, DirectX::XMFLOAT3 position, NumXY<float> size,
           SCREEN_ALIGN alignment, bool* result);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The immutable quad (0, 0)-(w, h) at the sprite's depth; its origin is the top-left corner.
    bool CreateVertexBuffer();
    bool UpdateMatrixTranslation(NumXY<UINT> winDimentions);
    // Re-places the sprite for the current window size.
    bool Reset();
    bool Draw();
    DirectX::XMFLOAT3 GetSpriteRelPosition();
    const DirectX::XMFLOAT4X4& GetTranslation() const { return translation; }

protected:
    // For derived classes: stores the placement only; they create the buffer and compute the
    // translation themselves.
    Sprite(DirectX::XMFLOAT3 position, NumXY<float> size, SCREEN_ALIGN alignment);

    SCREEN_ALIGN alignment;
    bool textured;
    ID3D11Buffer* pVertexBuffer;
    ID3D11ShaderResourceView* pSRtexture;
    DirectX::XMFLOAT4X4 translation;
    UINT verticesAmount;
    DirectX::XMFLOAT3 relPosition; // x, y from the anchor; z is the depth
    NumXY<float> size;
};
