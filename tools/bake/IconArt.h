// The item icons of the in-game menu, drawn as flat outlined shapes in unit coordinates so
// that the same picture serves any icon size (the atlases of both layouts, the skill tree's
// medallions).
#pragma once
#include "tools/bake/Shapes.h"

namespace uibake {

// A square of the picture in which an icon is drawn: unit coordinates 0..1 across it,
// y down.
class IconCanvas {
public:
    IconCanvas(RgbaImage* image, Point origin, float size);

    // A shape given in unit coordinates (distance in units), painted with a brush of unit
    // positions, lit from the top left and outlined in dark ink.
    void Fill(const Shape& unitShape, const Brush& unitBrush);
    // The same without outline or light: markings on top of a filled shape.
    void Mark(const Shape& unitShape, const Brush& unitBrush);
    // A rendered caption centred on a unit position.
    void Place(const RgbaImage& text, Point unitCenter, Rgba tint);
    float Size() const { return size; }

private:
    Shape InPixels(const Shape& unitShape) const;
    Brush InUnits(const Brush& unitBrush) const;

    RgbaImage* image;
    Point origin;
    float size;
};

// Paints the icon of an item id; false when the id has no picture of its own (it shows the
// unknown-item icon).
bool PaintItemIcon(IconCanvas* canvas, int item);
// The question mark shown for every id without a picture of its own.
bool PaintUnknownIcon(IconCanvas* canvas);

} // namespace uibake
