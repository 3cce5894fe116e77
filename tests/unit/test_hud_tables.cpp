// The head-up display's strip tables: the ranges, counts, anchors and depths of both
// layouts, the red strips as the full health gauge, the pixel-for-pixel mapping the atlases
// are painted for, and strips that face the viewer under back-face culling.
#include "ui/HealthGauge.h"
#include "ui/HudTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Smallest and largest value of one vertex component across a strip.
struct Range {
    float min, max;
};

// Both ends start from vertex 0, then every vertex is folded in through the getter, so a strip
// needs at least one vertex. For example, x of the medium green strip gives {14, 211}.
Range RangeOf(const HudLiquid& liquid, float (*get)(const VertexPos3Tex2&)) {
    Range r{get(liquid.table[0]), get(liquid.table[0])};
    for (UINT i = 0; i < liquid.verticesAmount; ++i) {
        r.min = std::min(r.min, get(liquid.table[i]));
        r.max = std::max(r.max, get(liquid.table[i]));
    }
    return r;
}

// Component getters passed to RangeOf as plain function pointers. U and V read the texture
// coordinates, not the position.
float X(const VertexPos3Tex2& v) { return v.pos.x; }
float Y(const VertexPos3Tex2& v) { return v.pos.y; }
float Z(const VertexPos3Tex2& v) { return v.pos.z; }
float U(const VertexPos3Tex2& v) { return v.tex.x; }
float V(const VertexPos3Tex2& v) { return v.tex.y; }

// Each row pins one strip of one layout: its vertex count, screen anchor and offset, the box its
// positions span, its single depth and the atlas box its coordinates span.
TEST(HudTables, EachLiquidHasItsCountAnchorPositionAndRanges) {
    const struct {
        MENU_SIZE size;
        HUD_LIQUID liquid;
        UINT vertices;
        SCREEN_ALIGN alignment;
        float px, py;
        Range x, y;
        float z;
        Range u, v; // unchecked for the red strips (see below)
    } cases[] = {
        {MS_MEDIUM, HL_POTS, 4, SA_BOTTOMRIGHT, -355, -365, {2, 346}, {200, 356}, 1.0f, {0.001953125f, 0.337890625f}, {0.390625f, 0.6953125f}},
        {MS_MEDIUM, HL_INVPANEL, 4, SA_BOTTOMLEFT, 40, -181, {0, 705}, {0, 152}, 1.0f, {0, 0.6884765625f}, {0.703125f, 1}},
        {MS_MEDIUM, HL_DAYCIRCLE, 4, SA_BOTTOMLEFT, 576, -235, {6, 159}, {48, 200}, 1.5f, {0.005859375f, 0.1552734375f}, {0.09375f, 0.390625f}},
        {MS_MEDIUM, HL_RED, 6, SA_BOTTOMRIGHT, -366, -161, {29, 101}, {50, 119}, 1.5f, {}, {}},
        {MS_MEDIUM, HL_YELLOW, 6, SA_BOTTOMRIGHT, -390, -181, {147, 204}, {76, 131}, 1.5f, {0.4560546875f, 0.51171875f}, {0.5078125f, 0.615234375f}},
        {MS_MEDIUM, HL_GREEN, 5, SA_BOTTOMRIGHT, -356, -364, {14, 211}, {321, 339}, 1.5f, {0.00390625f, 0.1962890625f}, {0.041015625f, 0.076171875f}},
        {MS_SMALL, HL_POTS, 4, SA_BOTTOMRIGHT, -265, -417, {2, 242}, {283, 400}, 1.0f, {0.00390625f, 0.47265625f}, {0.552734375f, 0.78125f}},
        {MS_SMALL, HL_INVPANEL, 4, SA_BOTTOMLEFT, 15, -130, {0, 512}, {0, 112}, 1.0f, {0, 1}, {0.78125f, 1}},
        {MS_SMALL, HL_DAYCIRCLE, 4, SA_BOTTOMLEFT, 9, -425, {409, 512}, {295, 399}, 1.5f, {0.798828125f, 1}, {0.576171875f, 0.779296875f}},
        {MS_SMALL, HL_RED, 6, SA_BOTTOMRIGHT, -266, -417, {12, 64}, {325, 370}, 1.5f, {}, {}},
        {MS_SMALL, HL_YELLOW, 6, SA_BOTTOMRIGHT, -264, -414, {82, 120}, {332, 370}, 1.5f, {0.69921875f, 0.7734375f}, {0.666015625f, 0.740234375f}},
        {MS_SMALL, HL_GREEN, 5, SA_BOTTOMRIGHT, -263, -415, {10, 152}, {375, 388}, 1.5f, {0.07421875f, 0.3515625f}, {0.458984375f, 0.484375f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " liquid " << c.liquid);
        const HudLiquid& l = HudLayout(c.size)[c.liquid];
        // ASSERT ends this row on a wrong count, before RangeOf reads vertices the strip may not
        // have.
        ASSERT_EQ(l.verticesAmount, c.vertices);
        EXPECT_EQ(l.alignment, c.alignment);
        EXPECT_EQ(l.position.x, c.px);
        EXPECT_EQ(l.position.y, c.py);
        const Range x = RangeOf(l, X), y = RangeOf(l, Y), z = RangeOf(l, Z);
        EXPECT_EQ(x.min, c.x.min);
        EXPECT_EQ(x.max, c.x.max);
        EXPECT_EQ(y.min, c.y.min);
        EXPECT_EQ(y.max, c.y.max);
        // Min and max both equal to the row's depth means every vertex of the strip lies on one
        // plane: 1.0 for the pots and panel, 1.5 for the rest.
        EXPECT_EQ(z.min, c.z);
        EXPECT_EQ(z.max, c.z);
        // Red coordinates are checked whole in the next test against the full gauge, so their
        // ranges are skipped here.
        if (c.liquid == HL_RED) continue;
        const Range u = RangeOf(l, U), v = RangeOf(l, V);
        // Coordinates are fractions of the atlas, so a few units in the last place are tolerated,
        // while the positions above are compared exactly.
        EXPECT_FLOAT_EQ(u.min, c.u.min);
        EXPECT_FLOAT_EQ(u.max, c.u.max);
        EXPECT_FLOAT_EQ(v.min, c.v.min);
        EXPECT_FLOAT_EQ(v.max, c.v.max);
    }
    // Any size other than medium is the low layout.
    EXPECT_EQ(HudLayout(MENU_SIZE(7)), HudLayout(MS_SMALL));
    // Atlas widths in texels, which the pixel-for-pixel test multiplies the coordinates by.
    EXPECT_EQ(HudAtlasSize(MS_MEDIUM).x, 1024u);
    EXPECT_EQ(HudAtlasSize(MS_SMALL).x, 512u);
}

// The medium green strip is checked against its written values. Each layout's red strip is checked
// against HealthGaugeVertices at fill 1.0, which writes six vertices.
TEST(HudTables, GreenMediumStripIsTheWrittenOneAndRedStripsAreTheFullGauge) {
    const float green[5][4] = {{14, 328, 0.00390625f, 0.0546875f},
                               {28, 322, 0.017578125f, 0.04296875f},
                               {25, 335, 0.014648438f, 0.068359375f},
                               {211, 321, 0.1962890625f, 0.041015625f},
                               {211, 339, 0.1962890625f, 0.076171875f}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(greenLiquidVBMedium[i].pos.x, green[i][0]);
        EXPECT_EQ(greenLiquidVBMedium[i].pos.y, green[i][1]);
        EXPECT_EQ(greenLiquidVBMedium[i].tex.x, green[i][2]);
        EXPECT_EQ(greenLiquidVBMedium[i].tex.y, green[i][3]);
    }
    // The red strip of both layouts must equal the gauge generator's output at full fill, vertex
    // for vertex and exactly.
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL}) {
        VertexPos3Tex2 full[6];
        HealthGaugeVertices(size, 1.0f, full);
        const HudLiquid& red = HudLayout(size)[HL_RED];
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "size " << size << " vertex " << i);
            EXPECT_EQ(red.table[i].pos.x, full[i].pos.x);
            EXPECT_EQ(red.table[i].pos.y, full[i].pos.y);
            EXPECT_EQ(red.table[i].tex.x, full[i].tex.x);
            EXPECT_EQ(red.table[i].tex.y, full[i].tex.y);
        }
    }
}

TEST(HudTables, StripsAddressTheirAtlasPixelForPixelAndFaceTheViewer) {
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL}) {
        const NumXY<UINT> atlas = HudAtlasSize(size);
        for (int i = 0; i < HL_AMOUNT; ++i) {
            SCOPED_TRACE(testing::Message() << "size " << size << " liquid " << i);
            const HudLiquid& l = HudLayout(size)[i];
            // One atlas pixel per screen pixel: u × width − x is the same at every corner
            // (within half a pixel: the written medium gauge has one corner half a texel off).
            const float du = l.table[0].tex.x * float(atlas.x) - l.table[0].pos.x;
            const float dv = l.table[0].tex.y * float(atlas.y) - l.table[0].pos.y;
            for (UINT k = 0; k < l.verticesAmount; ++k) {
                // 0.52 admits the half-texel corner plus float rounding, but not a whole texel of
                // drift.
                EXPECT_NEAR(l.table[k].tex.x * float(atlas.x) - l.table[k].pos.x, du, 0.52f) << k;
                EXPECT_NEAR(l.table[k].tex.y * float(atlas.y) - l.table[k].pos.y, dv, 0.52f) << k;
            }
            // Every triangle of the strip turns the way of the screen quads (clockwise on
            // screen, y down); strips alternate their corner order.
            for (UINT k = 0; k + 2 < l.verticesAmount; ++k) {
                // Odd triangles swap their first two corners so every triangle is tested in one
                // turning sense: k = 0 uses 0, 1, 2 and k = 1 uses 2, 1, 3.
                const DirectX::XMFLOAT3& a = l.table[k % 2 ? k + 1 : k].pos;
                const DirectX::XMFLOAT3& b = l.table[k % 2 ? k : k + 1].pos;
                const DirectX::XMFLOAT3& c = l.table[k + 2].pos;
                // z of the cross product (b − a) × (c − a); with y growing downward a positive
                // value is clockwise on screen. Medium green triangle 0, with corners (14, 328),
                // (28, 322) and (25, 335), gives 14 × 7 − (−6) × 11 = 164.
                EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f) << "triangle " << k;
            }
        }
    }
}

} // namespace
