/*
 * A button built on Sprite that keeps a click area in window pixels and an owned copy of its
 * caption. The constructor and Reset both place the area at the window centre plus the given
 * offset, so Reset must run after a resize. IsCursorOver tests the mouse position against that
 * area.
 */
#include "ui/Button.h"

#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Mediator.h"

#include <cwchar>

using DirectX::XMFLOAT3;

static XMFLOAT3 CenterOnScreen(XMFLOAT3 offset) {
    // Each side is halved in integer arithmetic before the offset is added: a window of 801 x 600
    // with offset (10, -20) gives a centre of (410, 280).
    const NumXY<UINT>& window = *Mediator::winDimentions;
    return XMFLOAT3(static_cast<float>(window.x / 2) + offset.x,
                    static_cast<float>(window.y / 2) + offset.y, 0.0f);
}

Button::Button(const wchar_t* texturePath, XMFLOAT3 position, NumXY<float> size,
               const wchar_t* newCaption, bool* result)
    : Sprite(texturePath, position, size, SA_CENTER, result), caption(nullptr), enabled(true),
      visible(true), transparent(false), screenPosition(0.0f, 0.0f, 0.0f), dimentions(0.0f, 0.0f) {
    // The Sprite constructor reported failure, so nothing else is set up.
    if (!*result) {
        Mediator::errors->Push(L"*result");
        return;
    }
    // A null texture path marks the button transparent.
    transparent = texturePath == nullptr;
    screenPosition = CenterOnScreen(position);
    dimentions = size;
    if (!SetCaption(newCaption)) {
        Mediator::errors->Push(L"SetCaption(caption)");
        *result = false;
    }
}

Button::~Button() { delete[] caption; }

bool Button::SetCaption(const wchar_t* newCaption) {
    // The old text is freed first, so a null caption leaves the button with none.
    delete[] caption;
    caption = nullptr;
    if (!newCaption) return true;
    size_t length = std::wcslen(newCaption) + 1;
    caption = new wchar_t[length];
    // length counts the terminator, so the copy is null-terminated too.
    std::wmemcpy(caption, newCaption, length);
    return true;
}

bool Button::ChangeCaption(const wchar_t* newCaption) { return SetCaption(newCaption); }

bool Button::Reset() {
    if (!Sprite::Reset()) {
        Mediator::errors->Push(L"parent->Reset()");
        return false;
    }
    // Placed from relPosition as kept by Sprite, the same offset the constructor centred.
    screenPosition = CenterOnScreen(relPosition);
    return true;
}

bool Button::IsCursorOver() { return PointInArea(Mediator::mouse->position, screenPosition, dimentions); }

NumXY<float> Button::GetDimentions() { return dimentions; }
