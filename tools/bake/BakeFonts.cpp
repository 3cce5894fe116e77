// The two font atlases, drawn glyph by glyph into the boxes of the game's own glyph tables,
// so that atlas and table cannot disagree.
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"
#include "tools/bake/FontStyles.h"
#include "tools/bake/UiImage.h"
#include "ui/GlyphTable.h"

#include <cmath>
#include <cstdio>

namespace {

bool BakeAtlas(const std::string& path, FONT_TYPE type, const uibake::GlyphStyle& style,
               uibake::Rgba background) {
    uibake::TrueTypeFace face;
    if (!face.Load(style.facePath)) return false;
    const NumXY<UINT> size = GlyphAtlasSize(type);
    uibake::RgbaImage atlas(static_cast<int>(size.x), static_cast<int>(size.y));
    for (int y = 0; y < atlas.Height(); ++y)
        for (int x = 0; x < atlas.Width(); ++x) atlas.Set(x, y, background);

    GlyphDescriptor table[glyphsAmount];
    FillGlyphTable(type, table);
    // Glyph 0, the space, stays a blank sliver.
    for (UINT i = 1; i < glyphsAmount; ++i) {
        const GlyphDescriptor& g = table[i];
        int x = static_cast<int>(std::lround(g.uLeft * size.x));
        int y = static_cast<int>(std::lround(g.vTop * size.y));
        if (x < 0 || y < 0 || x + g.width > atlas.Width() || y + g.height > atlas.Height()) {
            std::fprintf(stderr, "vellbake: glyph %u of %s lies outside the atlas\n", i, path.c_str());
            return false;
        }
        uint32_t character = GlyphCharacter(i);
        if (!face.HasGlyph(character)) {
            std::fprintf(stderr, "vellbake: %s has no glyph for U+%04X\n", style.facePath, character);
            return false;
        }
        face.Render(style, character, x, y, g.width, g.height, g.yOffset, &atlas);
    }
    return WriteFileIfChanged(path, uibake::EncodePng(atlas));
}

bool BakeFonts(const std::string& root) {
    // White glyphs tinted by the text colour; the slavic font's rim stays dark.
    return BakeAtlas(root + "/stuff/consoleFont.png", FT_CONSOLE, uibake::consoleStyle,
                     uibake::Rgba{1.0f, 1.0f, 1.0f, 0.0f}) &&
           BakeAtlas(root + "/stuff/slavicFont.png", FT_SLAVIC, uibake::slavicStyle,
                     uibake::Rgba{0.0f, 0.0f, 0.0f, 0.0f});
}

} // namespace

VELL_BAKE_STEP("fonts", BakeFonts);
