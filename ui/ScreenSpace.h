// Screen space shared by every 2-D element: window client pixels, origin top-left, y down.
// Elements are placed relative to one of five anchors of the window.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <cstdint>

enum SCREEN_ALIGN : int32_t {
    SA_TOPLEFT = 0,     // (0, 0)
    SA_BOTTOMLEFT = 1,  // (0, H)
    SA_TOPRIGHT = 2,    // (W, 0)
    SA_BOTTOMRIGHT = 3, // (W, H)
    SA_CENTER = 4,      // (W/2, H/2); any other value acts as SA_TOPLEFT
};

// Size class of the in-game menu and the head-up display, chosen from the window size.
enum MENU_SIZE : int32_t {
    MS_MEDIUM = 0,
    MS_SMALL = 1,
};

// The vertex of all 2-D geometry; texture v grows downward in the image.
struct VertexPos3Tex2 {
    DirectX::XMFLOAT3 pos;
    DirectX::XMFLOAT2 tex;
};
static_assert(sizeof(VertexPos3Tex2) == 20, "a 2-D vertex is 20 bytes");

// Where a sprite's top-left corner goes: right and bottom anchors put the sprite's far edge at
// the anchor plus the offset; SA_CENTER centres it, halving the whole-pixel difference of
// window and sprite size as a signed integer.
DirectX::XMFLOAT2 SpriteTranslation(SCREEN_ALIGN alignment, DirectX::XMFLOAT3 relPosition,
                                    NumXY<float> size, NumXY<UINT> window);

// Where a text's top-left corner goes: the anchor plus the position, minus `centerOffset`
// (half the text size for centred text, else zero). Unlike a sprite, the text's own size
// never moves it away from a right or bottom anchor.
DirectX::XMFLOAT2 SentenceTranslation(SCREEN_ALIGN fontAlign, DirectX::XMFLOAT2 position,
                                      NumXY<int> centerOffset, NumXY<UINT> window);

// The click-area test: the point lies within the w × h rectangle centred on (x, y), edges
// included.
bool PointInArea(NumXY<int> point, DirectX::XMFLOAT3 center, NumXY<float> area);

// A 4x4 identity matrix with a translation in its last row.
DirectX::XMFLOAT4X4 TranslationMatrix(float x, float y, float z);
