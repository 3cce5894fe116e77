/*
 * Builds the health gauge strip for a level by sliding the stored texture rows of the chosen
 * layout while the screen corners stay put.
 */
#include "ui/HealthGauge.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

void HealthGaugeVertices(MENU_SIZE menuSize, float level, VertexPos3Tex2 vertices[6]) {
    struct Corner {
        float x, y, u, v;
    };
    static const Corner medium[6] = {
        {82, 50, 0.4296875f, 0.37109375f},    {98, 78, 0.4458125f, 0.42578125f},
        {29, 50, 0.3779296875f, 0.37109375f}, {101, 118, 0.4482421875f, 0.50390625f},
        {33, 104, 0.3818359375f, 0.4765625f}, {60, 119, 0.408203125f, 0.505859375f},
    };
    static const Corner small[6] = {
        {15, 325, 0.537109375f, 0.5625f},   {52, 325, 0.609375f, 0.5625f},
        {12, 352, 0.53125f, 0.615234375f},  {64, 352, 0.6328125f, 0.615234375f},
        {30, 369, 0.56640625f, 0.6484375f}, {53, 370, 0.611328125f, 0.650390625f},
    };
    const Corner* shape = menuSize == MS_MEDIUM ? medium : small;
    // k is the v shift of one full level: at medium level 0.5 the first corner gets v = 0.37109375
    // + 0.5 × 0.117188 ≈ 0.4297, and level 1 gives the values of redLiquidVBMedium.
    const float k = menuSize == MS_MEDIUM ? 0.117188f : 0.0820316f;
    for (int i = 0; i < 6; ++i)
        vertices[i] = {XMFLOAT3(shape[i].x, shape[i].y, 1.5f), XMFLOAT2(shape[i].u, shape[i].v + level * k)};
}
