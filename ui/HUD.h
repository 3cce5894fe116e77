// The head-up display drawn over the world while the game is played: the inventory panel
// and the day circle at the bottom left, the pots panel with its red, yellow and green
// liquids at the bottom right. All six are strips cut from one atlas, in the medium or the
// low layout of the menu size; the red liquid is the health gauge.
#pragma once
#include "platform/d3d11.h"
#include "ui/Liquid.h"

#include <vector>

class HUD {
public:
    // Registers itself as Mediator::hud once built.
    HUD(MENU_SIZE mSize, bool* result);
    ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // Loads the atlas of the current layout and builds its six liquids.
    bool CreateResources();
    bool DestoyResources();
    // Shows a health fraction (1.0 = full) on the red liquid.
    bool UpdateHealth(float level);
    bool Draw();
    // Follows a window resize; a new menu size rebuilds the liquids in its layout.
    bool Reset(MENU_SIZE mSize);

    MENU_SIZE GetMenuSize() const { return menuSize; }
    const std::vector<Liquid*>& GetLiquids() const { return liquids; }

private:
    std::vector<Liquid*> liquids; // back to front; the health gauge first
    ID3D11ShaderResourceView* pSRtexture;
    MENU_SIZE menuSize;
};
