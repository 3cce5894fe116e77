/*
 * Device-free helpers of the inventory page: they turn the slot array into icon instances and keep
 * slots, icons and count sentences in step while items are dragged or eaten.
 */
#include "ui/InventoryPage.h"

#include <utility>

DirectX::XMFLOAT2 AtlasOffset(int item) {
    const NumXY<int> cell = ItemAtlasCell(item);
    // Fibre's cell (2, 1) gives the offset (0.25, 0.125).
    return DirectX::XMFLOAT2(float(cell.x) * 0.125f, float(cell.y) * 0.125f);
}

void WriteIconInstances(const MenuLayout& layout, NumXY<UINT> win, const InventorySlot* inventory,
                        IconInstance* icons) {
    for (int i = 0; i < MAX_ITEM_AMOUNT; ++i) {
        const NumXY<int> position = IconPosition(layout, win, i);
        icons[i].position = DirectX::XMFLOAT3(float(position.x), float(position.y), 0.0f);
        icons[i].atlasOffset = AtlasOffset(inventory ? inventory[i].invItem : IT_NONE);
    }
}

UINT CountSentenceOf(const InventorySlot* inventory, int slot) {
    UINT number = 0;
    for (int i = 0; i < slot; ++i)
        if (inventory[i].invItem != IT_NONE) ++number;
    return number;
}

void SwapSlots(InventorySlot* inventory, IconInstance* icons, int from, int to) {
    // Positions stay with their slots and only the atlas cells move, so a dragged icon lands at
    // the drop slot's place.
    std::swap(icons[from].atlasOffset, icons[to].atlasOffset);
    std::swap(inventory[from], inventory[to]);
}

bool EatOne(InventorySlot* slot) {
    if (slot->invItem != IT_MUSHROOM) return false;
    // With an amount of 1 the slot drops to 0 and is reset to item 0, amount 0.
    if (--slot->amount <= 0) *slot = InventorySlot();
    return true;
}
