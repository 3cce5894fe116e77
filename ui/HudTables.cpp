/*
 * Holds the vertex tables of the HUD's six strips in the medium and the low layout, plus two
 * lookup tables that pair each strip with its vertex count, anchor offset, screen alignment and
 * creation-failure text. Rectangles are four-vertex strips; the two flasks have six vertices and
 * the bar five. HudLayout picks a layout's array, which HUD indexes by HUD_LIQUID, and
 * HudAtlasSize gives the pixel size that turns the texture coordinates back into atlas pixels.
 */
#include "ui/HudTables.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

// The rectangles are written top edge first (top-left, top-right, bottom-left,
// bottom-right), the winding of every other screen quad: in the opposite order the strip
// faces away and the rasteriser's back-face culling drops it.

VertexPos3Tex2 potsVBMedium[4] = {
    {XMFLOAT3(2, 200, 1), XMFLOAT2(0.001953125f, 0.390625f)},
    {XMFLOAT3(346, 200, 1), XMFLOAT2(0.337890625f, 0.390625f)},
    {XMFLOAT3(2, 356, 1), XMFLOAT2(0.001953125f, 0.6953125f)},
    {XMFLOAT3(346, 356, 1), XMFLOAT2(0.337890625f, 0.6953125f)},
};

// With the 1024 × 512 medium atlas the panel's texture window starts at row 0.703125 × 512 = 360
// and runs 0.6884765625 × 1024 = 705 pixels wide and 512 − 360 = 152 rows down, the same 705 × 152
// as its screen rectangle.
VertexPos3Tex2 invPanelVBMedium[4] = {
    {XMFLOAT3(0, 0, 1), XMFLOAT2(0, 0.703125f)},
    {XMFLOAT3(705, 0, 1), XMFLOAT2(0.6884765625f, 0.703125f)},
    {XMFLOAT3(0, 152, 1), XMFLOAT2(0, 1)},
    {XMFLOAT3(705, 152, 1), XMFLOAT2(0.6884765625f, 1)},
};

// Here screen and atlas coincide: u 0.005859375 × 1024 = 6 and v 0.09375 × 512 = 48 match the
// top-left corner (6, 48). Its depth 1.5 is shared with the liquids, while the panels sit at 1.
VertexPos3Tex2 dayCircleVBMedium[4] = {
    {XMFLOAT3(6, 48, 1.5f), XMFLOAT2(0.005859375f, 0.09375f)},
    {XMFLOAT3(159, 48, 1.5f), XMFLOAT2(0.1552734375f, 0.09375f)},
    {XMFLOAT3(6, 200, 1.5f), XMFLOAT2(0.005859375f, 0.390625f)},
    {XMFLOAT3(159, 200, 1.5f), XMFLOAT2(0.1552734375f, 0.390625f)},
};

// The medium health shape one full level down the gauge picture: a new HUD shows a full
// gauge.
VertexPos3Tex2 redLiquidVBMedium[6] = {
    {XMFLOAT3(82, 50, 1.5f), XMFLOAT2(0.4296875f, 0.37109375f + 0.117188f)},
    {XMFLOAT3(98, 78, 1.5f), XMFLOAT2(0.4458125f, 0.42578125f + 0.117188f)},
    {XMFLOAT3(29, 50, 1.5f), XMFLOAT2(0.3779296875f, 0.37109375f + 0.117188f)},
    {XMFLOAT3(101, 118, 1.5f), XMFLOAT2(0.4482421875f, 0.50390625f + 0.117188f)},
    {XMFLOAT3(33, 104, 1.5f), XMFLOAT2(0.3818359375f, 0.4765625f + 0.117188f)},
    {XMFLOAT3(60, 119, 1.5f), XMFLOAT2(0.408203125f, 0.505859375f + 0.117188f)},
};

// A round flask: narrow top and bottom edges, widest across the middle.
VertexPos3Tex2 yellowLiquidVBMedium[6] = {
    {XMFLOAT3(160, 76, 1.5f), XMFLOAT2(0.46875f, 0.5078125f)},
    {XMFLOAT3(190, 76, 1.5f), XMFLOAT2(0.498046875f, 0.5078125f)},
    {XMFLOAT3(147, 104, 1.5f), XMFLOAT2(0.4560546875f, 0.5625f)},
    {XMFLOAT3(204, 104, 1.5f), XMFLOAT2(0.51171875f, 0.5625f)},
    {XMFLOAT3(160, 131, 1.5f), XMFLOAT2(0.46875f, 0.615234375f)},
    {XMFLOAT3(190, 131, 1.5f), XMFLOAT2(0.498046875f, 0.615234375f)},
};

// A long bar with a pointed left end.
VertexPos3Tex2 greenLiquidVBMedium[5] = {
    {XMFLOAT3(14, 328, 1.5f), XMFLOAT2(0.00390625f, 0.0546875f)},
    {XMFLOAT3(28, 322, 1.5f), XMFLOAT2(0.017578125f, 0.04296875f)},
    {XMFLOAT3(25, 335, 1.5f), XMFLOAT2(0.014648438f, 0.068359375f)},
    {XMFLOAT3(211, 321, 1.5f), XMFLOAT2(0.1962890625f, 0.041015625f)},
    {XMFLOAT3(211, 339, 1.5f), XMFLOAT2(0.1962890625f, 0.076171875f)},
};

VertexPos3Tex2 potsVBLow[4] = {
    {XMFLOAT3(2, 283, 1), XMFLOAT2(0.00390625f, 0.552734375f)},
    {XMFLOAT3(242, 283, 1), XMFLOAT2(0.47265625f, 0.552734375f)},
    {XMFLOAT3(2, 400, 1), XMFLOAT2(0.00390625f, 0.78125f)},
    {XMFLOAT3(242, 400, 1), XMFLOAT2(0.47265625f, 0.78125f)},
};

// u runs the full atlas width, 512 pixels, and v from row 400 to the bottom, 112 rows, as on
// screen.
VertexPos3Tex2 invPanelVBLow[4] = {
    {XMFLOAT3(0, 0, 1), XMFLOAT2(0, 0.78125f)},
    {XMFLOAT3(512, 0, 1), XMFLOAT2(1, 0.78125f)},
    {XMFLOAT3(0, 112, 1), XMFLOAT2(0, 1)},
    {XMFLOAT3(512, 112, 1), XMFLOAT2(1, 1)},
};

// The day circle sits at the atlas's right edge; its u 0.798828125 × 512 = 409 equals its screen
// x.
VertexPos3Tex2 dayCircleVBLow[4] = {
    {XMFLOAT3(409, 295, 1.5f), XMFLOAT2(0.798828125f, 0.576171875f)},
    {XMFLOAT3(512, 295, 1.5f), XMFLOAT2(1, 0.576171875f)},
    {XMFLOAT3(409, 399, 1.5f), XMFLOAT2(0.798828125f, 0.779296875f)},
    {XMFLOAT3(512, 399, 1.5f), XMFLOAT2(1, 0.779296875f)},
};

// The small health shape one full level down the gauge picture.
VertexPos3Tex2 redLiquidVBLow[6] = {
    {XMFLOAT3(15, 325, 1.5f), XMFLOAT2(0.537109375f, 0.5625f + 0.0820316f)},
    {XMFLOAT3(52, 325, 1.5f), XMFLOAT2(0.609375f, 0.5625f + 0.0820316f)},
    {XMFLOAT3(12, 352, 1.5f), XMFLOAT2(0.53125f, 0.615234375f + 0.0820316f)},
    {XMFLOAT3(64, 352, 1.5f), XMFLOAT2(0.6328125f, 0.615234375f + 0.0820316f)},
    {XMFLOAT3(30, 369, 1.5f), XMFLOAT2(0.56640625f, 0.6484375f + 0.0820316f)},
    {XMFLOAT3(53, 370, 1.5f), XMFLOAT2(0.611328125f, 0.650390625f + 0.0820316f)},
};

// The low flask keeps the medium one's shape at a smaller size: narrow rows at the top and bottom,
// the widest row between.
VertexPos3Tex2 yellowLiquidVBLow[6] = {
    {XMFLOAT3(91, 332, 1.5f), XMFLOAT2(0.716796875f, 0.666015625f)},
    {XMFLOAT3(111, 332, 1.5f), XMFLOAT2(0.755859375f, 0.666015625f)},
    {XMFLOAT3(82, 351, 1.5f), XMFLOAT2(0.69921875f, 0.703125f)},
    {XMFLOAT3(120, 351, 1.5f), XMFLOAT2(0.7734375f, 0.703125f)},
    {XMFLOAT3(91, 370, 1.5f), XMFLOAT2(0.716796875f, 0.740234375f)},
    {XMFLOAT3(111, 370, 1.5f), XMFLOAT2(0.755859375f, 0.740234375f)},
};

// Five strip vertices make three triangles: the first three form the pointed left end, and the
// last two close the bar at x 152.
VertexPos3Tex2 greenLiquidVBLow[5] = {
    {XMFLOAT3(10, 380, 1.5f), XMFLOAT2(0.07421875f, 0.46875f)},
    {XMFLOAT3(20, 376, 1.5f), XMFLOAT2(0.09375f, 0.4609375f)},
    {XMFLOAT3(18, 386, 1.5f), XMFLOAT2(0.08984375f, 0.48046875f)},
    {XMFLOAT3(152, 375, 1.5f), XMFLOAT2(0.3515625f, 0.458984375f)},
    {XMFLOAT3(152, 388, 1.5f), XMFLOAT2(0.3515625f, 0.484375f)},
};

namespace {

// Entries follow HUD_LIQUID order, since HUD indexes the array by that enum. Positions are offsets
// from the aligned screen corner, so bottom-right strips carry negative x and y; the creation text
// is what HUD pushes when that Liquid fails.
const HudLiquid mediumLiquids[HL_AMOUNT] = {
    {potsVBMedium, ARRAYSIZE(potsVBMedium), XMFLOAT2(-355.0f, -365.0f), SA_BOTTOMRIGHT,
     L"potsLiquid = new Liquid(potsVBMedium, ARRAYSIZE(potsVBMedium), XMFLOAT2(-355.0f, -365.0f), SA_BOTTOMRIGHT, &result)"},
    {invPanelVBMedium, ARRAYSIZE(invPanelVBMedium), XMFLOAT2(40.0f, -181.0f), SA_BOTTOMLEFT,
     L"invPanel = new Liquid(invPanelVBMedium, ARRAYSIZE(invPanelVBMedium), XMFLOAT2(40.0f, -181.0f), SA_BOTTOMLEFT, &result)"},
    {dayCircleVBMedium, ARRAYSIZE(dayCircleVBMedium), XMFLOAT2(576.0f, -235.0f), SA_BOTTOMLEFT,
     L"dayCircle = new Liquid(dayCircleVBMedium, ARRAYSIZE(dayCircleVBMedium), XMFLOAT2(576.0f, -235.0f), SA_BOTTOMLEFT, &result)"},
    {redLiquidVBMedium, ARRAYSIZE(redLiquidVBMedium), XMFLOAT2(-366.0f, -161.0f), SA_BOTTOMRIGHT,
     L"redLiquid = new Liquid(redLiquidVBMedium, ARRAYSIZE(redLiquidVBMedium), XMFLOAT2(-366.0f, -161.0f), SA_BOTTOMRIGHT, &result)"},
    {yellowLiquidVBMedium, ARRAYSIZE(yellowLiquidVBMedium), XMFLOAT2(-390.0f, -181.0f), SA_BOTTOMRIGHT,
     L"yellowLiquid = new Liquid(yellowLiquidVBMedium, ARRAYSIZE(yellowLiquidVBMedium), XMFLOAT2(-390.0f, -181.0f), SA_BOTTOMRIGHT, &result)"},
    {greenLiquidVBMedium, ARRAYSIZE(greenLiquidVBMedium), XMFLOAT2(-356.0f, -364.0f), SA_BOTTOMRIGHT,
     L"greenLiquid = new Liquid(greenLiquidVBMedium, ARRAYSIZE(greenLiquidVBMedium), XMFLOAT2(-356.0f, -364.0f), SA_BOTTOMRIGHT, &result)"},
};

// The pots panel and the red, yellow and green liquids all anchor within a few pixels of (−265,
// −416), so their vertex tables, not the anchors, place them relative to one another.
const HudLiquid lowLiquids[HL_AMOUNT] = {
    {potsVBLow, ARRAYSIZE(potsVBLow), XMFLOAT2(-265.0f, -417.0f), SA_BOTTOMRIGHT,
     L"potsLiquid = new Liquid(potsVBLow, ARRAYSIZE(potsVBLow), XMFLOAT2(-265.0f, -417.0f), SA_BOTTOMRIGHT, &result)"},
    {invPanelVBLow, ARRAYSIZE(invPanelVBLow), XMFLOAT2(15.0f, -130.0f), SA_BOTTOMLEFT,
     L"invPanel = new Liquid(invPanelVBLow, ARRAYSIZE(invPanelVBLow), XMFLOAT2(15.0f, -130.0f), SA_BOTTOMLEFT, &result)"},
    {dayCircleVBLow, ARRAYSIZE(dayCircleVBLow), XMFLOAT2(9.0f, -425.0f), SA_BOTTOMLEFT,
     L"dayCircle = new Liquid(dayCircleVBLow, ARRAYSIZE(dayCircleVBLow), XMFLOAT2(9.0f, -425.0f), SA_BOTTOMLEFT, &result)"},
    {redLiquidVBLow, ARRAYSIZE(redLiquidVBLow), XMFLOAT2(-266.0f, -417.0f), SA_BOTTOMRIGHT,
     L"redLiquid = new Liquid(redLiquidVBLow, ARRAYSIZE(redLiquidVBLow), XMFLOAT2(-266.0f, -417.0f), SA_BOTTOMRIGHT, &result)"},
    {yellowLiquidVBLow, ARRAYSIZE(yellowLiquidVBLow), XMFLOAT2(-264.0f, -414.0f), SA_BOTTOMRIGHT,
     L"yellowLiquid = new Liquid(yellowLiquidVBLow, ARRAYSIZE(yellowLiquidVBLow), XMFLOAT2(-264.0f, -414.0f), SA_BOTTOMRIGHT, &result)"},
    {greenLiquidVBLow, ARRAYSIZE(greenLiquidVBLow), XMFLOAT2(-263.0f, -415.0f), SA_BOTTOMRIGHT,
     L"greenLiquid = new Liquid(greenLiquidVBLow, ARRAYSIZE(greenLiquidVBLow), XMFLOAT2(-263.0f, -415.0f), SA_BOTTOMRIGHT, &result)"},
};

} // namespace

// Returns a pointer to static storage; the caller reads HL_AMOUNT entries from it.
const HudLiquid* HudLayout(MENU_SIZE menuSize) { return menuSize == MS_MEDIUM ? mediumLiquids : lowLiquids; }

// Multiplying a table's u by the width and its v by the height gives atlas pixels, e.g. medium
// 0.337890625 × 1024 = 346.
NumXY<UINT> HudAtlasSize(MENU_SIZE menuSize) {
    return menuSize == MS_MEDIUM ? NumXY<UINT>(1024, 512) : NumXY<UINT>(512, 512);
}
