/*
 * Paints each item's icon as signed-distance shapes in unit coordinates, each filled with a brush
 * that maps a unit position to a colour. The painters call IconCanvas::Fill for lit, ink-outlined
 * parts and Mark for flat details on top. Later calls cover earlier ones, so call order sets the
 * layering. The canvas scales unit shapes by its size and offsets them by its origin before
 * handing them to the shared fill routines. PaintItemIcon picks a painter by item id, and
 * PaintUnknownIcon draws a disc with a fitted question mark.
 */
#include "tools/bake/IconArt.h"

#include "tools/bake/FontStyles.h"
#include "tools/bake/Lettering.h"
#include "tools/bake/MenuArt.h"
#include "tools/bake/UiMaterials.h"
#include "ui/Inventory.h"

#include <algorithm>
#include <cmath>

namespace uibake {

namespace {

const float pi = 3.14159265f;
const Rgba outlineInk = {0.09f, 0.06f, 0.04f, 1.0f};
const Rgba lightWood = {0.72f, 0.52f, 0.30f, 1.0f};
const Rgba bark = {0.56f, 0.38f, 0.2f, 1.0f};
const Rgba steel = {0.66f, 0.68f, 0.72f, 1.0f};
const Rgba leaf = {0.30f, 0.60f, 0.20f, 1.0f};

// Standard 2D rotation of p about center. With y down, a positive angle turns clockwise on screen:
// p = center + (1,0) at angle pi/2 gives center + (0,1), one unit below.
Point Rotate(Point p, Point center, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Point d = p - center;
    return center + Point{d.x * c - d.y * s, d.x * s + d.y * c};
}

// The shape turned by `angle` (radians, clockwise on screen) about `center`.
Shape Turned(const Shape& shape, Point center, float angle) {
    // Samples the shape at the point rotated by the negative angle, so the shape itself appears
    // turned by +angle. The lambda captures the shape by value.
    return [=](Point p) { return shape(Rotate(p, center, -angle)); };
}
// A turned shape must be paired with a brush turned by the same centre and angle, or its colours
// will not follow it.
Brush Turned(const Brush& brush, Point center, float angle) {
    return [=](Point p) { return brush(Rotate(p, center, -angle)); };
}

Shape Union(const Shape& a, const Shape& b) {
    // A point is inside the union when its distance to either shape is negative.
    return [=](Point p) { return std::min(a(p), b(p)); };
}

// A leaf from its stem to its tip, `width` across at its widest.
Shape Leaf(Point base, Point tip, float width) {
    // The widest point sits 40% of the way from stem to tip. There the two tapered segments meet
    // with width*0.5 each, narrowing to width*0.1 at the stem and width*0.05 at the tip.
    const Point middle = Lerp(base, tip, 0.4f);
    return [=](Point p) {
        return std::min(TaperDistance(p, base, middle, width * 0.1f, width * 0.5f),
                        TaperDistance(p, middle, tip, width * 0.5f, width * 0.05f));
    };
}

// A brush darkening towards the bottom right, with a little grain.
Brush Grained(Rgba base, float grain, uint32_t seed) {
    return [=](Point p) {
        const float n = FractalNoise(p.x * 9.0f, p.y * 9.0f, 2, seed);
        // Brightness is 1.1 at the top-left corner and falls to 0.85 at (1,1). The noise, centred
        // on zero, adds up to ±grain/2.
        return Shade(base, 1.1f - 0.25f * (p.x + p.y) * 0.5f + grain * (n - 0.5f));
    };
}

// Each twig is painted with its side branch and leaf before the next one, so later twigs lie over
// earlier ones. The band goes last, over all of them.
void BrushTwigs(IconCanvas* c) {
    const Point root{0.5f, 0.9f};
    const Point tips[] = {{0.16f, 0.2f}, {0.32f, 0.1f}, {0.52f, 0.07f}, {0.72f, 0.12f}, {0.86f, 0.26f}};
    for (int i = 0; i < 5; ++i) {
        // Roots spread 0.025 apart around x = 0.5: twig 0 starts at 0.45 and twig 4 at 0.55.
        const Point from = root + Point{(float(i) - 2.0f) * 0.025f, 0.0f};
        const Point tip = tips[i];
        const Point fork = Lerp(from, tip, 0.55f);
        // The side branch leaves the fork 55% along the twig and points outward, to the left for
        // the first two twigs and to the right for the others, rising 0.12.
        const Point side = fork + Point{(tip.x - from.x) * 0.5f + (i < 2 ? -0.1f : 0.1f), -0.12f};
        c->Fill(Union([=](Point p) { return TaperDistance(p, from, tip, 0.032f, 0.012f); },
                      [=](Point p) { return TaperDistance(p, fork, side, 0.018f, 0.008f); }),
                Grained(bark, 0.3f, 5 + i));
        // The leaf grows from the side branch's end, continuing in the same outward direction.
        c->Fill(Leaf(side, side + Point{i < 2 ? -0.08f : 0.08f, -0.06f}, 0.07f), Solid(leaf));
    }
    // A straw-coloured band across the lower twigs, filled after all of them so it lies on top.
    c->Fill([](Point p) { return BoxDistance(p, Point{0.38f, 0.66f}, Point{0.62f, 0.74f}, 0.02f); },
            Solid(Rgba{0.82f, 0.68f, 0.36f, 1.0f}));
}

void Fern(IconCanvas* c) {
    // The stem curves from the bottom to the tip; leaflets shrink towards the tip.
    auto stem = [](float t) { return Point{0.46f + 0.16f * t * t, 0.94f - 0.86f * t}; };
    const int pairs = 8;
    // Pairs are painted from the tip downward, so lower, larger pairs lie over upper ones. The
    // stem is filled after all of them and covers their bases.
    for (int i = pairs - 1; i >= 0; --i) {
        // t runs from 0.12 for i = 0 to 0.82 for i = 7.
        const float t = 0.12f + 0.8f * float(i) / float(pairs);
        const Point at = stem(t);
        // Leaflet length shrinks from about 0.307 at t = 0.12 to about 0.117 at t = 0.82.
        const float length = 0.34f * (1.0f - t * 0.8f);
        for (float side : {-1.0f, 1.0f})
            c->Fill(Leaf(at, at + Point{side * length, -length * 0.45f}, 0.11f * (1.0f - t * 0.5f)),
                    Grained(leaf, 0.3f, 17 + i));
    }
    // The curved stem is approximated by ten tapered segments between points of the curve. Their
    // thickness falls from 0.025 at the base to 0.005 at the tip.
    c->Fill(
        [&](Point p) {
            float d = 1.0f;
            for (int k = 0; k < 10; ++k)
                d = std::min(d, TaperDistance(p, stem(float(k) / 10.0f), stem(float(k + 1) / 10.0f),
                                              0.025f - 0.002f * float(k), 0.023f - 0.002f * float(k)));
            return d;
        },
        Solid(Rgba{0.24f, 0.42f, 0.14f, 1.0f}));
}

void Mushroom(IconCanvas* c) {
    const std::vector<Point> stem = {{0.4f, 0.5f}, {0.6f, 0.5f}, {0.64f, 0.86f}, {0.58f, 0.92f}, {0.42f, 0.92f}, {0.36f, 0.86f}};
    c->Fill([=](Point p) { return PolygonDistance(p, stem); }, Grained(Rgba{0.93f, 0.88f, 0.74f, 1.0f}, 0.15f, 23));
    // Taking the larger distance intersects the ellipse with the half-plane above y = 0.56,
    // cutting the cap flat underneath.
    Shape cap = [](Point p) {
        return std::max(EllipseDistance(p, Point{0.5f, 0.52f}, Point{0.4f, 0.4f}), p.y - 0.56f);
    };
    c->Fill(cap, [](Point p) {
        // The cap turns from light to dark brown as y goes from 0.125 to 0.75.
        Rgba brown = Mix(Rgba{0.70f, 0.40f, 0.17f, 1.0f}, Rgba{0.42f, 0.21f, 0.08f, 1.0f}, std::clamp(p.y * 1.6f - 0.2f, 0.0f, 1.0f));
        return Shade(brown, 1.0f + 0.1f * (FractalNoise(p.x * 12.0f, p.y * 12.0f, 2, 29) - 0.5f));
    });
    // A translucent highlight on the cap's upper left, without outline or bevel.
    c->Mark([](Point p) { return EllipseDistance(p, Point{0.36f, 0.28f}, Point{0.1f, 0.05f}); },
            Solid(Rgba{1.0f, 0.9f, 0.7f, 0.5f}));
    // Only the part of the flat ellipse below y = 0.555 is kept, giving a strip along the cap's
    // lower edge.
    c->Mark([](Point p) { return std::max(EllipseDistance(p, Point{0.5f, 0.56f}, Point{0.38f, 0.05f}), 0.555f - p.y); },
            Solid(Rgba{0.86f, 0.76f, 0.48f, 1.0f}));
}

void FibreCoil(IconCanvas* c) {
    // A coil of twisted cord: an Archimedes spiral of three turns and a loose end.
    const Point center{0.5f, 0.48f};
    // The radius grows by b per radian, which is 0.095 per full turn, starting from a = 0.09 at
    // angle 0.
    const float a = 0.09f, b = 0.095f / (2.0f * pi), thickness = 0.045f;
    auto spiralDistance = [=](Point p) {
        const Point d = p - center;
        const float rho = std::hypot(d.x, d.y);
        // The angle is folded into 0..2π so the three turns can be tested at phi, phi + 2π and phi
        // + 4π. The nearest turn's radial gap, minus the cord's half thickness, gives the
        // distance. Radii span 0.09 to 0.375.
        float phi = std::atan2(d.y, d.x);
        if (phi < 0.0f) phi += 2.0f * pi;
        float best = 1.0f;
        for (int k = 0; k < 3; ++k) best = std::min(best, std::fabs(rho - (a + b * (phi + 2.0f * pi * float(k)))));
        return best - thickness;
    };
    // At angle 6π the radius is 0.375, so the loose end starts at (0.875, 0.48), where the third
    // turn ends.
    const Point end = center + Point{a + b * 6.0f * pi, 0.0f};
    Shape cord = Union(spiralDistance, [=](Point p) { return SegmentDistance(p, end, Point{0.9f, 0.88f}, thickness); });
    c->Fill(cord, [=](Point p) {
        // Twist: light and dark stripes across the cord.
        const float stripes = 0.5f + 0.5f * std::sin((p.x + p.y) * 80.0f);
        return Shade(Rgba{0.80f, 0.74f, 0.46f, 1.0f}, 0.8f + 0.3f * stripes);
    });
}

void Hide(IconCanvas* c) {
    const std::vector<Point> pelt = {{0.5f, 0.08f},  {0.6f, 0.17f},  {0.82f, 0.1f},  {0.76f, 0.32f}, {0.8f, 0.52f},
                                     {0.93f, 0.8f},  {0.7f, 0.76f},  {0.56f, 0.94f}, {0.44f, 0.94f}, {0.3f, 0.76f},
                                     {0.07f, 0.8f},  {0.2f, 0.52f},  {0.24f, 0.32f}, {0.18f, 0.1f},  {0.4f, 0.17f}};
    c->Fill([=](Point p) { return PolygonDistance(p, pelt); }, [](Point p) {
        // y is squeezed by 0.8, so the darkening reaches further vertically than horizontally.
        // Multiplied by 2.2, the mix reaches 1 about 0.45 units from the centre sideways.
        const float fromMiddle = std::hypot(p.x - 0.5f, (p.y - 0.5f) * 0.8f);
        const float fur = FractalNoise(p.x * 20.0f, p.y * 20.0f, 3, 31);
        return Shade(Mix(Rgba{0.78f, 0.6f, 0.4f, 1.0f}, Rgba{0.45f, 0.28f, 0.14f, 1.0f}, fromMiddle * 2.2f),
                     0.85f + 0.3f * fur);
    });
}

void Fang(IconCanvas* c) {
    // A tusk curving from its root at the bottom left up to a point at the top right.
    const Point center{0.98f, 0.98f};
    const float radius = 0.74f;
    auto along = [=](float t) {
        // t = 0..1 sweeps the angle from 1.05π to 1.47π around the near-corner centre. The tusk
        // runs from about (0.25, 0.86) at the root to about (0.91, 0.24) at the point.
        const float angle = pi * (1.05f + 0.42f * t);
        return center + Point{std::cos(angle), std::sin(angle)} * radius;
    };
    Shape tusk = [=](Point p) {
        float d = 1.0f;
        // Twelve tapered segments approximate the arc. Their thickness falls linearly from 0.13 at
        // the root to 0.01 at the point.
        for (int k = 0; k < 12; ++k) {
            const float t0 = float(k) / 12.0f, t1 = float(k + 1) / 12.0f;
            d = std::min(d, TaperDistance(p, along(t0), along(t1), 0.12f * (1.0f - t0) + 0.01f, 0.12f * (1.0f - t1) + 0.01f));
        }
        return d;
    };
    c->Fill(tusk, [=](Point p) {
        // The colour turns from ivory to root brown between y = 0.62 and y = 0.87.
        const float rootness = std::clamp((p.y - 0.62f) * 4.0f, 0.0f, 1.0f);
        return Mix(Rgba{0.96f, 0.93f, 0.82f, 1.0f}, Rgba{0.70f, 0.55f, 0.40f, 1.0f}, rootness);
    });
}

void Stone(IconCanvas* c) {
    const std::vector<Point> rock = {{0.16f, 0.58f}, {0.26f, 0.32f}, {0.5f, 0.18f}, {0.76f, 0.26f},
                                     {0.88f, 0.56f}, {0.76f, 0.8f},  {0.44f, 0.86f}, {0.22f, 0.76f}};
    const Point ridge{0.46f, 0.4f};
    c->Fill([=](Point p) { return PolygonDistance(p, rock); }, [=](Point p) {
        // Three faces meeting at the ridge point: lit top left, mid right, dark bottom.
        float light = p.y < ridge.y + (p.x - ridge.x) * 0.3f ? (p.x < 0.62f ? 1.2f : 0.95f) : 0.72f;
        light += 0.25f * (FractalNoise(p.x * 16.0f, p.y * 16.0f, 2, 37) - 0.5f);
        return Shade(Rgba{0.58f, 0.58f, 0.56f, 1.0f}, light);
    });
}

void Log(IconCanvas* c) {
    const Point center{0.5f, 0.52f};
    // The body and its end are drawn level, then both are turned by -0.35 rad, anticlockwise on
    // screen, about the same centre. Each brush is turned with its shape so the furrows and rings
    // follow.
    const float angle = -0.35f;
    Shape body = [](Point p) { return BoxDistance(p, Point{0.08f, 0.34f}, Point{0.82f, 0.7f}, 0.04f); };
    c->Fill(Turned(body, center, angle), Turned(Brush([](Point p) {
                // The noise is 7.5 times finer in y than in x, so the furrows run along the log.
                // Brightness drops away from the row y = 0.5.
                const float furrows = FractalNoise(p.x * 4.0f, p.y * 30.0f, 2, 41);
                return Shade(bark, 0.7f + 0.5f * furrows - 0.4f * std::fabs(p.y - 0.5f));
            }), center, angle));
    Shape end = [](Point p) { return EllipseDistance(p, Point{0.82f, 0.52f}, Point{0.09f, 0.18f}); };
    c->Fill(Turned(end, center, angle), Turned(Brush([](Point p) {
                // Doubling the x offset matches the end's 0.09 by 0.18 radii, so the rings follow
                // its outline.
                const float rings = std::hypot((p.x - 0.82f) * 2.0f, p.y - 0.52f);
                return Shade(Rgba{0.86f, 0.70f, 0.45f, 1.0f}, 0.9f + 0.12f * std::sin(rings * 110.0f));
            }), center, angle));
}

void Club(IconCanvas* c) {
    const Point grip{0.2f, 0.86f}, head{0.7f, 0.3f};
    // The body widens from 0.05 at the grip to 0.16 at the head.
    c->Fill([=](Point p) { return TaperDistance(p, grip, head, 0.05f, 0.16f); }, Grained(lightWood, 0.35f, 43));
    for (Point knot : {Point{0.58f, 0.36f}, Point{0.72f, 0.42f}, Point{0.64f, 0.22f}})
        c->Mark([=](Point p) { return CircleDistance(p, knot, 0.025f); }, Solid(Rgba{0.3f, 0.18f, 0.08f, 1.0f}));
    // A dark wrap from 4% to 22% of the way from grip to head, filled last so it covers the shaft.
    c->Fill([=](Point p) { return SegmentDistance(p, Lerp(grip, head, 0.04f), Lerp(grip, head, 0.22f), 0.06f); },
            Solid(Rgba{0.36f, 0.22f, 0.12f, 1.0f}));
}

// Tools are drawn upright and turned: the handle along x = 0.5.
void Handle(IconCanvas* c, Point center, float angle, float top) {
    // The handle runs down x = 0.5 from `top` to 0.93. Callers must pass the same centre and angle
    // as their head for the two to stay joined.
    c->Fill(Turned([=](Point p) { return SegmentDistance(p, Point{0.5f, top}, Point{0.5f, 0.93f}, 0.04f); }, center, angle),
            Turned(Grained(lightWood, 0.3f, 47), center, angle));
}

void Axe(IconCanvas* c) {
    const Point center{0.5f, 0.5f};
    const float angle = 0.45f;
    Handle(c, center, angle, 0.08f);
    const std::vector<Point> blade = {{0.57f, 0.12f}, {0.57f, 0.34f}, {0.42f, 0.32f}, {0.24f, 0.46f},
                                      {0.14f, 0.5f},  {0.115f, 0.39f}, {0.105f, 0.28f}, {0.115f, 0.17f},
                                      {0.14f, 0.06f}, {0.24f, 0.1f},  {0.42f, 0.14f}};
    // The blade brightens toward its edge: plain steel where x ≥ 0.24 and full highlight where x ≤
    // 0.115, rising by 8 per unit between them.
    c->Fill(Turned([=](Point p) { return PolygonDistance(p, blade); }, center, angle),
            Turned(Brush([](Point p) { return Mix(steel, Rgba{0.95f, 0.96f, 0.98f, 1.0f}, std::clamp((0.24f - p.x) * 8.0f, 0.0f, 1.0f)); }),
                   center, angle));
}

void Pickaxe(IconCanvas* c) {
    const Point center{0.5f, 0.5f};
    const float angle = 0.5f;
    Handle(c, center, angle, 0.16f);
    // The head: a thick arc across the handle's top, tapering to a point at both ends.
    const Point arcCenter{0.5f, 0.86f};
    const float radius = 0.66f, spread = 0.75f;
    Shape head = [=](Point p) {
        const Point d = p - arcCenter;
        // atan2(d.x, -d.y) is the angle from straight up above arcCenter, so off runs from -1 to 1
        // across ±0.75 rad. Radius 0.66 puts the head's middle at y = 0.2, just below the handle's
        // top at 0.16.
        const float off = std::atan2(d.x, -d.y) / spread; // -1 .. 1 across the head
        // The half thickness is 0.069 at the middle (off = 0) and falls to 0.004 at both ends.
        const float half = 0.065f * std::max(0.0f, 1.0f - off * off) + 0.004f;
        const float radial = std::fabs(std::hypot(d.x, d.y) - radius) - half;
        // Beyond |off| = 1 the second term turns positive and cuts the ring off. Scaling by
        // radius*spread turns the excess angle into an arc length.
        return std::max(radial, (std::fabs(off) - 1.0f) * radius * spread);
    };
    c->Fill(Turned(head, center, angle), Turned(Grained(steel, 0.2f, 53), center, angle));
}

void Sword(IconCanvas* c) {
    const Point center{0.5f, 0.5f};
    // An eighth of a turn clockwise, so the point, drawn at the top, leans to the top right.
    const float angle = pi * 0.25f;
    const std::vector<Point> blade = {{0.5f, 0.03f}, {0.56f, 0.12f}, {0.56f, 0.64f}, {0.44f, 0.64f}, {0.44f, 0.12f}};
    c->Fill(Turned([=](Point p) { return PolygonDistance(p, blade); }, center, angle),
            Turned(Brush([](Point p) { return Shade(steel, p.x < 0.5f ? 1.2f : 0.9f); }), center, angle));
    // Solid brushes look the same turned or not, so only their shapes are turned.
    c->Fill(Turned([](Point p) { return SegmentDistance(p, Point{0.5f, 0.68f}, Point{0.5f, 0.86f}, 0.03f); }, center, angle),
            Solid(Rgba{0.36f, 0.22f, 0.12f, 1.0f}));
    c->Fill(Turned([](Point p) { return BoxDistance(p, Point{0.3f, 0.63f}, Point{0.7f, 0.69f}, 0.02f); }, center, angle),
            Solid(Colors::gold));
    c->Fill(Turned([](Point p) { return CircleDistance(p, Point{0.5f, 0.9f}, 0.05f); }, center, angle), Solid(Colors::gold));
}

} // namespace

IconCanvas::IconCanvas(RgbaImage* image, Point origin, float size) : image(image), origin(origin), size(size) {}

Shape IconCanvas::InPixels(const Shape& unitShape) const {
    const Point o = origin;
    const float s = size;
    // Converts the sample point into units and scales the returned distance back by size, so the
    // fill routines receive distances in pixels.
    return [=](Point p) { return unitShape(Point{(p.x - o.x) / s, (p.y - o.y) / s}) * s; };
}

Brush IconCanvas::InUnits(const Brush& unitBrush) const {
    const Point o = origin;
    const float s = size;
    // Brushes return colours, not distances, so only the position is converted.
    return [=](Point p) { return unitBrush(Point{(p.x - o.x) / s, (p.y - o.y) / s}); };
}

void IconCanvas::Fill(const Shape& unitShape, const Brush& unitBrush) {
    const Shape shape = InPixels(unitShape);
    // The box covers the canvas square, rounded outward at its far edges. Origin (10.5, 20) with
    // size 32 gives x 10..43 and y 20..52.
    const PixelBox box{int(origin.x), int(origin.y), int(std::ceil(origin.x + size)), int(std::ceil(origin.y + size))};
    // Both the bevel and the outline arguments scale with the canvas. On a 96-pixel icon they are
    // 5.76 and 2; below 48 pixels the outline stays at 1.
    FillOutlined(image, box, shape, Bevelled(shape, InUnits(unitBrush), size * 0.06f, 0.35f), outlineInk,
                 std::max(1.0f, size / 48.0f));
}

void IconCanvas::Place(const RgbaImage& text, Point unitCenter, Rgba tint) {
    // Converts the unit centre to pixels: (0.5, 0.5) with origin (10, 20) and size 32 gives (26,
    // 36).
    PlaceText(image, text, origin + unitCenter * size, tint);
}

void IconCanvas::Mark(const Shape& unitShape, const Brush& unitBrush) {
    const PixelBox box{int(origin.x), int(origin.y), int(std::ceil(origin.x + size)), int(std::ceil(origin.y + size))};
    FillShape(image, box, InPixels(unitShape), InUnits(unitBrush));
}

bool PaintItemIcon(IconCanvas* canvas, int item) {
    switch (item) {
    case IT_BRUSH: BrushTwigs(canvas); return true;
    case IT_FERN: Fern(canvas); return true;
    case IT_MUSHROOM: Mushroom(canvas); return true;
    case IT_FIBRE: FibreCoil(canvas); return true;
    case IT_HIDE: Hide(canvas); return true;
    case IT_FANG: Fang(canvas); return true;
    case IT_STONE: Stone(canvas); return true;
    case IT_LOG: Log(canvas); return true;
    case IT_CLUB: Club(canvas); return true;
    case IT_AXE: Axe(canvas); return true;
    case IT_SWORD: Sword(canvas); return true;
    case IT_PICKAXE: Pickaxe(canvas); return true;
    // Ids without a case paint nothing and return false, leaving the fallback to the caller.
    default: return false;
    }
}

bool PaintUnknownIcon(IconCanvas* canvas) {
    canvas->Fill([](Point p) { return CircleDistance(p, Point{0.5f, 0.5f}, 0.4f); },
                 Solid(Rgba{0.32f, 0.24f, 0.16f, 1.0f}));
    // The question mark is fitted into a square 70% of the canvas side.
    const int side = int(canvas->Size() * 0.7f);
    RgbaImage mark = FittedText(slavicStyle, L"?", side, side);
    // An empty picture means no fitting text could be rendered; the disc is already painted by
    // then.
    if (mark.Width() == 0) return false;
    canvas->Place(mark, Point{0.5f, 0.5f}, Colors::caption);
    return true;
}

} // namespace uibake
