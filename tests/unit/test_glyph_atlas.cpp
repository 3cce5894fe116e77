// The two built-in glyph tables against the metrics the fonts promise and against the atlas
// images the baker drew from them.
#include "ui/GlyphTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// A glyph's rectangle in whole atlas pixels: top-left corner (x, y) and extent (w, h).
struct Box {
    int x, y, w, h;
};

// The glyph's box in atlas pixels, as its texture coordinates give it.
Box AtlasBox(const GlyphDescriptor& g, NumXY<UINT> atlas) {
    // Each edge is rounded on its own, and the size is the difference of the rounded edges. With a
    // 256-pixel-wide atlas, uLeft 0.04688 and uRight 0.08984 give 12.001 and 22.999, which round
    // to 12 and 23: a width of 11. Edges that neighbours share land on the same pixel.
    int x0 = static_cast<int>(std::lround(g.uLeft * atlas.x));
    int x1 = static_cast<int>(std::lround(g.uRight * atlas.x));
    int y0 = static_cast<int>(std::lround(g.vTop * atlas.y));
    int y1 = static_cast<int>(std::lround(g.vBottom * atlas.y));
    return Box{x0, y0, x1 - x0, y1 - y0};
}

// Boxes are treated as half-open ranges, so boxes that only touch along an edge do not count as
// overlapping. A box with zero width or height never overlaps anything.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// One font under test: the table to fill and the baked atlas image its boxes are checked against.
struct FontCase {
    FONT_TYPE type;
    const char* atlasFile;
};

class GlyphTableTest : public testing::TestWithParam<FontCase> {
protected:
    // Runs before each parameterised test, so every test gets a freshly filled table and the
    // matching atlas size.
    void SetUp() override {
        FillGlyphTable(GetParam().type, table);
        atlas = GlyphAtlasSize(GetParam().type);
    }
    // One descriptor per glyph, indexed as GlyphIndex maps characters. Entry 0 is the space.
    GlyphDescriptor table[glyphsAmount];
    NumXY<UINT> atlas;
};

TEST_P(GlyphTableTest, BoxesLieInTheAtlasWithoutOverlapAndSpanTheirPixelSize) {
    std::vector<Box> boxes;
    for (UINT i = 0; i < glyphsAmount; ++i) {
        SCOPED_TRACE(i);
        Box b = AtlasBox(table[i], atlas);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, static_cast<int>(atlas.x));
        EXPECT_LE(b.y + b.h, static_cast<int>(atlas.y));
        // The rounded texture height must equal the stored pixel height exactly, for every glyph
        // including the space.
        EXPECT_EQ(b.h, table[i].height);
        // Texture spans equal the pixel sizes; only the space samples a narrower sliver.
        if (i == 0) {
            // The space is a one-pixel-high sliver drawn one pixel to the left. Its texture box is
            // 3 pixels wide, whatever its advance width is.
            EXPECT_EQ(table[i].height, 1);
            EXPECT_EQ(table[i].xOffset, -1);
            EXPECT_EQ(b.w, 3);
        } else {
            EXPECT_EQ(b.w, table[i].width);
            EXPECT_GT(table[i].height, 0);
        }
        // Compares each new box with every earlier one, so any pair of overlapping glyphs is
        // reported once with both indices.
        for (UINT j = 0; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(b, boxes[j])) << "glyphs " << j << " and " << i;
        boxes.push_back(b);
    }
}

TEST_P(GlyphTableTest, TheBakedAtlasHasInkInEveryGlyphBoxAndNowhereElse) {
    int w = 0, h = 0, channels = 0;
    const std::string path = std::string("resources/stuff/") + GetParam().atlasFile;
    // Asking stbi_load for 4 channels always yields RGBA bytes, whatever the file stores, so alpha
    // is byte 3 of each 4-byte pixel.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    // ASSERT leaves the test here, so the pixel loops below never run on a null image.
    ASSERT_NE(pixels, nullptr) << path << " is missing: build the resources target first";
    EXPECT_EQ(w, static_cast<int>(atlas.x));
    EXPECT_EQ(h, static_cast<int>(atlas.y));
    auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * w + x) * 4 + 3]; };

    // Marks, per atlas pixel, which glyph box covers it; -1 means no box does.
    std::vector<int> owner(static_cast<size_t>(w) * h, -1);
    for (UINT i = 0; i < glyphsAmount; ++i) {
        Box b = AtlasBox(table[i], atlas);
        int ink = 0;
        // The loops also stop at the image edges, so a box that runs past the atlas does not index
        // outside the pixel buffer or the owner map.
        for (int y = b.y; y < b.y + b.h && y < h; ++y)
            for (int x = b.x; x < b.x + b.w && x < w; ++x) {
                owner[static_cast<size_t>(y) * w + x] = static_cast<int>(i);
                // Ink inside a box needs alpha above 128. Any nonzero alpha outside all boxes
                // counts as stray, so faint antialiasing that leaks out of a box fails the test.
                if (alpha(x, y) > 128) ++ink;
            }
        // The space must be blank, because any pixel it samples would be drawn between words.
        if (i == 0)
            EXPECT_EQ(ink, 0) << "the space sliver is blank";
        else
            EXPECT_GT(ink, 0) << "glyph " << i << " has no ink";
    }
    int stray = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alpha(x, y) > 0 && owner[static_cast<size_t>(y) * w + x] < 0) ++stray;
    EXPECT_EQ(stray, 0) << "ink outside every glyph box";
    stbi_image_free(pixels);
}

// Runs every parameterised test once per font. The name generator gives readable suffixes
// "Console" and "Slavic" instead of numeric indices.
INSTANTIATE_TEST_SUITE_P(Fonts, GlyphTableTest,
                         testing::Values(FontCase{FT_CONSOLE, "consoleFont.png"},
                                         FontCase{FT_SLAVIC, "slavicFont.png"}),
                         [](const testing::TestParamInfo<FontCase>& info) {
                             return info.param.type == FT_CONSOLE ? "Console" : "Slavic";
                         });

TEST(GlyphTables, LettersSitOnTheFontsLines) {
    GlyphDescriptor console[glyphsAmount], slavic[glyphsAmount];
    FillGlyphTable(FT_CONSOLE, console);
    FillGlyphTable(FT_SLAVIC, slavic);
    // Console capitals: 11 px from 6 px below the line top; lower case 8 px from 9.
    for (wchar_t c : std::wstring(L"AEHIKMNTXZ") + L"\x0410\x0415\x041D\x0422") {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(console[GlyphIndex(c)].height, 11);
        EXPECT_EQ(console[GlyphIndex(c)].yOffset, 6);
    }
    for (wchar_t c : std::wstring(L"acmnrsuvwxz")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(console[GlyphIndex(c)].height, 8);
        EXPECT_EQ(console[GlyphIndex(c)].yOffset, 9);
    }
    // Slavic Cyrillic capitals: 53 px from 35 px down; round letters may overshoot the top
    // and the baseline by a pixel. Д, Ц, Щ have descenders, Й a breve, Ф a taller stem.
    for (wchar_t c : std::wstring(L"\x0410\x0411\x0412\x0413\x0415\x0418\x041A\x041C\x041D\x041F\x0420\x0422\x0428\x042B")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(slavic[GlyphIndex(c)].height, 53);
        EXPECT_EQ(slavic[GlyphIndex(c)].yOffset, 35);
    }
    // Walks the 32 capital letters from U+0410 to U+042F and skips the five named above as
    // extending past the cap line or the baseline. The rest must sit within a pixel of the 35 px
    // top and the 88 px baseline.
    for (wchar_t c = 0x410; c <= 0x42F; ++c) {
        if (c == 0x414 || c == 0x426 || c == 0x429 || c == 0x419 || c == 0x424) continue;
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphDescriptor& g = slavic[GlyphIndex(c)];
        EXPECT_NEAR(g.yOffset, 35, 1);
        EXPECT_NEAR(g.yOffset + g.height, 35 + 53, 1);
    }
    // The space is a one-pixel sliver as wide as the word gap.
    EXPECT_EQ(slavic[0].width, 30);
    // The console space's width plus its negative offset must still leave at least 3 pixels of
    // gap.
    EXPECT_GE(console[0].width + console[0].xOffset, 3);
}

// Pins exact descriptor values for a few glyphs of each font, so any change to the tables or to
// the atlas layout shows up here.
TEST(GlyphTables, TellingRowsOfBothFonts) {
    GlyphDescriptor console[glyphsAmount], slavic[glyphsAmount];
    FillGlyphTable(FT_CONSOLE, console);
    FillGlyphTable(FT_SLAVIC, slavic);
    const struct {
        const GlyphDescriptor* table;
        UINT index;
        float uLeft, uRight, vTop, vBottom;
        int width, height, xOffset, yOffset;
    } rows[] = {
        {console, 33, 0.04688f, 0.08984f, 0.22656f, 0.3125f, 11, 11, 0, 6},
        {console, 65, 0.26563f, 0.29688f, 0.5f, 0.5625f, 8, 8, 0, 9},
        {console, 99, 0.14063f, 0.18359f, 0.22656f, 0.3125f, 11, 11, 0, 6},
        {slavic, 0, 0.07227f, 0.0752f, 0.20508f, 0.20703f, 30, 1, -1, 127},
        {slavic, 99, 0.0f, 0.03809f, 0.57422f, 0.67773f, 39, 53, 1, 35},
    };
    // Texture coordinates are compared within 1e-5, because the expected values are written to
    // five decimals.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.table == console ? "console " : "slavic ") << r.index);
        const GlyphDescriptor& g = r.table[r.index];
        EXPECT_NEAR(g.uLeft, r.uLeft, 1e-5);
        EXPECT_NEAR(g.uRight, r.uRight, 1e-5);
        EXPECT_NEAR(g.vTop, r.vTop, 1e-5);
        EXPECT_NEAR(g.vBottom, r.vBottom, 1e-5);
        EXPECT_EQ(g.width, r.width);
        EXPECT_EQ(g.height, r.height);
        EXPECT_EQ(g.xOffset, r.xOffset);
        EXPECT_EQ(g.yOffset, r.yOffset);
    }
}

} // namespace
