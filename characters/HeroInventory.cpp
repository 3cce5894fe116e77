/*
 * Free functions over a fixed array of inventory slots: they merge or place added items, write the
 * starting kit, map a ground pick type to an item and classify what is in hand. They keep no state
 * of their own and work only on the array or value passed in.
 */
#include "characters/HeroInventory.h"

void AddToInventory(InventorySlot (&slots)[MAX_ITEM_AMOUNT], int item, int amount) {
    InventorySlot* firstEmpty = nullptr;
    for (InventorySlot& slot : slots) {
        // The whole array is searched for a match before the empty slot is used. With the item in
        // slot 5 and slot 2 empty, the amount goes to slot 5.
        if (slot.invItem == item) {
            slot.amount += amount;
            return;
        }
        if (slot.invItem == IT_NONE && !firstEmpty) firstEmpty = &slot;
    }
    // A full inventory with no matching slot drops the item without a report.
    if (firstEmpty) *firstEmpty = InventorySlot{item, amount};
}

void FillStartingKit(InventorySlot (&slots)[MAX_ITEM_AMOUNT]) {
    const InventorySlot kit[12] = {{IT_MUSHROOM, 50}, {IT_FERN, 75}, {IT_BRUSH, 150}, {IT_CLUB, 1},
                                   {IT_FIBRE, 10},    {IT_PICKAXE, 1}, {IT_AXE, 1},   {IT_HIDE, 10},
                                   {IT_FANG, 15},     {IT_STONE, 20},  {IT_LOG, 30},  {IT_SWORD, 1}};
    // Only slots 0 to 11 are overwritten, and the rest keep their contents.
    for (int k = 0; k < 12; ++k) slots[k] = kit[k];
    // Written after the kit, so the hand slot ends up holding the club even when its index falls
    // among the kit's twelve.
    slots[ITEM_WEAPON_SLOT] = InventorySlot{IT_CLUB, 1};
}

int PickedItem(int type) {
    switch (type) {
    case 0: return IT_BRUSH;
    case 1: return IT_FERN;
    case 2: return IT_MUSHROOM;
    default: return IT_NONE;
    }
}

// For example, IT_CLUB + 2 gives 2.
int ToolIndexOf(int handItem) { return handItem >= IT_CLUB && handItem <= IT_PICKAXE ? handItem - IT_CLUB : -1; }

bool HeldLikeABat(int handItem) { return handItem == IT_CLUB || handItem == IT_SWORD; }
