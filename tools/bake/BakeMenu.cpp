// The main menu's pictures: the menu background (a fir forest at dusk with a calm middle
// where the buttons sit), the button face and the load screen (the same forest at night).
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"
#include "tools/bake/FontStyles.h"
#include "tools/bake/MenuArt.h"
#include "tools/bake/UiImage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using uibake::Rgba;
using uibake::RgbaImage;

const int pictureWidth = 800, pictureHeight = 600;

// Four ridges of firs, far to near, with mist between them.
void PaintForest(RgbaImage* image, float brightness, uint32_t seed) {
    auto shade = [brightness](float r, float g, float b) {
        return Rgba{r * brightness, g * brightness, b * brightness, 1.0f};
    };
    uibake::PaintFirRidge(image, {330.0f, 40.0f, 90.0f, 22.0f, shade(0.36f, 0.36f, 0.48f), seed + 1});
    uibake::PaintMist(image, 350.0f, 70.0f, shade(0.75f, 0.68f, 0.70f), seed + 2);
    uibake::PaintFirRidge(image, {410.0f, 60.0f, 130.0f, 30.0f, shade(0.20f, 0.22f, 0.30f), seed + 3});
    uibake::PaintMist(image, 430.0f, 60.0f, shade(0.55f, 0.52f, 0.58f), seed + 4);
    uibake::PaintFirRidge(image, {500.0f, 90.0f, 190.0f, 42.0f, shade(0.09f, 0.11f, 0.14f), seed + 5});
    uibake::PaintMist(image, 540.0f, 50.0f, shade(0.35f, 0.35f, 0.40f), seed + 6);
    uibake::PaintFirRidge(image, {585.0f, 150.0f, 330.0f, 95.0f, shade(0.025f, 0.03f, 0.035f), seed + 7});
}

// Writes `text` in the slavic face, centred on centerX, its line top at topY, tinted.
bool PaintTitle(RgbaImage* image, const std::wstring& text, int centerX, int topY, Rgba tint) {
    uibake::TrueTypeFace face;
    if (!face.Load(uibake::slavicStyle.facePath)) return false;
    int width = 0, height = 0;
    for (wchar_t c : text) {
        uibake::GlyphCell cell = face.Measure(uibake::slavicStyle, static_cast<uint32_t>(c));
        width += cell.xOffset + cell.width;
        height = std::max(height, cell.yOffset + cell.height);
    }
    RgbaImage line(width + 8, height + 8);
    int pen = 4;
    for (wchar_t c : text) {
        uibake::GlyphCell cell = face.Measure(uibake::slavicStyle, static_cast<uint32_t>(c));
        if (c != L' ')
            face.Render(uibake::slavicStyle, static_cast<uint32_t>(c), pen + cell.xOffset,
                        4 + cell.yOffset, cell.width, cell.height, cell.yOffset, &line);
        pen += cell.xOffset + cell.width;
    }
    int left = centerX - line.Width() / 2;
    for (int y = 0; y < line.Height(); ++y)
        for (int x = 0; x < line.Width(); ++x) {
            Rgba c = line.Get(x, y);
            image->Blend(left + x, topY + y, Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f}, c.a);
        }
    return true;
}

bool BakeMainMenu(const std::string& root) {
    RgbaImage image(pictureWidth, pictureHeight);
    const Rgba dusk[] = {{0.04f, 0.06f, 0.15f, 1}, {0.13f, 0.16f, 0.32f, 1},
                         {0.42f, 0.32f, 0.40f, 1}, {0.90f, 0.60f, 0.36f, 1},
                         {0.96f, 0.74f, 0.48f, 1}};
    uibake::PaintSky(&image, dusk, 5);
    uibake::PaintGlow(&image, 690.0f, 95.0f, 26.0f, Rgba{0.98f, 0.95f, 0.85f, 1.0f});
    PaintForest(&image, 1.0f, 11);
    uibake::PaintVignette(&image, 0.45f, 5);
    return WriteFileIfChanged(root + "/menu/main_menu.png", uibake::EncodePng(image));
}

bool BakeLoadScreen(const std::string& root) {
    RgbaImage image(pictureWidth, pictureHeight);
    const Rgba night[] = {{0.01f, 0.02f, 0.06f, 1}, {0.04f, 0.06f, 0.15f, 1},
                          {0.12f, 0.15f, 0.28f, 1}, {0.30f, 0.32f, 0.45f, 1}};
    uibake::PaintSky(&image, night, 4);
    uibake::PaintGlow(&image, 130.0f, 110.0f, 34.0f, Rgba{0.90f, 0.92f, 1.0f, 1.0f});
    PaintForest(&image, 0.55f, 23);
    uibake::PaintVignette(&image, 0.6f, 9);
    if (!PaintTitle(&image, L"ЗАГРУЗКА...", pictureWidth / 2, 470, Rgba{1.0f, 0.85f, 0.35f, 1.0f}))
        return false;
    return WriteFileIfChanged(root + "/menu/loadscreen.dds", uibake::EncodeDds32(image));
}

// A weathered plank with a bevelled edge. Drawn wide (512 × 64) and plain along its length, so
// that it reads the same stretched or squeezed to any button width; the caption covers almost
// its whole height, so the face carries no ornament that would run through the letters.
bool BakeButtonFace(const std::string& root) {
    const int w = 512, h = 64;
    RgbaImage image(w, h);
    const float corner = 7.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Rounded corners.
            float dx = std::max({corner - fx, fx - (w - corner), 0.0f});
            float dy = std::max({corner - fy, fy - (h - corner), 0.0f});
            float inside = std::clamp(corner + 0.5f - std::hypot(dx, dy), 0.0f, 1.0f);
            if (inside <= 0.0f) continue;
            float grain = uibake::FractalNoise(fx / 90.0f, fy / 2.5f, 4, 41);
            float knots = uibake::FractalNoise(fx / 25.0f, fy / 12.0f, 2, 43);
            float wood = 0.75f + 0.45f * grain - 0.15f * std::max(knots - 0.6f, 0.0f) * 4.0f;
            Rgba c{0.33f * wood, 0.22f * wood, 0.13f * wood, 0.96f};
            // Bevel: light along the top, dark along the bottom.
            float edge = std::min({fx, fy, w - fx, h - fy});
            if (edge < 3.0f) {
                float k = fy < h * 0.5f ? 1.35f : 0.55f;
                c = Rgba{c.r * k, c.g * k, c.b * k, c.a};
            }
            c.a *= inside;
            image.Set(x, y, c);
        }
    return WriteFileIfChanged(root + "/menu/b_background.png", uibake::EncodePng(image));
}

bool BakeMenu(const std::string& root) {
    return BakeMainMenu(root) && BakeLoadScreen(root) && BakeButtonFace(root);
}

} // namespace

VELL_BAKE_STEP("menu", BakeMenu);
