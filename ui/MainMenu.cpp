/*
 * The title menu: four captioned buttons over a background, with each caption held as a sentence
 * of one font. The constructor builds the buttons, both backgrounds and the captions in button
 * order, recording per button whether it has a caption and is enabled. Update reports which button
 * was clicked, DrawLoadScreen shows the second background alone, and ChangeCaption keeps a
 * button's caption and its font sentence in step.
 */
#include "ui/MainMenu.h"

#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Const.h"
#include "core/Mediator.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

// Every object is pushed into its list before its result is checked, so a failed one is still held
// there after the early return.
MainMenu::MainMenu(bool* result) : Menu(result), font(nullptr) {
    if (!*result) {
        Mediator::errors->Push(L"*result");
        return;
    }
    // 0 is the ordinary page; DrawLoadScreen switches to 1 for a single draw.
    menuState = 0;
    font = new Font(XMFLOAT3(1.0f, 1.0f, 0.0f), FT_SLAVIC, Const::mainMenuButtonsFontDepth, result);
    if (!*result) {
        Mediator::errors->Push(L"font = new Font(XMFLOAT3(1.0f, 1.0f, 0.0f), FT_SLAVIC, Const::mainMenuButtonsFontDepth, result)");
        return;
    }

    // The four buttons sit 128 apart vertically, at y = -192, -64, 64 and 192.
    Button* butStart = new Button(L"resources//menu//b_background.png", XMFLOAT3(0.0f, -64.0f - 128.f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 87.0f, 64.0f), L"НОВАЯ ИГРА", result);
    buttons.push_back(butStart);
    if (!*result) {
        Mediator::errors->Push(L"Button* butStart = new Button(L\"resources//menu//b_background.png\", XMFLOAT3(0.0f, -64.0f - 128.f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 87.0f, 64.0f), L\"НОВАЯ ИГРА\", result)");
        return;
    }
    Button* butSave = new Button(L"resources//menu//b_background.png", XMFLOAT3(0.0f, -64.0f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 87.0f + 154.0f, 64.0f), L"СОХРАНИТЬ ИГРУ", result);
    buttons.push_back(butSave);
    if (!*result) {
        Mediator::errors->Push(L"Button* butSave = new Button(L\"resources//menu//b_background.png\", XMFLOAT3(0.0f, -64.0f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 87.0f + 154.0f, 64.0f), L\"СОХРАНИТЬ ИГРУ\", result)");
        return;
    }
    Button* butLoad = new Button(L"resources//menu//b_background.png", XMFLOAT3(0.0f, 64.0f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 87.0f + 162.0f, 64.0f), L"ЗАГРУЗИТЬ ИГРУ", result);
    buttons.push_back(butLoad);
    if (!*result) {
        Mediator::errors->Push(L"Button* butLoad = new Button(L\"resources//menu//b_background.png\", XMFLOAT3(0.0f, 64.0f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 87.0f + 162.0f, 64.0f), L\"ЗАГРУЗИТЬ ИГРУ\", result)");
        return;
    }
    Button* butEnd = new Button(L"resources//menu//b_background.png", XMFLOAT3(0.0f, 64.0f + 128.f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 266.0f, 64.0f), L"ВЫХОД", result);
    buttons.push_back(butEnd);
    if (!*result) {
        Mediator::errors->Push(L"Button* butEnd = new Button(L\"resources//menu//b_background.png\", XMFLOAT3(0.0f, 64.0f + 128.f, Const::mainMenuButtonsDepth), NumXY<float>(512.0f - 266.0f, 64.0f), L\"ВЫХОД\", result)");
        return;
    }
    // These flags must be set before the caption loop, which copies them into buttonsDesc.
    butSave->enabled = false;
    butLoad->enabled = false;

    // Both backgrounds are 800 × 600, centred and at the same depth.
    Sprite* mainBackground = new Sprite(L"resources//menu//main_menu.png", XMFLOAT3(0.0f, 0.0f, Const::mainMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, result);
    backgrounds.push_back(mainBackground);
    if (!*result) {
        Mediator::errors->Push(L"Sprite* mainBackground = new Sprite(L\"resources//menu//main_menu.png\", XMFLOAT3(0.0f, 0.0f, Const::mainMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, result)");
        return;
    }
    Sprite* loadScreen = new Sprite(L"resources//menu//loadscreen.dds", XMFLOAT3(0.0f, 0.0f, Const::mainMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, result);
    backgrounds.push_back(loadScreen);
    if (!*result) {
        Mediator::errors->Push(L"Sprite* loadScreen = new Sprite(L\"resources//menu//loadscreen.dds\", XMFLOAT3(0.0f, 0.0f, Const::mainMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, result)");
        return;
    }

    // Caption i becomes sentence i: its top-left corner level with the button's left edge and
    // one button height above the button's centre; the glyphs' top offsets bring the letters
    // down onto the button.
    for (UINT i = 0; i < buttons.size(); ++i) {
        // For the first button, position (0, -192) and size 425 × 64 give x = 0 - 425 / 2 = -212
        // (the UINT cast truncates) and y = -192 - 64 = -256.
        if (buttons[i]->caption &&
            !font->TextOutXY(buttons[i]->caption, XMFLOAT2(buttons[i]->GetSpriteRelPosition().x - (UINT)buttons[i]->GetDimentions().x / 2, buttons[i]->GetSpriteRelPosition().y - buttons[i]->GetDimentions().y), SA_CENTER, false)) {
            Mediator::errors->Push(L"font->TextOutXY(buttons[i]->caption, XMFLOAT2(buttons[i]->GetSpriteRelPosition().x - (UINT)buttons[i]->GetDimentions().x / 2, buttons[i]->GetSpriteRelPosition().y - buttons[i]->GetDimentions().y), SA_CENTER, false)");
            *result = false;
            return;
        }
        // One entry per button, taken at this moment; ChangeCaption counts sentences from the
        // hasCaption flags.
        buttonsDesc.push_back(ButtonDesc{static_cast<BYTE>(buttons[i]->caption != nullptr),
                                         static_cast<BYTE>(buttons[i]->enabled)});
    }
    *result = true;
}

MainMenu::~MainMenu() { delete font; }

// *menuResult is written only when a button under the cursor is clicked, otherwise left as it was;
// the lowest-numbered such button wins.
bool MainMenu::Update(BYTE* menuResult) {
    // Neither enabled nor visible is consulted: the caller decides what a click means.
    for (UINT i = 0; i < buttons.size(); ++i)
        if (buttons[i]->IsCursorOver() && Mediator::mouse->pressed[0]) {
            *menuResult = static_cast<BYTE>(i);
            break;
        }
    return true;
}

bool MainMenu::Draw() {
    if (!Menu::Draw()) {
        Mediator::errors->Push(L"Menu::Draw()");
        return false;
    }
    // The captions are drawn after the buttons and backgrounds, with buttonsDesc telling the font
    // about each button.
    if (!font->Draw(buttonsDesc)) {
        Mediator::errors->Push(L"font->Draw(buttonsDesc)");
        return false;
    }
    return true;
}

// The buttons are hidden and the state switched only for this draw, and both are restored before
// the result is checked, so a failed draw still leaves the ordinary menu. No font is drawn, so
// captions do not appear.
bool MainMenu::DrawLoadScreen() {
    menuState = 1;
    for (Button* button : buttons) button->visible = false;
    bool drawn = Menu::Draw();
    menuState = 0;
    for (Button* button : buttons) button->visible = true;
    if (!drawn) {
        Mediator::errors->Push(L"Menu::Draw()");
        return false;
    }
    return true;
}

bool MainMenu::Reset() {
    if (!Menu::Reset()) {
        Mediator::errors->Push(L"parent->Reset()");
        return false;
    }
    if (!font->Reset()) {
        Mediator::errors->Push(L"font->Reset()");
        return false;
    }
    return true;
}

bool MainMenu::ChangeCaption(const wchar_t* newCaption, UINT buttonNumber) {
    if (buttonNumber >= buttons.size() || !buttons[buttonNumber]->caption || !newCaption) {
        Mediator::errors->Push(L"can't change null pointer");
        return false;
    }
    // With all four buttons captioned, button 2 maps to sentence 2; a button without a caption
    // before it would lower the number by one.
    UINT sentenceNumber = 0;
    for (UINT i = 0; i < buttonNumber; ++i) sentenceNumber += buttonsDesc[i].hasCaption ? 1 : 0;
    if (!buttons[buttonNumber]->ChangeCaption(newCaption)) {
        Mediator::errors->Push(L"buttons[buttonNumber]->ChangeCaption(newCaption)");
        return false;
    }
    if (!font->ReplaceSentence(sentenceNumber, newCaption)) {
        Mediator::errors->Push(L"font->ReplaceSentence(sentenceNumber, newCaption)");
        return false;
    }
    return true;
}
