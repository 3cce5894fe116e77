// One string laid out once into glyph quads, kept in its own immutable buffers and placed on
// the screen by a translation matrix; moving it never touches the buffers.
#pragma once
#include "core/NumXY.h"
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "ui/GlyphTable.h"
#include "ui/ScreenSpace.h"

// Per-font values every sentence of the font is built with.
struct FontConstants {
    float height;        // line advance of a line break
    UINT symbolsAmount;  // glyph descriptors in the table
    DirectX::XMFLOAT4 color;
    float depth;         // z of every glyph vertex
};
static_assert(sizeof(FontConstants) == 28, "font constants are 28 bytes");

class Sentence {
public:
    Sentence(const wchar_t* text, DirectX::XMFLOAT2 position, const GlyphDescriptor* descriptor,
             FontConstants fontConstants, SCREEN_ALIGN fontAlign, bool center, bool specialColorB,
             DirectX::XMFLOAT3 specialColorF, bool* result);
    ~Sentence();
    Sentence(const Sentence&) = delete;
    Sentence& operator=(const Sentence&) = delete;

    bool CreateVertextBuffer(const wchar_t* message, UINT wordLength,
                             const GlyphDescriptor* descriptor, FontConstants fontConstants);
    bool CreateIndexBuffer(UINT wordLength);
    // Places the text for the current window size.
    bool RebuildMatrixTranslation();
    bool Reset();
    bool Draw();
    bool Move(float dx, float dy);
    // Absolute window pixels whatever the anchor; the three-component form also sets the depth.
    bool SetPosition(DirectX::XMFLOAT3 newPosition);
    bool SetPosition(DirectX::XMFLOAT2 newPosition);

    DirectX::XMFLOAT2 GetPosition() const { return position; }
    SCREEN_ALIGN GetFontAlign() const { return fontAlign; }
    bool IsSpecialColor() const { return specialColorB; }
    NumXY<int> GetDimentions() const { return dimentions; }
    const DirectX::XMFLOAT4X4& GetTranslation() const { return translationF; }

private:
    // Half the text size when centred, else zero.
    NumXY<int> CenterOffset() const;

    bool specialColorB;
    ID3D11Buffer* pVertexBuffer;
    ID3D11Buffer* pIndexBuffer;
    UINT indicesAmount;
    DirectX::XMFLOAT4X4 translationF;
    SCREEN_ALIGN fontAlign;
    DirectX::XMFLOAT2 position;
    NumXY<int> dimentions;
    bool center;
    DirectX::XMFLOAT3 specialColorF;
};
