// A screen-space triangle strip from a caller's vertex table, in a dynamic buffer: the
// head-up display's gauges. The health gauge is reshaped with SetLevel.
#pragma once
#include "ui/Sprite.h"

class Liquid final : public Sprite {
public:
    // The table holds offsets from the anchor point plus `position`; it is read only here.
    Liquid(VertexPos3Tex2* vertexTable, UINT verticesAmount, DirectX::XMFLOAT2 position,
           SCREEN_ALIGN alignment, bool* result);

    // A dynamic buffer initialised from the vertex table.
    virtual bool CreateVertexBuffer();
    // Rewrites the health-gauge strip for a fill fraction (1.0 = full) in the shape of the
    // class-wide menu size.
    bool SetLevel(float level);
    // Draws with whatever texture, programs, layout and topology are bound.
    bool Draw();

    static void SetMenuSize(MENU_SIZE menuSize);

private:
    VertexPos3Tex2* vertexTable;
    static MENU_SIZE menuSize;
};
