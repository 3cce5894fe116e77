// Antialiased flat shapes for the screen art: each shape is a signed distance in pixels
// (negative inside), so shapes combine with min / max and any of them can be grown,
// shrunk or outlined by adding to the distance.
#pragma once
#include "tools/bake/UiImage.h"

#include <functional>
#include <vector>

namespace uibake {

struct Point {
    float x, y;
};

inline Point operator+(Point a, Point b) { return Point{a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, float k) { return Point{a.x * k, a.y * k}; }
Point Lerp(Point a, Point b, float t);

float CircleDistance(Point p, Point center, float radius);
// An ellipse with semi-axes radii.x, radii.y (approximate away from the outline).
float EllipseDistance(Point p, Point center, Point radii);
// A rectangle from `min` to `max` with corners rounded by `radius`.
float BoxDistance(Point p, Point min, Point max, float radius);
// A stroke from a to b with round ends, `radius` thick on each side.
float SegmentDistance(Point p, Point a, Point b, float radius);
// A stroke tapering from radius ra at a to rb at b.
float TaperDistance(Point p, Point a, Point b, float ra, float rb);
// Any simple polygon, corners in either order.
float PolygonDistance(Point p, const std::vector<Point>& corners);

// A shape: signed distance in pixels at a pixel position.
typedef std::function<float(Point)> Shape;
// The colour of a shape at a pixel position.
typedef std::function<Rgba(Point)> Brush;

// An area of pixels, x0 and y0 inclusive, x1 and y1 exclusive.
struct PixelBox {
    int x0, y0, x1, y1;
};

// Composites the brush over every pixel of `box` by the shape's coverage of that pixel
// (one pixel of soft edge). Pixels outside the image are skipped.
void FillShape(RgbaImage* image, PixelBox box, const Shape& shape, const Brush& brush);
// The same shape with a dark outline `width` pixels wide around it.
void FillOutlined(RgbaImage* image, PixelBox box, const Shape& shape, const Brush& brush, Rgba outline,
                  float width);
// Clears what lies inside the shape to full transparency (a hole through a panel).
void CutShape(RgbaImage* image, PixelBox box, const Shape& shape);

Brush Solid(Rgba color);
Rgba Shade(Rgba color, float factor); // scales r, g, b; keeps alpha

} // namespace uibake
