#include "ui/MenuLayout.h"

#include "ui/Inventory.h"


MENU_SIZE ComputeMenuSize(NumXY<UINT> win) {
    const NumXY<UINT> medium = menuLayoutTable[MS_MEDIUM].minWindow;
    return win.x < medium.x || win.y < medium.y ? MS_SMALL : MS_MEDIUM;
}

NumXY<int> IconPosition(const MenuLayout& layout, NumXY<UINT> win, int slot) {
    const int halfW = int(win.x / 2), halfH = int(win.y / 2);
    if (slot >= 0 && slot < MAX_ITEM_INV_AMOUNT) {
        const int column = slot % ICONS_INVX_AMOUNT, row = slot / ICONS_INVX_AMOUNT;
        return NumXY<int>(halfW - layout.invOrigin.x + column * int(layout.invStep),
                          halfH + layout.invOrigin.y + row * int(layout.invStep));
    }
    if (slot >= MAX_ITEM_INV_AMOUNT && slot < ITEM_CRAFT_SLOT) {
        const int column = slot - MAX_ITEM_INV_AMOUNT;
        return NumXY<int>(halfW - layout.craftOrigin.x + column * int(layout.craftStep),
                          halfH + layout.craftOrigin.y);
    }
    if (slot == ITEM_CRAFT_SLOT) return NumXY<int>(halfW - layout.resultPos.x, halfH + layout.resultPos.y);
    if (slot == ITEM_WEAPON_SLOT) return NumXY<int>(halfW - layout.weaponPos.x, halfH + layout.weaponPos.y);
    return NumXY<int>(0, 0);
}

namespace {

// The cell of a grid with pitch `step` under an offset (>= 0) from the grid's first corner,
// or -1 when the offset falls in the gap beyond the part iconSize / invStep of a cell that
// the icon covers. Compared in whole numbers, so that the icon's far edge is inside.
int GridCell(int offset, UINT step, const MenuLayout& layout) {
    const UINT inCell = UINT(offset) % step;
    return inCell * layout.invStep > layout.iconSize * step ? -1 : int(UINT(offset) / step);
}

bool InSquare(NumXY<int> corner, UINT size, int x, int y) {
    return corner.x <= x && x <= corner.x + int(size) && corner.y <= y && y <= corner.y + int(size);
}

} // namespace

int SlotUnderCursor(const MenuLayout& layout, NumXY<UINT> win, int x, int y) {
    // The crafting row uses the same part of its wider pitch as the bag grid, so its click
    // area reaches beyond the icon.
    const NumXY<int> bag = IconPosition(layout, win, 0);
    const int bagStep = int(layout.invStep);
    if (bag.x <= x && x < bag.x + ICONS_INVX_AMOUNT * bagStep && bag.y <= y && y < bag.y + ICONS_INVY_AMOUNT * bagStep) {
        const int column = GridCell(x - bag.x, layout.invStep, layout), row = GridCell(y - bag.y, layout.invStep, layout);
        return column < 0 || row < 0 ? -1 : column + ICONS_INVX_AMOUNT * row;
    }

    const NumXY<int> craft = IconPosition(layout, win, MAX_ITEM_INV_AMOUNT);
    const int craftStep = int(layout.craftStep);
    if (craft.x <= x && x < craft.x + 3 * craftStep && craft.y <= y && y <= craft.y + craftStep) {
        const int column = GridCell(x - craft.x, layout.craftStep, layout), row = GridCell(y - craft.y, layout.craftStep, layout);
        return column < 0 || row < 0 ? -1 : MAX_ITEM_INV_AMOUNT + column;
    }

    for (int slot : {ITEM_CRAFT_SLOT, ITEM_WEAPON_SLOT})
        if (InSquare(IconPosition(layout, win, slot), layout.iconSize, x, y)) return slot;
    return -1;
}
