// The inventory page's rules that need no device: the icon instances the page draws, the
// count sentence of a slot, moving a dragged item and eating.
#pragma once
#include "platform/xmath.h"
#include "ui/Inventory.h"
#include "ui/MenuLayout.h"

// One icon of the page: the slot's top-left corner and the item's cell in the atlas.
struct IconInstance {
    DirectX::XMFLOAT3 position;
    DirectX::XMFLOAT2 atlasOffset;
};
static_assert(sizeof(IconInstance) == 20, "an icon instance is 20 bytes");

// Texture offset of an item's atlas cell: an eighth of the atlas per column and row.
DirectX::XMFLOAT2 AtlasOffset(int item);

// All MAX_ITEM_AMOUNT icons in slot order at their slots; every icon shows the empty cell
// while there is no inventory yet.
void WriteIconInstances(const MenuLayout& layout, NumXY<UINT> win, const InventorySlot* inventory,
                        IconInstance* icons);

// Counts are written for non-empty slots only, in slot order: the number of a slot's count
// sentence is the number of non-empty slots before it.
UINT CountSentenceOf(const InventorySlot* inventory, int slot);

// A dragged item dropped on a slot: the two slots and their icons' atlas cells trade places.
void SwapSlots(InventorySlot* inventory, IconInstance* icons, int from, int to);

// Eats one item from the slot when it holds something edible; an eaten-up slot becomes
// empty. True when something was eaten.
bool EatOne(InventorySlot* slot);
