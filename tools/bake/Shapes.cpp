/*
 * Signed distance functions for flat shapes, and the routines that turn them into pixels of an
 * RgbaImage. Each distance function gives pixels from the outline, negative inside. FillShape
 * clips a box to the image, samples the Shape at every pixel centre and turns the distance into
 * coverage over a one-pixel ramp before blending in the Brush colour. FillOutlined draws a grown
 * copy in the outline colour and then the shape over it. CutShape scales the alpha already in the
 * image down inside the shape.
 */
#include "tools/bake/Shapes.h"

#include <algorithm>
#include <cmath>

namespace uibake {

Point Lerp(Point a, Point b, float t) { return a + (b - a) * t; }

static float Length(Point p) { return std::hypot(p.x, p.y); }
static float Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

float CircleDistance(Point p, Point center, float radius) { return Length(p - center) - radius; }

float EllipseDistance(Point p, Point center, Point radii) {
    Point d = p - center;
    // k is the distance from the centre after scaling each axis by its semi-axis, so it is exactly
    // 1 on the outline.
    float k = Length(Point{d.x / radii.x, d.y / radii.y});
    // Scaling by the smaller semi-axis turns k into pixels; the result is exact only near the
    // outline.
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

float BoxDistance(Point p, Point min, Point max, float radius) {
    Point center = (min + max) * 0.5f;
    Point half = (max - min) * 0.5f;
    // q is how far p lies past the box on each axis, after the box is shrunk by radius; a
    // component is positive where p is outside on that axis.
    Point q{std::fabs(p.x - center.x) - half.x + radius, std::fabs(p.y - center.y) - half.y + radius};
    Point outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The length of the outside parts covers points beyond the box, the largest component covers
    // points inside, and taking radius off again rounds the shrunk corners.
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(Point p, Point a, Point b, float radius) { return TaperDistance(p, a, b, radius, radius); }

float TaperDistance(Point p, Point a, Point b, float ra, float rb) {
    Point ab = b - a;
    float lengthSq = Dot(ab, ab);
    // t is p projected onto the segment and clamped to its ends. A zero-length segment uses a, so
    // it becomes a circle of radius ra.
    float t = lengthSq > 0.0f ? std::clamp(Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    // The radius is interpolated along t in the same way, so a stroke from ra 2 to rb 6 is 4 thick
    // at its middle.
    return Length(p - Lerp(a, b, t)) - (ra + (rb - ra) * t);
}

float PolygonDistance(Point p, const std::vector<Point>& v) {
    // The search starts from the squared distance to the first corner. j trails i, so the first
    // edge closes the polygon from the last corner back to the first.
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Point e = v[j] - v[i], w = p - v[i];
        float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        Point b = w - e * t;
        d = std::min(d, Dot(b, b));
        // Crossing count of a ray towards +x decides inside.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

void FillShape(RgbaImage* image, PixelBox box, const Shape& shape, const Brush& brush) {
    const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const int x1 = std::min(box.x1, image->Width()), y1 = std::min(box.y1, image->Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Point p{float(x) + 0.5f, float(y) + 0.5f};
            // Coverage runs linearly across one pixel of distance: -0.5 gives 1, 0 gives 0.5, and
            // 0.5 or more gives nothing.
            float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (cover > 0.0f) image->Blend(x, y, brush(p), cover);
        }
}

void FillOutlined(RgbaImage* image, PixelBox box, const Shape& shape, const Brush& brush, Rgba outline,
                  float width) {
    // The grown copy is drawn first, so the fill drawn over it leaves only a ring `width` pixels
    // wide in the outline colour.
    FillShape(image, box, [&](Point p) { return shape(p) - width; }, Solid(outline));
    FillShape(image, box, shape, brush);
}

void CutShape(RgbaImage* image, PixelBox box, const Shape& shape) {
    const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const int x1 = std::min(box.x1, image->Width()), y1 = std::min(box.y1, image->Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // This is the reverse of the fill ramp: a distance of -0.5 or less clears alpha, 0
            // halves it, and 0.5 or more keeps it.
            float keep = std::clamp(0.5f + shape(Point{float(x) + 0.5f, float(y) + 0.5f}), 0.0f, 1.0f);
            Rgba c = image->Get(x, y);
            c.a *= keep;
            image->Set(x, y, c);
        }
}

Brush Solid(Rgba color) {
    return [color](Point) { return color; };
}

Rgba Shade(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a}; }

} // namespace uibake
