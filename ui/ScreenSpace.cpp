/*
 * Pure placement arithmetic shared by sprites, sentences and click tests. Each function turns an
 * anchor-relative position into window pixels with the origin at top-left, or tests a point
 * against a centred rectangle. None of them keeps state: callers pass the current window size, so
 * re-placing after a resize only means calling them again.
 */
#include "ui/ScreenSpace.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

XMFLOAT2 SpriteTranslation(SCREEN_ALIGN alignment, XMFLOAT3 relPosition, NumXY<float> size,
                           NumXY<UINT> window) {
    const float W = static_cast<float>(window.x), H = static_cast<float>(window.y);
    const float px = relPosition.x, py = relPosition.y;
    switch (alignment) {
    case SA_BOTTOMLEFT:
        return XMFLOAT2(px, H + py - size.y);
    case SA_TOPRIGHT:
        return XMFLOAT2(W + px - size.x, py);
    case SA_BOTTOMRIGHT:
        return XMFLOAT2(W + px - size.x, H + py - size.y);
    case SA_CENTER: {
        // Casting to int first keeps the difference signed and drops any fraction of the size. A
        // window of 800 × 600 and a sprite of 101.5 × 50 give dx = (800 − 101) / 2 = 349 and dy =
        // 275. A sprite larger than the window gets a negative shift.
        int dx = (static_cast<int>(window.x) - static_cast<int>(size.x)) / 2;
        int dy = (static_cast<int>(window.y) - static_cast<int>(size.y)) / 2;
        return XMFLOAT2(px + static_cast<float>(dx), py + static_cast<float>(dy));
    }
    default:
        return XMFLOAT2(px, py);
    }
}

XMFLOAT2 SentenceTranslation(SCREEN_ALIGN fontAlign, XMFLOAT2 position, NumXY<int> centerOffset,
                             NumXY<UINT> window) {
    const float W = static_cast<float>(window.x), H = static_cast<float>(window.y);
    const float x = position.x - static_cast<float>(centerOffset.x);
    const float y = position.y - static_cast<float>(centerOffset.y);
    switch (fontAlign) {
    case SA_BOTTOMLEFT:
        return XMFLOAT2(x, H + y);
    case SA_TOPRIGHT:
        return XMFLOAT2(W + x, y);
    case SA_BOTTOMRIGHT:
        return XMFLOAT2(W + x, H + y);
    case SA_CENTER:
        // The halving is unsigned integer division, so an odd window size loses half a pixel: a
        // width of 801 gives 400.
        return XMFLOAT2(static_cast<float>(window.x / 2) + x, static_cast<float>(window.y / 2) + y);
    default:
        return XMFLOAT2(x, y);
    }
}

bool PointInArea(NumXY<int> point, XMFLOAT3 center, NumXY<float> area) {
    const float cx = static_cast<float>(point.x), cy = static_cast<float>(point.y);
    return center.x - 0.5f * area.x <= cx && cx <= center.x + 0.5f * area.x &&
           center.y - 0.5f * area.y <= cy && cy <= center.y + 0.5f * area.y;
}

DirectX::XMFLOAT4X4 TranslationMatrix(float x, float y, float z) {
    return DirectX::XMFLOAT4X4(1.0f, 0.0f, 0.0f, 0.0f,
                               0.0f, 1.0f, 0.0f, 0.0f,
                               0.0f, 0.0f, 1.0f, 0.0f,
                               x, y, z, 1.0f);
}
