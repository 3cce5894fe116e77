// The geometry of the in-game menu's pages in both layouts: slot grid, crafting row,
// result and hand slots, tab and craft buttons, page and map-window sizes. The game places
// its icons and click areas with these numbers and the content baker draws the page
// pictures from the same ones.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "ui/ScreenSpace.h"

struct MenuLayout {
    NumXY<UINT> minWindow; // window size the layout needs
    UINT invStep;          // pitch of the bag grid
    UINT craftStep;        // pitch of the crafting row
    NumXY<int> invOrigin;  // bag slot 0 at (W/2 - x, H/2 + y)
    NumXY<int> craftOrigin;
    NumXY<int> resultPos;
    NumXY<int> weaponPos;
    UINT iconSize;
};

// Indexed by MENU_SIZE: MS_MEDIUM, MS_SMALL.
constexpr MenuLayout menuLayoutTable[2] = {
    {{1200, 900}, 90, 153, {456, 77}, {410, -65}, {257, -313}, {-145, -193}, 64},
    {{800, 600}, 60, 106, {300, 51}, {275, -36}, {171, -203}, {-98, -126}, 42},
};

// An invisible click area of a page: its position as a Button with the SA_CENTER anchor
// takes it, and its size.
struct MenuButtonRect {
    float x, y, width, height;
};

// Per layout: tab buttons inventory, map, skill tree, then the craft button.
constexpr MenuButtonRect menuButtonTable[2][4] = {
    {{-445.0f, -413.0f, 248.0f, 67.0f}, {-208.0f, -413.0f, 220.0f, 67.0f}, {10.0f, -413.0f, 212.0f, 67.0f},
     {-239.0f, -158.0f, 99.0f, 101.0f}},
    {{-300.0f, -275.0f, 168.0f, 48.0f}, {-141.0f, -275.0f, 147.0f, 48.0f}, {6.0f, -275.0f, 144.0f, 48.0f},
     {-156.0f, -103.0f, 69.0f, 67.0f}},
};

// Page pictures are the layout's minimum window; the map window is centred in the page.
constexpr NumXY<UINT> menuPageSize[2] = {{1200, 900}, {800, 600}};
constexpr NumXY<UINT> mapAreaSize[2] = {{860, 600}, {600, 460}};

// MS_SMALL when the window is smaller than the medium layout needs in either direction.
MENU_SIZE ComputeMenuSize(NumXY<UINT> win);
// Top-left corner of a slot's icon in window pixels for a window of size `win`.
NumXY<int> IconPosition(const MenuLayout& layout, NumXY<UINT> win, int slot);
// The slot under a cursor in whole pixels, or -1.
int SlotUnderCursor(const MenuLayout& layout, NumXY<UINT> win, int x, int y);
