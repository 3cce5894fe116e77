// The first screen: an 800 × 600 picture with four captioned buttons (new game, save, load,
// exit) in the large decorative font; it also shows the load screen while the world is built.
#pragma once
#include "ui/Font.h"
#include "ui/Menu.h"

#include <vector>

// Main-menu results of MainMenu::Update: the clicked button, or nothing.
const BYTE menuNothingChosen = 255;

class MainMenu : public Menu {
public:
    explicit MainMenu(bool* result);
    ~MainMenu();

    // Sets *menuResult to the index of the button clicked this frame; leaves it otherwise.
    bool Update(BYTE* menuResult);
    bool Draw();
    // The loading picture alone, without buttons or captions.
    bool DrawLoadScreen();
    bool Reset();
    bool ChangeCaption(const wchar_t* newCaption, UINT buttonNumber);

    const Font* GetFont() const { return font; }
    const std::vector<Button*>& GetButtons() const { return buttons; }

private:
    Font* font;
    std::vector<ButtonDesc> buttonsDesc; // one record per button, in button order
};
