// Captions painted into the screen art in the game's own glyph styles (the slavic style of
// the main menu), at any size.
#pragma once
#include "tools/bake/GlyphRaster.h"
#include "tools/bake/Shapes.h"

#include <string>

namespace uibake {

// The style scaled by `scale`: em size, baseline, rim and tracking.
GlyphStyle ScaledStyle(const GlyphStyle& style, float scale);

// One line of text rendered in white shading with the style's rim, cropped to its ink. A
// 0 × 0 picture when the font cannot be read (the reason is printed).
RgbaImage RenderText(const GlyphStyle& style, const std::wstring& text);

// The largest scale of the style, at most `limit`, at which the text's ink fits
// maxWidth × maxHeight; 0 when it fits at no size or the font cannot be read.
float FittingScale(const GlyphStyle& style, const std::wstring& text, int maxWidth, int maxHeight, float limit);

// The text in the style scaled to fit maxWidth × maxHeight (never above the style's own
// size).
RgbaImage FittedText(const GlyphStyle& style, const std::wstring& text, int maxWidth, int maxHeight);

// Composites a rendered line centred on `center`, its shading multiplied by `tint`.
void PlaceText(RgbaImage* image, const RgbaImage& text, Point center, Rgba tint);

} // namespace uibake
