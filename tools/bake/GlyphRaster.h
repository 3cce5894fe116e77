// Renders glyphs of a TrueType face into boxes of a font atlas: the face's outline scaled to
// the box, an optional dark rim and a top-to-bottom shade for the decorative style.
#pragma once
#include "tools/bake/UiImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uibake {

// How one atlas draws its glyphs.
struct GlyphStyle {
    const char* facePath; // TrueType file
    float emPixels;       // em size in pixels (vertical scale)
    float xScale;         // horizontal squeeze relative to the vertical scale
    float shiftY;         // sub-pixel vertical shift of the outline before rasterising
    int baseline;         // rows from the line top down to the baseline
    int rim;              // width in pixels of the dark rim around each glyph (0: none)
    int tracking;         // extra pixels of advance per glyph, put before the glyph
    float shadeTop;       // brightness of the glyph fill at the line top
    float shadeBottom;    // ... and at the baseline
};

// Where a glyph sits relative to the pen and the line top, in pixels, rim included.
struct GlyphCell {
    int xOffset;
    int yOffset;
    int width;
    int height;
};

class TrueTypeFace {
public:
    // Reads the font file; false (with a message on standard error) when it is missing or
    // not a TrueType font.
    bool Load(const std::string& path);
    bool HasGlyph(uint32_t codepoint) const;
    // The natural cell of a glyph in `style`: ink rows top to bottom, columns from the
    // left ink edge to the advance.
    GlyphCell Measure(const GlyphStyle& style, uint32_t codepoint) const;
    // Draws the glyph so that its ink (with rim) fills the rows of the box at (x, y) of
    // size (w, h) and starts at its left column; a glyph wider than the box is squeezed.
    // yOffset is the box's top below the line top, which places the shade.
    void Render(const GlyphStyle& style, uint32_t codepoint, int x, int y, int w, int h,
                int yOffset, RgbaImage* atlas) const;

private:
    std::vector<uint8_t> data;
    std::vector<uint8_t> info; // stbtt_fontinfo storage
};

} // namespace uibake
