// The head-up display's two atlases, painted where the HUD's own tables address them: the
// panels at their rectangles with glass windows where the liquids lie behind them, the
// liquids at their texture rectangles, the health gauge as a column whose surface moves
// through the window as the level changes.
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"
#include "tools/bake/HudArt.h"
#include "ui/HealthGauge.h"
#include "ui/HudTables.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace uibake;

// A table's corners in its atlas's pixels.
std::vector<Point> AtlasCorners(const HudLiquid& liquid, NumXY<UINT> atlas) {
    std::vector<Point> corners;
    for (UINT i = 0; i < liquid.verticesAmount; ++i)
        corners.push_back(Point{liquid.table[i].tex.x * float(atlas.x), liquid.table[i].tex.y * float(atlas.y)});
    return corners;
}

// Where a liquid's corners lie in the picture of a panel over it (both share an anchor):
// the panel's rectangle maps its table coordinates onto its atlas rectangle.
std::vector<Point> CornersOnPanel(const HudLiquid& liquid, const HudLiquid& panel, NumXY<UINT> atlas) {
    const VertexPos3Tex2& first = panel.table[0];
    const VertexPos3Tex2& last = panel.table[panel.verticesAmount - 1];
    const float sx = (last.tex.x - first.tex.x) * float(atlas.x) / (last.pos.x - first.pos.x);
    const float sy = (last.tex.y - first.tex.y) * float(atlas.y) / (last.pos.y - first.pos.y);
    std::vector<Point> corners;
    for (UINT i = 0; i < liquid.verticesAmount; ++i) {
        const float x = liquid.position.x + liquid.table[i].pos.x - panel.position.x;
        const float y = liquid.position.y + liquid.table[i].pos.y - panel.position.y;
        corners.push_back(Point{first.tex.x * float(atlas.x) + (x - first.pos.x) * sx,
                                first.tex.y * float(atlas.y) + (y - first.pos.y) * sy});
    }
    return corners;
}

// The outline of a triangle strip: down the even corners, back up the odd ones.
std::vector<Point> StripOutline(const std::vector<Point>& corners) {
    std::vector<Point> outline;
    for (size_t i = 0; i < corners.size(); i += 2) outline.push_back(corners[i]);
    for (size_t i = corners.size() - 1 - corners.size() % 2; i < corners.size(); i -= 2) outline.push_back(corners[i]);
    return outline;
}

PixelBox BoxOf(const std::vector<Point>& points, int margin) {
    PixelBox box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (Point p : points) {
        box.x0 = std::min(box.x0, int(std::floor(p.x)) - margin);
        box.y0 = std::min(box.y0, int(std::floor(p.y)) - margin);
        box.x1 = std::max(box.x1, int(std::ceil(p.x)) + margin);
        box.y1 = std::max(box.y1, int(std::ceil(p.y)) + margin);
    }
    return box;
}

Point Center(PixelBox box) { return Point{float(box.x0 + box.x1) * 0.5f, float(box.y0 + box.y1) * 0.5f}; }

float PanelHeight(const HudLiquid& panel) { return panel.table[panel.verticesAmount - 1].pos.y - panel.table[0].pos.y; }

// The gauge picture: empty glass above the surface row, liquid below it. At level 0 the
// window's lowest point reaches the surface row, so nothing red shows; one level lower in
// the picture, the window's top edge sinks below the panel's shoulder by as much as the
// window slides.
struct Gauge {
    float surface; // atlas row of the surface
    float slide;   // rows the window moves from level 0 to level 1
};

Gauge GaugeOf(MENU_SIZE size, NumXY<UINT> atlas) {
    VertexPos3Tex2 empty[6], full[6];
    HealthGaugeVertices(size, 0.0f, empty);
    HealthGaugeVertices(size, 1.0f, full);
    Gauge gauge{0.0f, (full[0].tex.y - empty[0].tex.y) * float(atlas.y)};
    for (const VertexPos3Tex2& v : empty) gauge.surface = std::max(gauge.surface, v.tex.y * float(atlas.y));
    return gauge;
}

bool BakeAtlas(const std::string& path, MENU_SIZE size) {
    const HudLiquid* layout = HudLayout(size);
    const NumXY<UINT> atlas = HudAtlasSize(size);
    const float f = PanelHeight(layout[HL_POTS]) / PanelHeight(HudLayout(MS_MEDIUM)[HL_POTS]);
    RgbaImage image(int(atlas.x), int(atlas.y));

    // The pots panel with a window for each liquid and a rosette on its free end.
    const PixelBox pots = BoxOf(AtlasCorners(layout[HL_POTS], atlas), 0);
    PaintBoard(&image, pots, f, 31);
    const Gauge gauge = GaugeOf(size, atlas);
    float freeFrom = float(pots.x0);
    std::vector<GlassWindow> windows;
    for (HUD_LIQUID liquid : {HL_RED, HL_YELLOW, HL_GREEN}) {
        GlassWindow window{StripOutline(CornersOnPanel(layout[liquid], layout[HL_POTS], atlas)), -1.0f, liquid != HL_GREEN};
        const PixelBox box = BoxOf(window.outline, 0);
        if (liquid == HL_RED) window.openTop = float(box.y1) - gauge.slide;
        freeFrom = std::max(freeFrom, float(box.x1));
        windows.push_back(window);
    }
    for (const GlassWindow& window : windows) PaintGlassFrame(&image, window, f);
    for (const GlassWindow& window : windows) OpenGlassWindow(&image, window, f);
    const float rosetteRadius = std::min(float(pots.x1) - freeFrom - 24.0f * f, float(pots.y1 - pots.y0) - 40.0f * f) * 0.5f;
    PaintRosette(&image, Point{(freeFrom + float(pots.x1)) * 0.5f, Center(pots).y}, rosetteRadius, f);

    // The liquids behind the windows. The gauge column reaches a slide beyond the window
    // of level 1 upwards and on to the inventory panel's picture downwards, for levels
    // below 0 and above 1.
    const PixelBox inventory = BoxOf(AtlasCorners(layout[HL_INVPANEL], atlas), 0);
    const PixelBox red = BoxOf(AtlasCorners(layout[HL_RED], atlas), 2);
    const int reach = int(std::ceil(gauge.slide));
    PaintLiquid(&image, PixelBox{red.x0, red.y0 - 2 * reach, red.x1, std::min(red.y1 + reach, inventory.y0 - 2)}, gauge.surface,
                Rgba{0.86f, 0.10f, 0.07f, 1.0f}, Rgba{0.42f, 0.02f, 0.03f, 1.0f}, f, 41);
    const PixelBox yellow = BoxOf(AtlasCorners(layout[HL_YELLOW], atlas), 2);
    PaintLiquid(&image, yellow, float(yellow.y0) + 9.0f * f, Rgba{1.0f, 0.84f, 0.22f, 1.0f},
                Rgba{0.78f, 0.48f, 0.05f, 1.0f}, f, 43);
    const PixelBox green = BoxOf(AtlasCorners(layout[HL_GREEN], atlas), 2);
    PaintLiquid(&image, green, float(green.y0) + 3.0f, Rgba{0.50f, 0.88f, 0.30f, 1.0f}, Rgba{0.10f, 0.42f, 0.10f, 1.0f},
                f * 0.3f, 47);

    // The inventory panel: pouches, and a socket where the day circle shows through. The
    // circle's disc stays inside the panel's top edge.
    PaintBoard(&image, inventory, f, 53);
    const PixelBox socketBox = BoxOf(CornersOnPanel(layout[HL_DAYCIRCLE], layout[HL_INVPANEL], atlas), 0);
    const Point socket = Center(socketBox);
    const float disc = std::min(std::min(socketBox.x1 - socketBox.x0, socketBox.y1 - socketBox.y0) * 0.5f - 1.0f,
                                socket.y - float(inventory.y0));
    PaintSocket(&image, socket, disc - 8.0f * f, disc, f);
    const float inventoryHeight = float(inventory.y1 - inventory.y0);
    PaintPouches(&image, float(inventory.x0) + 14.0f * f, socket.x - disc - 10.0f * f, Center(inventory).y,
                 inventoryHeight * 0.58f, f);
    PaintDayCircle(&image, Center(BoxOf(AtlasCorners(layout[HL_DAYCIRCLE], atlas), 0)), disc - 0.5f, f);

    return WriteFileIfChanged(path, EncodeDds32(image));
}

bool BakeHud(const std::string& root) {
    return BakeAtlas(root + "/HUD/HUD_medium.dds", MS_MEDIUM) && BakeAtlas(root + "/HUD/HUD_low.dds", MS_SMALL);
}

} // namespace

VELL_BAKE_STEP("hud", BakeHud);
