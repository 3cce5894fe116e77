// The crafting recipes and the crafting rule: up to three ingredients, kept in descending
// order of item id, make one product in the result slot.
#pragma once
#include "ui/Inventory.h"
#include "ui/InventoryPage.h"

#include <vector>

struct Recipe {
    InventorySlot ingredient[3]; // unused places hold (0, 0)
    InventorySlot product;
};
static_assert(sizeof(Recipe) == 32, "a recipe is 32 bytes");

// The four recipes with their ingredients as listed, not yet sorted.
std::vector<Recipe> RecipeTable();

// Selection sort by item id, largest first; of equal ids the earlier stays in front.
// `origin`, when given, is reordered alongside.
void SortIngredients(InventorySlot slots[3], int origin[3] = nullptr);

// Every recipe's ingredients descend by item id; otherwise the failed comparison is pushed.
bool CheckRecipes(const std::vector<Recipe>& recipes);

// Turns the three crafting slots into the first recipe's product they hold enough
// ingredients for, whatever their order; extra items stay in the crafting slots. Nothing
// changes when no recipe matches or the result slot holds another item. The icons of the
// slots it changes get their new atlas cells. Always true.
bool CraftNewItem(InventorySlot* inventory, const std::vector<Recipe>& recipes, IconInstance* icons);
