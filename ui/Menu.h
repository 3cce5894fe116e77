// A full-screen page: one background sprite per menu state and a list of buttons. Its own
// quad is an 800 × 600 centred frame that is placed but never drawn.
#pragma once
#include "ui/Button.h"
#include "ui/Sprite.h"

#include <vector>

class Menu : public Sprite {
public:
    explicit Menu(bool* result);
    ~Menu();

    // The background of the current state, then every visible, non-transparent button.
    bool Draw();
    bool Reset();

protected:
    UINT menuState; // index of the background drawn
    std::vector<Button*> buttons;
    std::vector<Sprite*> backgrounds;
};
