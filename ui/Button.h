// A centred sprite with a click area and an optional caption. The owning menu lays the
// caption out with its own font; the button only keeps the text.
#pragma once
#include "ui/Sprite.h"

class Button : public Sprite {
public:
    // A null texture path makes a transparent hot spot: never drawn, still clickable.
    Button(const wchar_t* texturePath, DirectX::XMFLOAT3 position, NumXY<float> size,
           const wchar_t* caption, bool* result);
    ~Button();

    bool SetCaption(const wchar_t* newCaption);
    bool ChangeCaption(const wchar_t* newCaption);
    // Re-places the quad and the click area for the current window size.
    bool Reset();
    // The cursor lies in the click area, edges included.
    bool IsCursorOver();
    NumXY<float> GetDimentions();
    DirectX::XMFLOAT3 GetScreenPosition() const { return screenPosition; }

    wchar_t* caption; // owned copy, or null
    bool enabled;     // a disabled button's caption is drawn dim
    bool visible;
    bool transparent;

private:
    DirectX::XMFLOAT3 screenPosition; // centre in window pixels (x, y)
    NumXY<float> dimentions;           // click area
};
