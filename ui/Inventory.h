// The hero's 49 inventory slots: 44 bag slots, three crafting slots, the crafting result
// and the hand. Everything that gives, takes, shows or moves items works on this array
// through Mediator::inventory.
#pragma once
#include "core/NumXY.h"

constexpr int ICONS_INVX_AMOUNT = 11;
constexpr int ICONS_INVY_AMOUNT = 4;
constexpr int MAX_ITEM_INV_AMOUNT = 44;
constexpr int MAX_ITEM_CRAFT_AMOUNT = 4; // crafting slots 44-46 and the result slot
constexpr int MAX_ITEM_ASSETS_AMOUNT = 1;
constexpr int MAX_ITEM_AMOUNT = 49;
constexpr int ITEM_CRAFT_SLOT = 47;
constexpr int ITEM_WEAPON_SLOT = 48;

// Item ids that code relies on; ids from 128 up are hand tools (index = id - 128).
enum ITEM_ID {
    IT_NONE = 0,
    IT_BRUSH = 1,
    IT_FERN = 3,
    IT_MUSHROOM = 4,
    IT_FIBRE = 5,
    IT_HIDE = 6,
    IT_FANG = 7,
    IT_STONE = 8,
    IT_LOG = 9,
    IT_CLUB = 128,
    IT_AXE = 129,
    IT_SWORD = 130,
    IT_PICKAXE = 131,
};

struct InventorySlot {
    int invItem = 0; // 0 = empty
    int amount = 0;
};

// The icon of an item: its (column, row) cell in the 8 × 8 icon atlas of the in-game
// menu. Ids without an icon of their own show the unknown-item cell (1, 3).
constexpr NumXY<int> ItemAtlasCell(int item) {
    switch (item) {
    case IT_NONE: return {0, 0};
    case IT_BRUSH: return {1, 0};
    case IT_FERN: return {1, 1};
    case IT_MUSHROOM: return {0, 1};
    case IT_FIBRE: return {2, 1};
    case IT_HIDE: return {1, 2};
    case IT_FANG: return {0, 2};
    case IT_STONE: return {2, 2};
    case IT_LOG: return {3, 2};
    case IT_CLUB: return {2, 0};
    case IT_AXE: return {3, 0};
    case IT_SWORD: return {0, 3};
    case IT_PICKAXE: return {3, 1};
    default: return {1, 3};
    }
}
