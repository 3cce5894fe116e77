/*
 * Renders a line of text with a TrueTypeFace into a picture cropped to its ink, scales glyph
 * styles, finds the largest scale at which a text fits a box, and composites rendered text into
 * another picture. FittedText chains FittingScale, ScaledStyle and RenderText. FittingScale
 * renders the text once per tried scale, and each RenderText call loads the face again.
 */
#include "tools/bake/Lettering.h"

#include <algorithm>
#include <cmath>

namespace uibake {

GlyphStyle ScaledStyle(const GlyphStyle& style, float scale) {
    GlyphStyle scaled = style;
    scaled.emPixels = style.emPixels * scale;
    scaled.shiftY = style.shiftY * scale;
    scaled.baseline = int(std::lround(float(style.baseline) * scale));
    // A style that has a rim keeps at least one pixel of it at any scale; a style without a rim
    // keeps none.
    scaled.rim = style.rim > 0 ? std::max(1, int(std::lround(float(style.rim) * scale))) : 0;
    scaled.tracking = int(std::lround(float(style.tracking) * scale));
    return scaled;
}

RgbaImage RenderText(const GlyphStyle& style, const std::wstring& text) {
    TrueTypeFace face;
    if (!face.Load(style.facePath)) return RgbaImage(0, 0);
    int width = 0, height = 0;
    // The whole line is measured before drawing: the width is the sum of each glyph's offset and
    // width, and the height is the lowest glyph bottom.
    for (wchar_t c : text) {
        GlyphCell cell = face.Measure(style, uint32_t(c));
        width += cell.xOffset + cell.width;
        height = std::max(height, cell.yOffset + cell.height);
    }
    // The margin leaves four pixels plus the rim around the measured cells.
    const int margin = 4 + style.rim;
    RgbaImage line(width + 2 * margin, height + 2 * margin);
    int pen = margin;
    for (wchar_t c : text) {
        GlyphCell cell = face.Measure(style, uint32_t(c));
        // Spaces only advance the pen.
        if (c != L' ')
            face.Render(style, uint32_t(c), pen + cell.xOffset, margin + cell.yOffset, cell.width, cell.height,
                        cell.yOffset, &line);
        pen += cell.xOffset + cell.width;
    }
    // Crop to the ink.
    int x0 = line.Width(), y0 = line.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < line.Height(); ++y)
        for (int x = 0; x < line.Width(); ++x)
            if (line.Get(x, y).a > 0.0f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // No pixel has any alpha, so the result is the same empty picture as for an unreadable font.
    if (x1 < 0) return RgbaImage(0, 0);
    RgbaImage ink(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < ink.Height(); ++y)
        for (int x = 0; x < ink.Width(); ++x) ink.Set(x, y, line.Get(x0 + x, y0 + y));
    return ink;
}

float FittingScale(const GlyphStyle& style, const std::wstring& text, int maxWidth, int maxHeight, float limit) {
    const RgbaImage full = RenderText(style, text);
    if (full.Width() == 0) return 0.0f;
    // The first guess comes from the unscaled ink. Fitting 200×50 into 100×40 gives min(1, 0.5,
    // 0.8) = 0.5. Each failed try shrinks the scale by 3%, giving up at 0.05.
    float scale = std::min({limit, float(maxWidth) / float(full.Width()), float(maxHeight) / float(full.Height())});
    // Rims and rounding do not scale exactly: shrink until it fits.
    for (; scale > 0.05f; scale *= 0.97f) {
        const RgbaImage fitted = RenderText(ScaledStyle(style, scale), text);
        if (fitted.Width() <= maxWidth && fitted.Height() <= maxHeight) return scale;
    }
    return 0.0f;
}

RgbaImage FittedText(const GlyphStyle& style, const std::wstring& text, int maxWidth, int maxHeight) {
    const float scale = FittingScale(style, text, maxWidth, maxHeight, 1.0f);
    return scale > 0.0f ? RenderText(ScaledStyle(style, scale), text) : RgbaImage(0, 0);
}

void PlaceText(RgbaImage* image, const RgbaImage& text, Point center, Rgba tint) {
    const int left = int(std::lround(center.x - float(text.Width()) * 0.5f));
    const int top = int(std::lround(center.y - float(text.Height()) * 0.5f));
    for (int y = 0; y < text.Height(); ++y)
        for (int x = 0; x < text.Width(); ++x) {
            Rgba c = text.Get(x, y);
            // The text's shading is multiplied by the tint, and its alpha is the blend weight.
            image->Blend(left + x, top + y, Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f}, c.a);
        }
}

} // namespace uibake
