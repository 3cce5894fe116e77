// Painters of the head-up display's atlas: the wooden panels with their glass windows, the
// liquids seen through them and the day-and-night dial.
#pragma once
#include "tools/bake/Shapes.h"

#include <vector>

namespace uibake {

// A window through a panel: the outline of the liquid behind it in the panel's pixels.
struct GlassWindow {
    std::vector<Point> outline;
    float openTop;   // rows above this show the bottle's opaque shoulder, not the liquid
    bool bottle;     // a neck and a cork above the window
};

// A wooden panel filling `box` with iron rivets in its corners; `f` scales the details.
void PaintBoard(RgbaImage* image, PixelBox box, float f, uint32_t seed);

// The glass around a window: rim, shoulder, neck and cork. Windows that touch share
// their rims: frame them all before opening any.
void PaintGlassFrame(RgbaImage* image, const GlassWindow& window, float f);
// The hole through which the liquid shows, and a reflection that lies over the liquid.
void OpenGlassWindow(RgbaImage* image, const GlassWindow& window, float f);

// A carved hexafoil rosette, the ornament of the pots panel's free end.
void PaintRosette(RgbaImage* image, Point center, float radius, float f);

// A row of sunken pouches along a panel between x0 and x1, centred on centerY.
void PaintPouches(RgbaImage* image, float x0, float x1, float centerY, float size, float f);

// A round socket through a panel: a bronze ring around a hole.
void PaintSocket(RgbaImage* image, Point center, float holeRadius, float ringRadius, float f);

// Liquid in a box: its surface at row `surface` (glass above it), deeper rows darker.
// `top` and `deep` are the colours at the surface and far below it.
void PaintLiquid(RgbaImage* image, PixelBox box, float surface, Rgba top, Rgba deep, float f, uint32_t seed);

// The day-and-night dial: day sky and sun above the horizon, night with moon and stars
// below, fir tops along the horizon and a bronze ring.
void PaintDayCircle(RgbaImage* image, Point center, float radius, float f);

} // namespace uibake
