// The two bitmap fonts' glyph tables: which glyph a character shows, and where each glyph
// sits in its atlas and on the pen line. The baker draws the atlases from these same tables.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"

#include <cstdint>

enum FONT_TYPE : int32_t {
    FT_SLAVIC = 0,
    FT_CONSOLE = 1,
};

struct GlyphDescriptor {
    float uLeft;
    float uRight;
    float vTop;
    float vBottom;
    uint8_t width;  // on screen, pixels
    uint8_t height; // on screen, pixels
    int8_t xOffset; // from the pen
    int8_t yOffset; // of the glyph's top from the line top
};
static_assert(sizeof(GlyphDescriptor) == 20, "a glyph descriptor is 20 bytes");

// Glyphs in each table: printable ASCII, four extra glyphs, the 64 basic Cyrillic letters.
const UINT glyphsAmount = 163;
// Glyph shown for characters the fonts lack.
const UINT tildeGlyph = 94;
// The character that starts a new line; it has no glyph.
const wchar_t lineBreak = 10;

// Index of the glyph that shows `code` (any character but the line break).
UINT GlyphIndex(wchar_t code);

// The character glyph `index` was drawn from. Glyphs 95 to 98 are extra symbols that no
// character maps to.
uint32_t GlyphCharacter(UINT index);

// Atlas size in pixels: 256 × 128 for the console font, 1024 × 512 for the slavic one.
NumXY<UINT> GlyphAtlasSize(FONT_TYPE type);

// Fills `table` (glyphsAmount entries) with the built-in descriptors of the font.
void FillGlyphTable(FONT_TYPE type, GlyphDescriptor* table);
