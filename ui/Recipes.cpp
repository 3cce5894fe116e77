/*
 * Crafting by the three crafting slots. The slots are sorted by item value, largest first, so a
 * recipe matches however the player placed its ingredients, which is why each recipe must list its
 * ingredients in that same order, as CheckRecipes verifies. CraftNewItem takes the first matching
 * recipe, subtracts its amounts from the original slots and adds the product to the result slot.
 */
#include "ui/Recipes.h"

#include "core/Check.h"

#include <utility>

std::vector<Recipe> RecipeTable() {
    return {
        {{{IT_FIBRE, 1}, {IT_BRUSH, 10}, {IT_NONE, 0}}, {IT_CLUB, 1}},
        {{{IT_FERN, 5}, {IT_NONE, 0}, {IT_NONE, 0}}, {IT_FIBRE, 1}},
        {{{IT_FANG, 2}, {IT_FIBRE, 1}, {IT_BRUSH, 5}}, {IT_PICKAXE, 1}},
        {{{IT_STONE, 1}, {IT_FIBRE, 1}, {IT_BRUSH, 5}}, {IT_AXE, 1}},
    };
}

void SortIngredients(InventorySlot slots[3], int origin[3]) {
    // A selection sort in two passes; origin follows each slot. Items (3, 7, 5) from slots (0, 1,
    // 2) become (7, 5, 3) with origin (1, 2, 0).
    for (int place = 0; place < 2; ++place) {
        int largest = place;
        for (int k = place + 1; k < 3; ++k)
            if (slots[k].invItem > slots[largest].invItem) largest = k;
        std::swap(slots[place], slots[largest]);
        if (origin) std::swap(origin[place], origin[largest]);
    }
}

bool CheckRecipes(const std::vector<Recipe>& recipes) {
    for (size_t j = 0; j < recipes.size(); ++j)
        for (int i = 0; i < 2; ++i)
            VELL_CHECK(recipes[j].ingredient[i].invItem >= recipes[j].ingredient[i + 1].invItem);
    return true;
}

namespace {

bool Matches(const Recipe& recipe, const InventorySlot copies[3]) {
    for (int i = 0; i < 3; ++i)
        if (copies[i].invItem != recipe.ingredient[i].invItem ||
            unsigned(copies[i].amount) < unsigned(recipe.ingredient[i].amount))
            return false;
    return true;
}

} // namespace

bool CraftNewItem(InventorySlot* inventory, const std::vector<Recipe>& recipes, IconInstance* icons) {
    const int firstCraftSlot = MAX_ITEM_INV_AMOUNT;
    InventorySlot copies[3];
    int origin[3];
    for (int i = 0; i < 3; ++i) {
        copies[i] = inventory[firstCraftSlot + i];
        origin[i] = firstCraftSlot + i;
    }
    // Sorting copies leaves the inventory untouched until a recipe is found.
    SortIngredients(copies, origin);

    const Recipe* recipe = nullptr;
    for (const Recipe& candidate : recipes)
        if (Matches(candidate, copies)) {
            recipe = &candidate;
            break;
        }
    // No matching recipe is not an error: nothing changes and the call succeeds.
    if (!recipe) return true;
    InventorySlot& result = inventory[ITEM_CRAFT_SLOT];
    // A result slot holding another item blocks crafting; the same product stacks.
    if (result.invItem != IT_NONE && result.invItem != recipe->product.invItem) return true;

    for (int i = 0; i < 3; ++i) {
        copies[i].amount -= recipe->ingredient[i].amount;
        // The sorted copies go back to the slots they came from, so nothing moves between crafting
        // slots.
        inventory[origin[i]] = copies[i];
    }
    result.invItem = recipe->product.invItem;
    result.amount += recipe->product.amount;
    icons[ITEM_CRAFT_SLOT].atlasOffset = AtlasOffset(result.invItem);
    // A slot used up to zero becomes empty, and its icon with it.
    for (int slot = firstCraftSlot; slot < ITEM_CRAFT_SLOT; ++slot)
        if (inventory[slot].amount == 0) {
            inventory[slot] = InventorySlot();
            icons[slot].atlasOffset = AtlasOffset(IT_NONE);
        }
    return true;
}
