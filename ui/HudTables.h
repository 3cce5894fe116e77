// The head-up display's strips in both layouts. A table holds offsets from its liquid's
// anchor point (anchor plus position) and texture coordinates into the layout's atlas; every
// strip addresses its atlas pixel for pixel. The HUD builds its liquids from these tables
// and the content baker paints the atlases to fit them.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "ui/ScreenSpace.h"

extern VertexPos3Tex2 potsVBMedium[4];
extern VertexPos3Tex2 invPanelVBMedium[4];
extern VertexPos3Tex2 dayCircleVBMedium[4];
extern VertexPos3Tex2 redLiquidVBMedium[6];
extern VertexPos3Tex2 yellowLiquidVBMedium[6];
extern VertexPos3Tex2 greenLiquidVBMedium[5];

extern VertexPos3Tex2 potsVBLow[4];
extern VertexPos3Tex2 invPanelVBLow[4];
extern VertexPos3Tex2 dayCircleVBLow[4];
extern VertexPos3Tex2 redLiquidVBLow[6];
extern VertexPos3Tex2 yellowLiquidVBLow[6];
extern VertexPos3Tex2 greenLiquidVBLow[5];

// The liquids of a layout in building order.
enum HUD_LIQUID { HL_POTS, HL_INVPANEL, HL_DAYCIRCLE, HL_RED, HL_YELLOW, HL_GREEN, HL_AMOUNT };

// One liquid: its table, where the table is anchored, and the text its failed creation
// reports.
struct HudLiquid {
    VertexPos3Tex2* table;
    UINT verticesAmount;
    DirectX::XMFLOAT2 position;
    SCREEN_ALIGN alignment;
    const wchar_t* creationText;
};

// The six liquids of the layout for a menu size: MS_MEDIUM the medium one, any other
// value the low one.
const HudLiquid* HudLayout(MENU_SIZE menuSize);

// The atlas size the tables of a layout address.
NumXY<UINT> HudAtlasSize(MENU_SIZE menuSize);
