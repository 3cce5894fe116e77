/*
 * Loads a TrueType file with stb_truetype and turns its glyphs into atlas pixels. Measure sizes a
 * glyph's atlas cell at the style's scale. Render then scales the ink to fill that box, grows a
 * soft dark rim around it and shades the fill by the row's height on the text line. Load must
 * succeed first, because Measure and Render read the parsed font without checking.
 */
#include "tools/bake/GlyphRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace uibake {

// The parsed font is kept as raw bytes so the header needs no stb types; this views those bytes as
// the struct again.
static const stbtt_fontinfo* Info(const std::vector<uint8_t>& storage) {
    return reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}

bool TrueTypeFace::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vellbake: cannot open the font %s\n", path.c_str());
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb's font info keeps a pointer into data, so data must stay unchanged while info is in use.
    info.assign(sizeof(stbtt_fontinfo), 0);
    auto* fontInfo = reinterpret_cast<stbtt_fontinfo*>(info.data());
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    // On any failure both buffers are cleared, so HasGlyph answers false afterwards.
    if (data.size() < 12 || offset < 0 || !stbtt_InitFont(fontInfo, data.data(), offset)) {
        std::fprintf(stderr, "vellbake: %s is not a TrueType font\n", path.c_str());
        data.clear();
        info.clear();
        return false;
    }
    return true;
}

bool TrueTypeFace::HasGlyph(uint32_t codepoint) const {
    // Glyph index 0 is the font's missing-glyph shape, so it counts as absent.
    return !info.empty() && stbtt_FindGlyphIndex(Info(info), static_cast<int>(codepoint)) != 0;
}

GlyphCell TrueTypeFace::Measure(const GlyphStyle& style, uint32_t codepoint) const {
    const stbtt_fontinfo* font = Info(info);
    float sy = stbtt_ScaleForMappingEmToPixels(font, style.emPixels);
    float sx = sy * style.xScale;
    int x0, y0, x1, y1, advance, bearing;
    stbtt_GetCodepointBitmapBoxSubpixel(font, static_cast<int>(codepoint), sx, sy, 0.0f,
                                        style.shiftY, &x0, &y0, &x1, &y1);
    stbtt_GetCodepointHMetrics(font, static_cast<int>(codepoint), &advance, &bearing);
    GlyphCell cell;
    int left = x0 - style.rim;
    // The cell reaches at least to the pen's advance, so narrow ink keeps its spacing. Example: x0
    // 2, x1 10, rim 2 and an advance of 11 pixels give left 0, right max(12, 11) = 12 and width
    // 12.
    int right = std::max(x1 + style.rim, static_cast<int>(std::lround(advance * sx)));
    cell.xOffset = left + style.tracking;
    // y0 is negative above the baseline, so baseline 86, y0 -50 and rim 2 start the cell 34 rows
    // below the line top.
    cell.yOffset = style.baseline + y0 - style.rim;
    cell.width = right - left;
    cell.height = y1 - y0 + 2 * style.rim;
    return cell;
}

// Coverage of the glyph's ink scaled into a w × h area (0..1 per pixel).
static std::vector<float> InkCoverage(const stbtt_fontinfo* font, const GlyphStyle& style,
                                      uint32_t codepoint, int w, int h) {
    std::vector<float> coverage(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0.0f);
    if (w <= 0 || h <= 0) return coverage;
    float sy = stbtt_ScaleForMappingEmToPixels(font, style.emPixels);
    float sx = sy * style.xScale;
    int cp = static_cast<int>(codepoint);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(font, cp, sx, sy, 0.0f, style.shiftY, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return coverage;
    // Fit the ink to the area: rows exactly, columns only when the ink is too wide.
    sy *= static_cast<float>(h) / static_cast<float>(y1 - y0);
    // Only the height is fitted to the box, so a taller box stretches letters vertically. Example:
    // ink 30 wide for a w of 20 multiplies sx by 2/3.
    if (x1 - x0 > w) sx *= static_cast<float>(w) / static_cast<float>(x1 - x0);
    // Measured again because the new scales move the rounded box. It can still differ from w or h
    // by a pixel, which the copy below crops or leaves empty.
    stbtt_GetCodepointBitmapBoxSubpixel(font, cp, sx, sy, 0.0f, style.shiftY, &x0, &y0, &x1, &y1);
    int bw = x1 - x0, bh = y1 - y0;
    if (bw <= 0 || bh <= 0) return coverage;
    std::vector<uint8_t> bitmap(static_cast<size_t>(bw) * bh, 0);
    stbtt_MakeCodepointBitmapSubpixel(font, bitmap.data(), bw, bh, bw, sx, sy, 0.0f,
                                      style.shiftY, cp);
    for (int y = 0; y < std::min(h, bh); ++y)
        for (int x = 0; x < std::min(w, bw); ++x)
            coverage[static_cast<size_t>(y) * w + x] = bitmap[static_cast<size_t>(y) * bw + x] / 255.0f;
    return coverage;
}

void TrueTypeFace::Render(const GlyphStyle& style, uint32_t codepoint, int x, int y, int w,
                          int h, int yOffset, RgbaImage* atlas) const {
    const int rim = style.rim;
    const int iw = w - 2 * rim, ih = h - 2 * rim;
    std::vector<float> ink = InkCoverage(Info(info), style, codepoint, iw, ih);
    auto inkAt = [&](int px, int py) {
        px -= rim;
        py -= rim;
        if (px < 0 || py < 0 || px >= iw || py >= ih) return 0.0f;
        return ink[static_cast<size_t>(py) * iw + px];
    };
    for (int py = 0; py < h; ++py) {
        // The shade follows the line, not the box, so that all letters share one gradient.
        float t = std::clamp(static_cast<float>(yOffset + py) / static_cast<float>(style.baseline), 0.0f, 1.0f);
        float shade = style.shadeTop + (style.shadeBottom - style.shadeTop) * t;
        for (int px = 0; px < w; ++px) {
            float fill = inkAt(px, py);
            // The rim: the ink spread by `rim` pixels with a soft edge.
            float edge = fill;
            for (int dy = -rim; dy <= rim; ++dy)
                for (int dx = -rim; dx <= rim; ++dx) {
                    float reach = static_cast<float>(rim) + 0.5f -
                                  std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Neighbours are weighted by distance. With rim 2, offset (2, 0) has reach 0.5
                    // and half weight, (1, 1) has full weight, and (2, 2) is skipped.
                    if (reach > 0.0f) edge = std::max(edge, inkAt(px + dx, py + dy) * std::min(reach, 1.0f));
                }
            float alpha = fill + edge * (1.0f - fill);
            if (alpha <= 0.0f) continue;
            // Outside the ink fill is 0, so the rim comes out black; fully inside, alpha is 1 and
            // brightness equals the shade. At fill 0.5 and edge 1, alpha is 1 and brightness is
            // half the shade.
            float brightness = fill * shade / alpha;
            atlas->Set(x + px, y + py, Rgba{brightness, brightness, brightness, alpha});
        }
    }
}

} // namespace uibake
