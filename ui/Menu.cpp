/*
 * The base of the full-screen pages: the constructor sets up its own textureless 800 × 600 frame
 * at depth 10 and leaves the buttons and backgrounds to derived menus, which the destructor
 * deletes.
 */
#include "ui/Menu.h"

#include "app/Errors.h"
#include "core/Mediator.h"

Menu::Menu(bool* result)
    : Sprite(nullptr, DirectX::XMFLOAT3(0.0f, 0.0f, 10.0f), NumXY<float>(800.0f, 600.0f), SA_CENTER, result),
      menuState(0) {
    // The Sprite constructor has already set *result; a failure is only recorded here.
    if (!*result) Mediator::errors->Push(L"*result");
}

Menu::~Menu() {
    for (Button* button : buttons) delete button;
    for (Sprite* background : backgrounds) delete background;
}

bool Menu::Draw() {
    // An out-of-range state is reported as a draw failure instead of being indexed.
    if (menuState >= backgrounds.size() || !backgrounds[menuState]->Draw()) {
        Mediator::errors->Push(L"backgrounds[menuState]->Draw()");
        return false;
    }
    for (auto iter = buttons.begin(); iter != buttons.end(); ++iter) {
        // Hidden and transparent buttons are skipped, not treated as failures.
        if (!(*iter)->visible || (*iter)->transparent) continue;
        if (!(*iter)->Draw()) {
            Mediator::errors->Push(L"(*iter)->Draw()");
            return false;
        }
    }
    return true;
}

bool Menu::Reset() {
    // Resets its own frame, then the buttons, then the backgrounds, stopping at the first failure.
    if (!Sprite::Reset()) {
        Mediator::errors->Push(L"parent->Reset()");
        return false;
    }
    for (auto iter = buttons.begin(); iter != buttons.end(); ++iter)
        if (!(*iter)->Reset()) {
            Mediator::errors->Push(L"(*iter)->Reset()");
            return false;
        }
    for (auto iter = backgrounds.begin(); iter != backgrounds.end(); ++iter)
        if (!(*iter)->Reset()) {
            Mediator::errors->Push(L"(*iter)->Reset()");
            return false;
        }
    return true;
}
