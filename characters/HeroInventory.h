// The hero's rules for his 49 inventory slots: how items are added, the starting kit, what
// a pick-up from the ground gives and what the hand slot holds.
#pragma once
#include "ui/Inventory.h"

// Adds to the first slot (0 to 48) holding the item; without one, the item takes the first
// empty slot; with neither, nothing is added.
void AddToInventory(InventorySlot (&slots)[MAX_ITEM_AMOUNT], int item, int amount);

// The kit of a test run: food, fibre, hides, fangs, stones, logs and all four tools, the
// club in hand.
void FillStartingKit(InventorySlot (&slots)[MAX_ITEM_AMOUNT]);

// The inventory item of a pick type from the ground (0 brush, 1 fern, 2 mushroom); 0 for
// anything else.
int PickedItem(int type);

// The index into the hero's tools of a hand item (128 to 131), else -1.
int ToolIndexOf(int handItem);

// Club and sword are held in the bat stance.
bool HeldLikeABat(int handItem);
