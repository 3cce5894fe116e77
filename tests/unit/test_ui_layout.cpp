// Screen placement, text layout, click areas and the health-gauge shape: the arithmetic of the
// screen UI, without a GPU.
#include "ui/GlyphTable.h"
#include "ui/HealthGauge.h"
#include "ui/ScreenSpace.h"
#include "ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

namespace {

// SpriteTranslation gives the top-left corner of a sprite quad in window pixels. A left or top
// anchor uses the position as is. A right or bottom anchor counts back from that window edge and
// then subtracts the sprite's size. For example, bottom-left y = 600 + (-20) - 50 = 530, and
// top-right x = 800 - 20 - 400 = 380, which becomes 604 in a 1024-wide window.
TEST(ScreenSpace, SpriteAnchorsPlaceTheQuadsTopLeftCorner) {
    const struct {
        int alignment;
        XMFLOAT3 position;
        NumXY<float> size;
        NumXY<UINT> window;
        XMFLOAT2 expected;
    } cases[] = {
        {SA_TOPLEFT, {10, 20, 5}, {100, 50}, {800, 600}, {10, 20}},
        {SA_BOTTOMLEFT, {10, -20, 5}, {100, 50}, {800, 600}, {10, 530}},
        {SA_TOPRIGHT, {-20, 20, 5}, {400, 450}, {800, 600}, {380, 20}},
        {SA_TOPRIGHT, {-20, 20, 5}, {400, 450}, {1024, 768}, {604, 20}},
        {SA_BOTTOMRIGHT, {-355, -365, 5}, {100, 50}, {800, 600}, {345, 185}},
        // The centre anchor halves the whole-pixel difference as a signed integer.
        {SA_CENTER, {0, 0, 15}, {800, 600}, {800, 600}, {0, 0}},
        {SA_CENTER, {3, -4, 15}, {800, 600}, {1024, 768}, {115, 80}},
        {SA_CENTER, {0, -192, 9}, {425, 64}, {800, 600}, {187, 76}},
        {SA_CENTER, {0, 0, 9}, {425.9f, 64.7f}, {800, 600}, {187, 268}},
        {SA_CENTER, {0.5f, 0, 9}, {1001, 600}, {800, 600}, {-99.5f, 0}},
        {SA_CENTER, {0, 0, 9}, {1000, 900}, {800, 600}, {-100, -150}},
        // Values outside the enumeration act as top-left.
        {5, {10, 20, 5}, {100, 50}, {800, 600}, {10, 20}},
        {-1, {10, 20, 5}, {100, 50}, {800, 600}, {10, 20}},
    };
    // The centre cases work like this: x = (window minus the size truncated to whole pixels) / 2
    // in signed integer arithmetic, plus the position. So (800 - 425) / 2 = 187 for both 425 and
    // 425.9, and (800 - 1001) / 2 truncates toward zero to -100, giving -99.5 with x 0.5. Position
    // y is added the same way: (600 - 64) / 2 - 192 = 76.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.alignment << " window " << c.window.x);
        // Casting from int lets the out-of-range anchors reach the function through the same call
        // as the real ones.
        XMFLOAT2 t = SpriteTranslation(static_cast<SCREEN_ALIGN>(c.alignment), c.position, c.size, c.window);
        EXPECT_FLOAT_EQ(t.x, c.expected.x);
        EXPECT_FLOAT_EQ(t.y, c.expected.y);
    }
}

// SentenceTranslation takes a window offset like the sprite version, but subtracts centerOffset
// instead of a size. Its centre anchor halves the window with integer division: 801 / 2 - 212 =
// 188, and 601 / 2 - 256 = 44. Bottom-right with offset (10, 4) gives 800 - 50 - 10 = 740 and 600
// - 30 - 4 = 566. Even top-left subtracts the offset: 7 - 3 = 4.
TEST(ScreenSpace, TextAnchorsPlaceTheTextsCornerOrCentre) {
    const struct {
        int fontAlign;
        XMFLOAT2 position;
        NumXY<int> centerOffset;
        NumXY<UINT> window;
        XMFLOAT2 expected;
    } cases[] = {
        // A right anchor never subtracts the text's width.
        {SA_TOPRIGHT, {-418, 22}, {0, 0}, {800, 600}, {382, 22}},
        {SA_TOPRIGHT, {-418, 44}, {0, 0}, {1280, 720}, {862, 44}},
        {SA_BOTTOMLEFT, {5, -30}, {0, 0}, {800, 600}, {5, 570}},
        {SA_BOTTOMRIGHT, {-50, -30}, {10, 4}, {800, 600}, {740, 566}},
        {SA_CENTER, {0, 0}, {50, 10}, {800, 600}, {350, 290}},
        {SA_CENTER, {-212, -256}, {0, 0}, {801, 601}, {188, 44}},
        {SA_TOPLEFT, {7, 9}, {3, 2}, {800, 600}, {4, 7}},
        {9, {7, 9}, {0, 0}, {800, 600}, {7, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.fontAlign);
        XMFLOAT2 t = SentenceTranslation(static_cast<SCREEN_ALIGN>(c.fontAlign), c.position, c.centerOffset, c.window);
        EXPECT_FLOAT_EQ(t.x, c.expected.x);
        EXPECT_FLOAT_EQ(t.y, c.expected.y);
    }
}

// The cases show printable ASCII mapping to its code minus 32 (space 0, 'A' 65 - 32 = 33, '~' 94).
// They also show 0x410 to 0x44F mapping contiguously from 99, since 0x44F - 0x410 = 63 = 162 - 99.
// Control characters, DEL, the code points just outside that range and others such as U+20AC all
// fall back to 94, the tilde's glyph.
TEST(GlyphMapping, CharactersMapToTheirGlyphsAndOthersToTheTilde) {
    const struct {
        wchar_t code;
        UINT glyph;
    } cases[] = {
        {L' ', 0},     {L'A', 33},     {L'a', 65},     {L'~', 94},   {0x410, 99},  {0x44F, 162},
        {0x430, 131},  {0x401, 94},    {0x451, 94},    {L'\t', 94},  {L'\r', 94},  {31, 94},
        {127, 94},     {0x40F, 94},    {0x450, 94},    {0x20AC, 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(GlyphIndex(c.code), c.glyph);
    }
}

// Each test fills its own FT_CONSOLE glyph table, so expected positions are computed from the same
// descriptors the layout reads instead of being written as fixed pixel numbers.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override { FillGlyphTable(FT_CONSOLE, table); }

    // Lays the text out as a sentence would.
    NumXY<int> Layout(const std::wstring& text) {
        // SentenceLength bounds the count: at most 128, and zero for empty or null text. The
        // buffer then gets four zeroed vertices per counted character, so any slot the layout
        // leaves unwritten reads as all zero.
        length = SentenceLength(text.c_str());
        vertices.assign(4 * length, VertexPos3Tex2{});
        // 22.0f is the step from one line to the next (the line-break test finds 'c' at y 22 plus
        // its yOffset), and 0.1f is written as every vertex's z.
        return LayOutText(text.c_str(), length, table, 22.0f, 0.1f, vertices.data());
    }

    GlyphDescriptor table[glyphsAmount];
    UINT length = 0;
    std::vector<VertexPos3Tex2> vertices;
};

// The pen advances by each glyph's xOffset plus width, so 'b' starts at A's advance plus its own
// xOffset. Within a quad, vertex 0 is the top-left corner and vertex 3 the bottom-right; vertex 1
// carries the right texture edge and vertex 2 the bottom one. The returned size is the last right
// edge by the lowest glyph bottom, truncated to int.
TEST_F(TextLayoutTest, GlyphsFollowThePenWithTheirOffsets) {
    NumXY<int> size = Layout(L"Ab");
    const GlyphDescriptor& A = table[33];
    const GlyphDescriptor& b = table[66];
    const float bLeft = A.xOffset + A.width + b.xOffset;
    const VertexPos3Tex2* q = &vertices[4];
    EXPECT_FLOAT_EQ(q[0].pos.x, bLeft);
    EXPECT_FLOAT_EQ(q[0].pos.y, b.yOffset);
    EXPECT_FLOAT_EQ(q[3].pos.x, bLeft + b.width);
    EXPECT_FLOAT_EQ(q[3].pos.y, b.yOffset + b.height);
    EXPECT_FLOAT_EQ(q[1].tex.x, b.uRight);
    EXPECT_FLOAT_EQ(q[2].tex.y, b.vBottom);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(vertices[i].pos.z, 0.1f);
    EXPECT_EQ(size.x, static_cast<int>(bLeft + b.width));
    EXPECT_EQ(size.y, std::max(A.yOffset + A.height, b.yOffset + b.height));
}

// The newline counts as one of the five slots but draws nothing. 'c' and 'd' fill quads 2 and 3
// (vertices 8 and 12), and the unused slot is the fifth, vertices 16 to 19, still zero from the
// fixture's assign. The height grows by one 22-pixel line.
TEST_F(TextLayoutTest, LineBreakStartsANewLineAndLeavesItsSlotEmptyAtTheEnd) {
    NumXY<int> size = Layout(L"ab\ncd");
    ASSERT_EQ(length, 5u);
    const GlyphDescriptor& c = table[GlyphIndex(L'c')];
    const GlyphDescriptor& d = table[GlyphIndex(L'd')];
    // The third quad is the 'c': back at pen x 0, one line height down.
    EXPECT_FLOAT_EQ(vertices[8].pos.x, c.xOffset);
    EXPECT_FLOAT_EQ(vertices[8].pos.y, 22.0f + c.yOffset);
    EXPECT_FLOAT_EQ(vertices[12].pos.x, c.xOffset + c.width + d.xOffset);
    for (int i = 16; i < 20; ++i) {
        EXPECT_EQ(vertices[i].pos.x, 0.0f);
        EXPECT_EQ(vertices[i].pos.y, 0.0f);
        EXPECT_EQ(vertices[i].pos.z, 0.0f);
        EXPECT_EQ(vertices[i].tex.x, 0.0f);
    }
    EXPECT_EQ(size.y, static_cast<int>(22.0f + std::max(c.yOffset + c.height, d.yOffset + d.height)));
}

// The space glyph's xOffset of -1 puts its left edge one pixel left of the pen, so the reported
// width is the summed advance plus that pixel.
TEST_F(TextLayoutTest, ALeadingNegativeOffsetWidensTheBoxByOnePixel) {
    ASSERT_EQ(table[0].xOffset, -1);
    NumXY<int> size = Layout(L" A");
    const int advance = table[0].xOffset + table[0].width + table[33].xOffset + table[33].width;
    EXPECT_EQ(size.x, advance + 1);
}

// Text of 200 characters is cut to 128. With identical glyphs the width is 128 advances, plus one
// pixel per unit of a negative first offset and nothing for a zero or positive one, as std::min(0,
// ...) expresses.
TEST_F(TextLayoutTest, OnlyTheFirst128CharactersAreLaidOut) {
    const std::wstring text(200, L'x');
    EXPECT_EQ(SentenceLength(text.c_str()), 128u);
    EXPECT_EQ(SentenceLength(text.substr(0, 5).c_str()), 5u);
    EXPECT_EQ(SentenceLength(L""), 0u);
    EXPECT_EQ(SentenceLength(nullptr), 0u);
    NumXY<int> size = Layout(text);
    const GlyphDescriptor& x = table[GlyphIndex(L'x')];
    EXPECT_EQ(size.x, 128 * (x.xOffset + x.width) - std::min(0, static_cast<int>(x.xOffset)));
}

// Both U+0401 and the tab draw the tilde: its texture coordinates appear in both quads, and the
// second quad starts one tilde advance plus its xOffset along.
TEST_F(TextLayoutTest, UnknownCharactersShowTheTilde) {
    Layout(L"\x0401\t");
    const GlyphDescriptor& tilde = table[tildeGlyph];
    EXPECT_FLOAT_EQ(vertices[0].tex.x, tilde.uLeft);
    EXPECT_FLOAT_EQ(vertices[4].tex.y, tilde.vTop);
    EXPECT_FLOAT_EQ(vertices[4].pos.x, 2 * tilde.xOffset + tilde.width);
}

// Each character's quad uses the four consecutive vertices from 4 * i, split into triangles (0, 1,
// 2) and (2, 1, 3) in the corner order the layout writes.
TEST(TextLayout, IndicesMakeTwoTrianglesPerCharacter) {
    std::vector<UINT> indices(12);
    FillGlyphIndices(2, indices.data());
    EXPECT_EQ(indices, (std::vector<UINT>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
}

// Buttons are given by their centres. The start centre is (400, 108), and half of 425 reaches from
// 187.5 to 612.5, so pixels 188 and 612 are inside while 187 and 613 are not. Vertically, 108 ± 32
// includes both 76 and 140. The exit button spans 277 to 523 across and 460 to 524 down, with
// edges counted inside.
TEST(ButtonArea, ClickAreaIncludesItsEdges) {
    // The start button (425 × 64 at (0, -192)) and the exit button (246 × 64 at (0, 192))
    // in an 800 × 600 window.
    const XMFLOAT3 start(400.0f + 0.0f, 300.0f - 192.0f, 0.0f), exit(400.0f, 300.0f + 192.0f, 0.0f);
    const NumXY<float> startSize(425.0f, 64.0f), exitSize(246.0f, 64.0f);
    const struct {
        NumXY<int> point;
        bool inStart, inExit;
    } cases[] = {
        {{188, 76}, true, false},  {{612, 140}, true, false}, {{187, 100}, false, false},
        {{613, 100}, false, false}, {{400, 75}, false, false}, {{400, 141}, false, false},
        {{277, 460}, false, true},  {{523, 524}, false, true}, {{276, 490}, false, false},
        {{400, 525}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(PointInArea(c.point, start, startSize), c.inStart);
        EXPECT_EQ(PointInArea(c.point, exit, exitSize), c.inExit);
    }
}

TEST(HealthGauge, LevelSlidesTheTextureWindowOfAFixedOutline) {
    const struct {
        MENU_SIZE size;
        float level;
        float k;
        XMFLOAT3 first;
        float firstBaseV;
    } cases[] = {
        {MS_MEDIUM, 0.0f, 0.117188f, {82, 50, 1.5f}, 0.37109375f},
        {MS_MEDIUM, 1.0f, 0.117188f, {82, 50, 1.5f}, 0.37109375f},
        {MS_MEDIUM, 1.5f, 0.117188f, {82, 50, 1.5f}, 0.37109375f},
        {MS_SMALL, 0.5f, 0.0820316f, {15, 325, 1.5f}, 0.5625f},
        {MS_SMALL, -0.25f, 0.0820316f, {15, 325, 1.5f}, 0.5625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.level);
        VertexPos3Tex2 v[6], base[6];
        HealthGaugeVertices(c.size, c.level, v);
        HealthGaugeVertices(c.size, 0.0f, base);
        EXPECT_FLOAT_EQ(v[0].pos.x, c.first.x);
        EXPECT_FLOAT_EQ(v[0].pos.y, c.first.y);
        EXPECT_FLOAT_EQ(v[0].tex.y, c.firstBaseV + c.level * c.k);
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(v[i].pos.z, 1.5f);
            EXPECT_FLOAT_EQ(v[i].pos.x, base[i].pos.x);
            EXPECT_FLOAT_EQ(v[i].tex.x, base[i].tex.x);
            EXPECT_NEAR(v[i].tex.y - base[i].tex.y, c.level * c.k, 1e-6);
        }
    }
}

} // namespace
