/*
 * Paints the wooden and glass parts of the HUD with signed-distance shapes that are negative
 * inside. Each painter builds distance functions and passes them, with a colour function and a
 * pixel box, to FillShape, FillOutlined or CutShape. Each box is kept just large enough for its
 * shape and rim. Every length is multiplied by f, so the art scales as a whole.
 */
#include "tools/bake/HudArt.h"

#include "tools/bake/MenuArt.h"
#include "tools/bake/UiMaterials.h"

#include <algorithm>
#include <cmath>

namespace uibake {

namespace {

const float pi = 3.14159265f;
const Rgba glass = {0.20f, 0.19f, 0.17f, 1.0f};
const Rgba cork = {0.62f, 0.45f, 0.26f, 1.0f};

// A whole-pixel box around min..max widened by margin. floor and ceil keep fractional edges
// inside: min.x 10.3 with margin 2 starts at 8.
PixelBox Around(Point min, Point max, float margin) {
    return PixelBox{int(std::floor(min.x - margin)), int(std::floor(min.y - margin)), int(std::ceil(max.x + margin)),
                    int(std::ceil(max.y + margin))};
}

// points must not be empty, because the first point seeds both corners.
void Bounds(const std::vector<Point>& points, Point* min, Point* max) {
    *min = *max = points[0];
    for (Point p : points) {
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
    }
}

} // namespace

void PaintBoard(RgbaImage* image, PixelBox box, float f, uint32_t seed) {
    const Point min{float(box.x0), float(box.y0)}, max{float(box.x1), float(box.y1)};
    Shape board = [=](Point p) { return BoxDistance(p, min, max, 10.0f * f); };
    FillShape(image, box, board, Bevelled(board, [seed](Point p) { return Wood(p, seed, 1.0f); }, 4.0f * f, 0.45f));
    // A groove just inside the edge.
    FillShape(image, box, [&](Point p) { return std::fabs(board(p) + 6.0f * f) - 0.7f * f; },
              Solid(Rgba{0.08f, 0.05f, 0.03f, 0.7f}));
    const float inset = 12.0f * f;
    // Four rivets sit 12f in from the board's corners. Each fill box reaches 6f around its centre,
    // enough for the 3.5f head and its outline.
    for (Point corner : {Point{min.x + inset, min.y + inset}, Point{max.x - inset, min.y + inset},
                         Point{min.x + inset, max.y - inset}, Point{max.x - inset, max.y - inset}}) {
        Shape rivet = [=](Point p) { return CircleDistance(p, corner, 3.5f * f); };
        FillOutlined(image, Around(corner, corner, 6.0f * f), rivet, Bevelled(rivet, Solid(Colors::iron), 2.5f * f, 0.6f),
                     Rgba{0.05f, 0.04f, 0.03f, 0.8f}, 0.8f * f);
    }
}

void PaintGlassFrame(RgbaImage* image, const GlassWindow& window, float f) {
    Point min, max;
    Bounds(window.outline, &min, &max);
    // The 30f margin leaves room for the neck and cork drawn above the outline's top.
    const PixelBox box = Around(min, max, 30.0f * f);
    Shape outline = [&](Point p) { return PolygonDistance(p, window.outline); };

    if (window.bottle) {
        // Neck and cork above the middle of the top edge.
        float left = max.x, right = min.x;
        // Only points within 1.5 of the top edge count. The point that set min.y always qualifies,
        // so left never ends past right. Example: top points at x 40 and 80 give middle 60 and
        // half 8, or 4f if that is larger.
        for (Point p : window.outline)
            if (p.y < min.y + 1.5f) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        const float middle = (left + right) * 0.5f, half = std::max((right - left) * 0.2f, 4.0f * f);
        // The neck reaches 2 below the top edge so it overlaps the glass without a gap.
        const Point neckMin{middle - half, min.y - 15.0f * f}, neckMax{middle + half, min.y + 2.0f};
        Shape neck = [=](Point p) { return BoxDistance(p, neckMin, neckMax, 2.0f * f); };
        FillOutlined(image, box, neck, Bevelled(neck, Solid(glass), 3.0f * f, 0.5f), Colors::darkWood, 1.5f * f);
        const Point corkMin{middle - half - 2.0f * f, neckMin.y - 9.0f * f}, corkMax{middle + half + 2.0f * f, neckMin.y + 1.0f};
        Shape plug = [=](Point p) { return BoxDistance(p, corkMin, corkMax, 2.5f * f); };
        FillOutlined(image, box, plug, Bevelled(plug, Solid(cork), 3.0f * f, 0.5f), Colors::darkWood, 1.2f * f);
    }
    // The glass rim, dark with a light inner edge.
    FillShape(image, box, [&](Point p) { return outline(p) - 3.0f * f; },
              Bevelled([&](Point p) { return outline(p) - 3.0f * f; }, Solid(glass), 2.5f * f, 0.7f));
    // The highlight is a thin band where the distance lies within 0.6 of -0.2, just inside the
    // outline. It is drawn over the rim, which reaches 3f outside the outline.
    FillShape(image, box, [&](Point p) { return std::fabs(outline(p) + 0.2f) - 0.6f; },
              Solid(Rgba{0.75f, 0.78f, 0.76f, 0.55f}));
}

void OpenGlassWindow(RgbaImage* image, const GlassWindow& window, float f) {
    Point min, max;
    Bounds(window.outline, &min, &max);
    // Only a 2-pixel margin, since nothing here extends beyond the outline.
    const PixelBox box = Around(min, max, 2.0f);
    Shape outline = [&](Point p) { return PolygonDistance(p, window.outline); };
    // The hole through which the liquid shows, below the bottle's opaque shoulder.
    Shape hole = [&](Point p) { return std::max(outline(p) + 1.0f, window.openTop - p.y); };
    // The hole is the outline shrunk by 1 and cut off above openTop, where the larger of the two
    // distances turns positive.
    CutShape(image, box, hole);
    // A pale reflection on the glass, drawn over the liquid.
    const Point a{min.x + (max.x - min.x) * 0.22f, std::max(window.openTop, min.y) + 5.0f * f};
    const Point b{min.x + (max.x - min.x) * 0.16f, max.y - (max.y - min.y) * 0.3f};
    // A slanted streak runs from 22% across just below the opening to 16% across at 70% of the
    // height. It is trimmed to 2f inside the hole so it stays off the rim.
    FillShape(image, box, [&](Point p) { return std::max(SegmentDistance(p, a, b, 1.6f * f), hole(p) + 2.0f * f); },
              Solid(Rgba{1.0f, 1.0f, 1.0f, 0.35f}));
}

void PaintRosette(RgbaImage* image, Point center, float radius, float f) {
    const PixelBox box = Around(center, center, radius + 4.0f * f);
    const Rgba groove = {0.10f, 0.06f, 0.03f, 0.75f};
    const float width = 1.1f * f;
    FillShape(image, box, [&](Point p) { return std::fabs(CircleDistance(p, center, radius)) - width; }, Solid(groove));
    // A second, thinner groove ring 3.5f outside the first.
    FillShape(image, box, [&](Point p) { return std::fabs(CircleDistance(p, center, radius + 3.5f * f)) - width * 0.7f; },
              Solid(groove));
    // Six arcs of the rosette's own radius, centred on its rim, inside the rim.
    for (int i = 0; i < 6; ++i) {
        const float angle = float(i) * pi / 3.0f;
        // Each arc's circle is centred on the rim at 60-degree steps and passes through the
        // centre. Intersecting it with the rosette's disc keeps only the inner part, giving six
        // petals.
        const Point c = center + Point{std::cos(angle), std::sin(angle)} * radius;
        FillShape(image, box,
                  [&](Point p) {
                      return std::max(std::fabs(CircleDistance(p, c, radius)) - width, CircleDistance(p, center, radius));
                  },
                  Solid(groove));
    }
    Shape boss = [&](Point p) { return CircleDistance(p, center, 3.5f * f); };
    FillShape(image, box, boss, Bevelled(boss, Solid(Colors::bronze), 2.5f * f, 0.6f));
}

void PaintPouches(RgbaImage* image, float x0, float x1, float centerY, float size, float f) {
    const float gap = 14.0f * f;
    // Fits as many pouches as possible with 14f gaps, at least one, centred in x0..x1. Example
    // with f 1, x0 0, x1 200 and size 40: 214 / 54 gives 3, which span 148 and start at 26.
    const int count = std::max(1, int((x1 - x0 + gap) / (size + gap)));
    const float start = (x0 + x1 - (float(count) * size + float(count - 1) * gap)) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const Point min{start + float(i) * (size + gap), centerY - size * 0.5f}, max = min + Point{size, size};
        Shape pouch = [=](Point p) { return BoxDistance(p, min, max, 7.0f * f); };
        const PixelBox box = Around(min, max, 4.0f * f);
        // A bronze border 2f wide is painted behind each pouch, then the bevelled wood face over
        // it.
        FillShape(image, box, [&](Point p) { return pouch(p) - 2.0f * f; }, Solid(Colors::bronze));
        FillShape(image, box, pouch,
                  Bevelled(pouch, [](Point p) { return Shade(Wood(p, 61, 0.45f), 0.9f); }, 5.0f * f, -0.6f));
    }
}

void PaintSocket(RgbaImage* image, Point center, float holeRadius, float ringRadius, float f) {
    const PixelBox box = Around(center, center, ringRadius + 2.0f);
    Shape ring = [&](Point p) { return CircleDistance(p, center, ringRadius); };
    // The bevel spans 60% of the ring's width between the hole and the rim.
    FillOutlined(image, box, ring, Bevelled(ring, Solid(Colors::bronze), (ringRadius - holeRadius) * 0.6f, 0.6f),
                 Colors::darkWood, 1.2f * f);
    CutShape(image, box, [&](Point p) { return CircleDistance(p, center, holeRadius); });
}

void PaintLiquid(RgbaImage* image, PixelBox box, float surface, Rgba top, Rgba deep, float f, uint32_t seed) {
    const Rgba emptyGlass = {0.07f, 0.06f, 0.07f, 0.88f};
    const float depthScale = 70.0f * f;
    // Rows and columns are clipped to the image, so the box may extend past it.
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, image->Height()); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, image->Width()); ++x) {
            const float row = float(y) + 0.5f, depth = row - surface;
            if (depth < -0.5f) {
                image->Set(x, y, emptyGlass);
                continue;
            }
            // The colour runs from top at the surface to deep at 70f below it.
            Rgba c = Mix(top, deep, std::clamp(depth / depthScale, 0.0f, 1.0f));
            c = Shade(c, 0.9f + 0.2f * FractalNoise(float(x) / 9.0f, row / 9.0f, 2, seed));
            // The meniscus: a bright line on the surface.
            if (depth < 2.0f * f) c = Mix(c, Rgba{1.0f, 1.0f, 0.9f, 1.0f}, 0.45f);
            c.a = 1.0f;
            // Within half a pixel of the surface the pixel blends: depth -0.5 gives empty glass, 0
            // an even mix and 0.5 full liquid.
            image->Set(x, y, depth < 0.5f ? Mix(emptyGlass, c, depth + 0.5f) : c);
        }
    // A few bubbles rising in the liquid.
    for (int i = 0; i < 6; ++i) {
        const float bx = float(box.x0) + float(box.x1 - box.x0) * (0.2f + 0.6f * ValueNoise(float(i) * 3.1f, 0.5f, seed + 9));
        // A bubble's depth below the surface is 6f plus up to 26f times the noise value; each of
        // the three draws uses its own seed offset.
        const float by = surface + (6.0f + 26.0f * ValueNoise(float(i) * 2.3f, 1.5f, seed + 11)) * f;
        const float r = (1.0f + 1.2f * ValueNoise(float(i), 4.5f, seed + 13)) * f;
        FillShape(image, box, [=](Point p) { return std::fabs(CircleDistance(p, Point{bx, by}, r)) - 0.45f * f; },
                  Solid(Rgba{1.0f, 1.0f, 1.0f, 0.45f}));
    }
}

void PaintDayCircle(RgbaImage* image, Point center, float radius, float f) {
    const PixelBox box = Around(center, center, radius + 2.0f);
    Shape disc = [&](Point p) { return CircleDistance(p, center, radius); };
    // The sky shades from pale at the horizon to blue at the top. Below the horizon it shades from
    // dark blue to near black. The square root makes the colour change fastest near the horizon.
    FillShape(image, box, disc, [&](Point p) {
        const float t = (p.y - center.y) / radius; // -1 at the top, 1 at the bottom
        if (t < 0.0f)
            return Mix(Rgba{0.93f, 0.86f, 0.62f, 1.0f}, Rgba{0.32f, 0.55f, 0.86f, 1.0f}, std::sqrt(-t));
        return Mix(Rgba{0.16f, 0.19f, 0.38f, 1.0f}, Rgba{0.03f, 0.04f, 0.12f, 1.0f}, std::sqrt(t));
    });
    // The sun by day, the moon and stars by night.
    const Point sun = center + Point{-0.34f, -0.42f} * radius;
    // A faint wide halo under a smaller bright sun, both in the upper, day half.
    FillShape(image, box, [&](Point p) { return CircleDistance(p, sun, radius * 0.34f); },
              Solid(Rgba{1.0f, 0.95f, 0.6f, 0.3f}));
    FillShape(image, box, [&](Point p) { return CircleDistance(p, sun, radius * 0.2f); },
              Solid(Rgba{1.0f, 0.88f, 0.3f, 1.0f}));
    const Point moon = center + Point{0.36f, 0.4f} * radius;
    FillShape(image, box,
              [&](Point p) {
                  // A crescent: the moon's disc minus a slightly smaller disc shifted up and to
                  // the right.
                  return std::max(CircleDistance(p, moon, radius * 0.17f),
                                  -CircleDistance(p, moon + Point{0.09f, -0.06f} * radius, radius * 0.15f));
              },
              Solid(Rgba{0.96f, 0.94f, 0.80f, 1.0f}));
    for (int i = 0; i < 9; ++i) {
        // The angle is 0.12π plus a noise-scaled share of 0.76π. Its positive sine places the star
        // below the centre, in the night half.
        const float angle = pi * (0.12f + 0.76f * ValueNoise(float(i) * 1.7f, 0.3f, 71));
        const float reach = 0.25f + 0.6f * ValueNoise(float(i) * 2.9f, 0.7f, 73);
        const Point star = center + Point{std::cos(angle), std::sin(angle)} * (radius * reach);
        // Stars within 0.24 of the radius from the moon's centre are skipped.
        if (CircleDistance(star, moon, radius * 0.24f) < 0.0f) continue;
        FillShape(image, box, [&](Point p) { return CircleDistance(p, star, 1.1f * f); },
                  Solid(Rgba{1.0f, 1.0f, 0.9f, 0.9f}));
    }
    // Fir tops along the horizon, dark against both skies.
    const int firs = 9;
    for (int i = 0; i < firs; ++i) {
        // Nine firs evenly spaced across the diameter, each centred in its own ninth.
        const float x = center.x - radius + 2.0f * radius * (float(i) + 0.5f) / float(firs);
        const float height = radius * (0.16f + 0.12f * ValueNoise(float(i) * 2.1f, 0.2f, 77));
        const std::vector<Point> fir = {{x, center.y - height}, {x + height * 0.33f, center.y + 1.0f},
                                        {x - height * 0.33f, center.y + 1.0f}};
        // Intersected with the disc so no fir spills past the edge.
        FillShape(image, box, [&](Point p) { return std::max(PolygonDistance(p, fir), disc(p)); },
                  Solid(Rgba{0.05f, 0.09f, 0.07f, 1.0f}));
    }
    // A horizon band 2.4f thick centred one pixel below the centre line, also clipped to the disc.
    FillShape(image, box, [&](Point p) { return std::max(std::fabs(p.y - center.y - 1.0f) - 1.2f * f, disc(p)); },
              Solid(Rgba{0.05f, 0.09f, 0.07f, 1.0f}));
    // The bronze ring.
    Shape ring = [&](Point p) { return std::fabs(disc(p) + 3.0f * f) - 3.0f * f; };
    // The ring covers disc distances from -6f to 0: a 6f strip just inside the edge.
    FillShape(image, box, ring, Bevelled(ring, Solid(Colors::bronze), 2.5f * f, 0.6f));
}

} // namespace uibake
