/*
 * Paints page backgrounds and the pieces laid on them: sheet and frame, tabs, headings, slots,
 * inlays, a craft button, arrows, a figure, a map frame, a compass, skill links and item
 * medallions. Each piece is a Shape, treated as a signed distance that is negative inside, handed
 * with a paint to FillShape or FillOutlined and limited to a pixel box. Later fills cover earlier
 * ones, so the order of calls decides what shows. The factor f scales sizes given in pixels.
 */
#include "tools/bake/PageArt.h"

#include "tools/bake/FontStyles.h"
#include "tools/bake/IconArt.h"
#include "tools/bake/Lettering.h"
#include "tools/bake/MenuArt.h"
#include "tools/bake/UiMaterials.h"

#include <algorithm>
#include <cmath>

namespace uibake {

namespace {

// Rounds outward so the box covers the rectangle plus margin: x0 = 10.3 with margin 2 starts at
// pixel 8.
PixelBox Around(PageRect r, float margin) {
    return PixelBox{int(std::floor(r.x0 - margin)), int(std::floor(r.y0 - margin)), int(std::ceil(r.x1 + margin)),
                    int(std::ceil(r.y1 + margin))};
}

Shape RoundedBox(PageRect r, float radius) {
    // The rectangle is captured by value, so the returned shape does not depend on the caller's
    // variable.
    return [=](Point p) { return BoxDistance(p, Point{r.x0, r.y0}, Point{r.x1, r.y1}, radius); };
}

const Rgba inkLine = {0.28f, 0.16f, 0.07f, 0.85f};

} // namespace

void PaintSheet(RgbaImage* image, float sheetTop, float f) {
    const float w = float(image->Width()), h = float(image->Height());
    const PixelBox all{0, 0, image->Width(), image->Height()};
    Shape frame = RoundedBox(PageRect{0.5f, 0.5f, w - 0.5f, h - 0.5f}, 18.0f * f);
    FillShape(image, all, frame, Bevelled(frame, [](Point p) { return Wood(p, 71, 0.62f); }, 6.0f * f, 0.5f));
    const float margin = 14.0f * f;
    // The sheet starts at sheetTop and keeps `margin` from the other three edges, leaving the
    // wooden frame showing around it.
    Shape sheet = RoundedBox(PageRect{margin, sheetTop, w - margin, h - margin}, 4.0f * f);
    FillShape(image, all, sheet, [&](Point p) {
        // The parchment browns towards its edges.
        const float edge = std::clamp(-sheet(p) / (36.0f * f), 0.0f, 1.0f);
        return Shade(Parchment(p, 73), 0.72f + 0.28f * std::sqrt(edge));
    });
    // |distance| − 1.2 f is a band 2.4 f wide centred on the sheet's edge, drawn last as its dark
    // rim.
    FillShape(image, all, [&](Point p) { return std::fabs(sheet(p)) - 1.2f * f; }, Solid(Rgba{0.12f, 0.07f, 0.03f, 0.9f}));
}

bool PaintTab(RgbaImage* image, PageRect tab, const std::wstring& caption, bool active, float scale, float f) {
    // Rounded at the top, square at the bottom where the tab meets the sheet.
    const float radius = 12.0f * f;
    Shape shape = [=](Point p) {
        // The rounded box reaches `radius` below tab.y1 so its lower rounding falls outside, and
        // the max with p.y − tab.y1 cuts it at y1, leaving square bottom corners.
        return std::max(BoxDistance(p, Point{tab.x0 + 1.0f, tab.y0 + 1.0f}, Point{tab.x1 - 1.0f, tab.y1 + radius}, radius),
                        p.y - tab.y1);
    };
    const float shade = active ? 1.15f : 0.55f;
    FillOutlined(image, Around(tab, 2.0f), shape,
                 Bevelled(shape, [shade](Point p) { return Wood(p, 79, shade); }, 4.0f * f, 0.45f),
                 Rgba{0.08f, 0.05f, 0.03f, 1.0f}, 1.3f * f);
    const RgbaImage text = RenderText(ScaledStyle(slavicStyle, scale), caption);
    // Returns false when the caption renders to nothing; the tab itself is already painted by
    // then.
    if (text.Width() == 0) return false;
    const Rgba tint = active ? Colors::caption : Rgba{0.56f, 0.5f, 0.4f, 1.0f};
    PlaceText(image, text, Point{(tab.x0 + tab.x1) * 0.5f, (tab.y0 + tab.y1) * 0.5f + 2.0f * f}, tint);
    return true;
}

bool PaintHeading(RgbaImage* image, const std::wstring& text, Point center, float scale, float maxWidth) {
    // Nothing is drawn when no positive scale fits the text within maxWidth and the image's
    // height.
    const float fitting = FittingScale(slavicStyle, text, int(maxWidth), image->Height(), scale);
    if (fitting <= 0.0f) return false;
    const RgbaImage line = RenderText(ScaledStyle(slavicStyle, fitting), text);
    PlaceText(image, line, center, Rgba{0.42f, 0.25f, 0.1f, 1.0f});
    return true;
}

void PaintSlot(RgbaImage* image, Point corner, float side, bool gold, float f) {
    const float border = 5.0f * f;
    // `corner` and `side` give the opening; the slot reaches `border` beyond it on every side.
    const PageRect outer{corner.x - border, corner.y - border, corner.x + side + border, corner.y + side + border};
    Shape slot = RoundedBox(outer, 6.0f * f);
    // The slot grown by 2 f is filled first; painting the slot over it leaves a 2 f gold or bronze
    // edge. Its bevel amount has the opposite sign to the frame's and tab's.
    FillShape(image, Around(outer, 3.0f * f), [&](Point p) { return slot(p) - 2.0f * f; },
              Solid(gold ? Colors::gold : Colors::bronze));
    FillShape(image, Around(outer, 1.0f), slot, Bevelled(slot, [](Point p) {
                  const float n = FractalNoise(p.x / 14.0f, p.y / 14.0f, 2, 83);
                  return Rgba{0.20f + 0.04f * n, 0.14f + 0.03f * n, 0.09f + 0.02f * n, 1.0f};
              }, 5.0f * f, -0.7f));
}

void PaintInlay(RgbaImage* image, PageRect rect, float f) {
    Shape inlay = RoundedBox(rect, 10.0f * f);
    FillOutlined(image, Around(rect, 3.0f * f), inlay,
                 Bevelled(inlay, [](Point p) { return Wood(p, 89, 0.55f); }, 6.0f * f, -0.5f),
                 Rgba{0.1f, 0.06f, 0.03f, 1.0f}, 1.5f * f);
}

void PaintCraftButton(RgbaImage* image, PageRect rect, float f) {
    Shape plate = RoundedBox(PageRect{rect.x0 + 1.0f, rect.y0 + 1.0f, rect.x1 - 1.0f, rect.y1 - 1.0f}, 12.0f * f);
    FillShape(image, Around(rect, 2.0f), plate, Solid(Colors::gold));
    // The plate shrunk by 3 f, so a 3 f gold rim shows around the face.
    Shape face = [&](Point p) { return plate(p) + 3.0f * f; };
    FillShape(image, Around(rect, 2.0f), face, Bevelled(face, [](Point p) { return Wood(p, 97, 1.0f); }, 6.0f * f, 0.5f));
    // A hammer, upright and turned: wooden handle, iron head.
    const float side = std::min(rect.x1 - rect.x0, rect.y1 - rect.y0) * 0.78f;
    IconCanvas hammer(image, Point{(rect.x0 + rect.x1 - side) * 0.5f, (rect.y0 + rect.y1 - side) * 0.5f}, side);
    const Point center{0.5f, 0.5f};
    const float c = std::cos(-0.6f), s = std::sin(-0.6f);
    // Each sample point is rotated by −0.6 radians about the canvas centre before the shape test,
    // which turns the drawn hammer the other way; the handle is filled first so the head covers
    // its top.
    auto turn = [=](Point p) {
        const Point d = p - center;
        return center + Point{d.x * c - d.y * s, d.x * s + d.y * c};
    };
    hammer.Fill([=](Point p) { return SegmentDistance(turn(p), Point{0.5f, 0.3f}, Point{0.5f, 0.92f}, 0.05f); },
                Solid(Rgba{0.72f, 0.52f, 0.30f, 1.0f}));
    hammer.Fill([=](Point p) { return BoxDistance(turn(p), Point{0.24f, 0.1f}, Point{0.76f, 0.32f}, 0.04f); },
                Solid(Rgba{0.55f, 0.56f, 0.6f, 1.0f}));
}

void PaintArrow(RgbaImage* image, Point from, Point to, float f) {
    const Point d = to - from;
    const float length = std::hypot(d.x, d.y);
    // u is the unit direction and n its perpendicular; from and to must differ, since u divides by
    // the length.
    const Point u = d * (1.0f / length), n{-u.y, u.x};
    const float head = 12.0f * f;
    // The head is a triangle with its tip at `to`, reaching back `head` and 0.6 · head to each
    // side.
    const std::vector<Point> tip = {to, to - u * head + n * (head * 0.6f), to - u * head - n * (head * 0.6f)};
    const PixelBox box = Around(PageRect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                                          std::max(from.y, to.y)},
                                head);
    FillShape(image, box,
              [&](Point p) { return std::min(SegmentDistance(p, from, to - u * head * 0.8f, 2.2f * f), PolygonDistance(p, tip)); },
              Solid(inkLine));
}

void PaintPlus(RgbaImage* image, Point center, float f) {
    const float arm = 11.0f * f;
    FillShape(image, Around(PageRect{center.x, center.y, center.x, center.y}, arm + 3.0f),
              [&](Point p) {
                  // Two bars of half-length `arm` crossing at the centre; the min of their
                  // distances is their union.
                  return std::min(SegmentDistance(p, center - Point{arm, 0}, center + Point{arm, 0}, 2.8f * f),
                                  SegmentDistance(p, center - Point{0, arm}, center + Point{0, arm}, 2.8f * f));
              },
              Solid(inkLine));
}

void PaintHeroFigure(RgbaImage* image, Point hand, float f) {
    // A standing man seen from the front in a belted tunic; his right hand (on the left of
    // the picture) reaches out to the hand slot. All offsets from the hand.
    auto at = [&](float x, float y) { return hand + Point{x * f, y * f}; };
    const Point shoulderR = at(88, -78), shoulderL = at(158, -78), elbowR = at(40, -34), elbowL = at(180, -4);
    const std::vector<Point> tunic = {at(94, -88), at(152, -88), at(160, -40), at(152, 20), at(168, 72),
                                      at(78, 72),  at(94, 20),   at(86, -40)};
    // The min of all part distances is their union, so the body is one shape and gets one outline.
    Shape body = [=](Point p) {
        float d = CircleDistance(p, at(123, -134), 27.0f * f);                               // head
        d = std::min(d, SegmentDistance(p, at(123, -110), at(123, -86), 10.0f * f));          // neck
        d = std::min(d, PolygonDistance(p, tunic));                                           // tunic
        d = std::min(d, SegmentDistance(p, shoulderR, shoulderL, 14.0f * f));                 // shoulders
        d = std::min(d, TaperDistance(p, shoulderR, elbowR, 13.0f * f, 11.0f * f));           // right arm
        d = std::min(d, TaperDistance(p, elbowR, at(0, 0), 11.0f * f, 9.0f * f));
        d = std::min(d, TaperDistance(p, shoulderL, elbowL, 13.0f * f, 11.0f * f));           // left arm
        d = std::min(d, TaperDistance(p, elbowL, at(186, 62), 11.0f * f, 9.0f * f));
        d = std::min(d, TaperDistance(p, at(106, 66), at(100, 170), 14.0f * f, 11.0f * f));   // legs
        d = std::min(d, TaperDistance(p, at(140, 66), at(146, 170), 14.0f * f, 11.0f * f));
        d = std::min(d, EllipseDistance(p, at(92, 176), Point{18.0f * f, 8.0f * f}));         // feet
        d = std::min(d, EllipseDistance(p, at(154, 176), Point{18.0f * f, 8.0f * f}));
        return d;
    };
    const PixelBox box{int(hand.x - 40.0f * f), int(hand.y - 190.0f * f), int(hand.x + 240.0f * f), int(hand.y + 200.0f * f)};
    // A faint fill with alpha 0.22, then an ink band 3.2 f wide along the outline.
    FillShape(image, box, body, Solid(Rgba{0.40f, 0.26f, 0.12f, 0.22f}));
    FillShape(image, box, [&](Point p) { return std::fabs(body(p)) - 1.6f * f; }, Solid(inkLine));
    // The belt.
    FillShape(image, box, [&](Point p) { return std::max(std::fabs(p.y - at(0, 14).y) - 3.5f * f, PolygonDistance(p, tunic)); },
              Solid(inkLine));
}

void PaintMapWindow(RgbaImage* image, PageRect window, float f) {
    const float border = 16.0f * f;
    const PageRect outer{window.x0 - border, window.y0 - border, window.x1 + border, window.y1 + border};
    Shape frame = RoundedBox(outer, 8.0f * f);
    FillOutlined(image, Around(outer, 3.0f * f), frame, Bevelled(frame, [](Point p) { return Wood(p, 101, 0.9f); }, 6.0f * f, 0.5f),
                 Rgba{0.08f, 0.05f, 0.03f, 1.0f}, 1.5f * f);
    // The gold fill is the window grown by 3 f; the near-black fill of exactly the window, painted
    // next, leaves a 3 f gold line around it.
    FillShape(image, Around(window, 4.0f * f), [&](Point p) { return BoxDistance(p, Point{window.x0, window.y0}, Point{window.x1, window.y1}, 0.0f) - 3.0f * f; },
              Solid(Colors::gold));
    // Unexplored land: nearly black, the map draws over it.
    FillShape(image, Around(window, 1.0f), [&](Point p) { return BoxDistance(p, Point{window.x0, window.y0}, Point{window.x1, window.y1}, 0.0f); },
              Solid(Rgba{0.04f, 0.05f, 0.05f, 1.0f}));
}

void PaintCompass(RgbaImage* image, Point center, float radius, float f) {
    const PixelBox box = Around(PageRect{center.x, center.y, center.x, center.y}, radius + 4.0f);
    FillShape(image, box, [&](Point p) { return std::fabs(CircleDistance(p, center, radius * 0.72f)) - 1.2f * f; }, Solid(inkLine));
    for (int i = 0; i < 8; ++i) {
        // 0.7853982 is π/4, so the eight points are 45 degrees apart.
        const float angle = float(i) * 0.7853982f;
        const float reach = i % 2 ? radius * 0.6f : radius;
        // dir points to −y for i = 0 and to +x for i = 2; even points reach the full radius and
        // odd ones 0.6 of it, each a triangle with a base 0.14 radius to each side of the centre.
        // Only the first point is red.
        const Point dir{std::sin(angle), -std::cos(angle)}, side{dir.y, -dir.x};
        const std::vector<Point> point = {center + dir * reach, center + side * (radius * 0.14f), center - side * (radius * 0.14f)};
        FillShape(image, box, [&](Point p) { return PolygonDistance(p, point); },
                  Solid(i == 0 ? Rgba{0.62f, 0.12f, 0.08f, 0.95f} : inkLine));
    }
}

void PaintSkillLink(RgbaImage* image, Point from, Point to, float f) {
    const PixelBox box = Around(PageRect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                                          std::max(from.y, to.y)},
                                10.0f * f);
    // The bronze line is drawn over a dark one of twice the width, leaving a dark edge on each
    // side.
    FillShape(image, box, [&](Point p) { return SegmentDistance(p, from, to, 5.0f * f); }, Solid(Rgba{0.16f, 0.1f, 0.05f, 1.0f}));
    FillShape(image, box, [&](Point p) { return SegmentDistance(p, from, to, 2.5f * f); }, Solid(Colors::bronze));
}

void PaintMedallion(RgbaImage* image, Point center, float radius, int item, bool locked, float f) {
    const PixelBox box = Around(PageRect{center.x, center.y, center.x, center.y}, radius + 3.0f);
    Shape ring = [&](Point p) { return CircleDistance(p, center, radius); };
    FillOutlined(image, box, ring, Bevelled(ring, Solid(locked ? Colors::iron : Colors::gold), 5.0f * f, 0.6f),
                 Rgba{0.08f, 0.05f, 0.03f, 1.0f}, 1.5f * f);
    Shape inner = [&](Point p) { return ring(p) + 6.0f * f; };
    // The ring shrunk by 6 f, bevelled with the opposite sign to the ring.
    FillShape(image, box, inner, Bevelled(inner, Solid(Rgba{0.22f, 0.15f, 0.1f, 1.0f}), 4.0f * f, -0.6f));
    // The icon's square is 1.25 times the radius and centred on the medallion.
    const float side = radius * 1.25f;
    IconCanvas icon(image, center - Point{side * 0.5f, side * 0.5f}, side);
    PaintItemIcon(&icon, item);
    // The grey veil is painted after the icon and covers only the inner disc, dulling the icon
    // while the iron ring stays clear.
    if (locked) FillShape(image, box, inner, Solid(Rgba{0.25f, 0.24f, 0.23f, 0.62f}));
}

} // namespace uibake
