// The inventory page's rules without a GPU: icon instances, count sentence numbers,
// dropping a dragged item, eating, and the crafting recipes and rule.
#include "app/Errors.h"
#include "core/Mediator.h"
#include "ui/InventoryPage.h"
#include "ui/Recipes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DirectX::XMFLOAT2;

namespace {

// Exact comparison is enough because the expected offsets, multiples of 0.125, are exact in float.
bool SameOffset(XMFLOAT2 a, XMFLOAT2 b) { return a.x == b.x && a.y == b.y; }

// An empty inventory with its icons at the medium layout's slots.
struct Page {
    // The icons are written once for the empty inventory; tests that fill slots must call
    // WriteIconInstances again before reading the icons.
    Page() { WriteIconInstances(menuLayoutTable[MS_MEDIUM], NumXY<UINT>(1200, 900), inventory, icons); }
    // Every icon shows the atlas cell of its slot's item.
    void ExpectIconsMatch() const {
        // Every slot is checked, so a stale icon anywhere after a swap or craft fails the test.
        for (int i = 0; i < MAX_ITEM_AMOUNT; ++i)
            EXPECT_TRUE(SameOffset(icons[i].atlasOffset, AtlasOffset(inventory[i].invItem))) << "slot " << i;
    }
    InventorySlot inventory[MAX_ITEM_AMOUNT];
    IconInstance icons[MAX_ITEM_AMOUNT];
};

TEST(InventoryPage, AtlasOffsetIsAnEighthOfTheAtlasPerCell) {
    const struct {
        int item;
        XMFLOAT2 expected;
    } cases[] = {
        {IT_NONE, {0.0f, 0.0f}},       {IT_BRUSH, {0.125f, 0.0f}},   {IT_MUSHROOM, {0.0f, 0.125f}},
        {IT_LOG, {0.375f, 0.25f}},     {IT_SWORD, {0.0f, 0.375f}},   {IT_PICKAXE, {0.375f, 0.125f}},
        {2, {0.125f, 0.375f}},         {-7, {0.125f, 0.375f}},       {1000, {0.125f, 0.375f}},
    };
    // Offsets step by 0.125 per cell, one eighth of the atlas. Ids 2, -7 and 1000 all expect the
    // same cell (0.125, 0.375).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_TRUE(SameOffset(AtlasOffset(c.item), c.expected));
    }
}

TEST(InventoryPage, IconInstancesStandAtTheirSlotsWithTheirItemsCells) {
    InventorySlot inventory[MAX_ITEM_AMOUNT];
    inventory[3] = {IT_FERN, 4};
    inventory[48] = {IT_AXE, 1};
    IconInstance icons[MAX_ITEM_AMOUNT];
    const NumXY<UINT> window(800, 600);
    // The loop runs once with the array and once with nullptr, in which case every icon must show
    // IT_NONE's cell.
    for (const InventorySlot* source : {static_cast<const InventorySlot*>(inventory), static_cast<const InventorySlot*>(nullptr)}) {
        WriteIconInstances(menuLayoutTable[MS_SMALL], window, source, icons);
        for (int i = 0; i < MAX_ITEM_AMOUNT; ++i) {
            SCOPED_TRACE(i);
            const NumXY<int> corner = IconPosition(menuLayoutTable[MS_SMALL], window, i);
            // Positions come from IconPosition for the small layout, with z always 0.
            EXPECT_EQ(icons[i].position.x, float(corner.x));
            EXPECT_EQ(icons[i].position.y, float(corner.y));
            EXPECT_EQ(icons[i].position.z, 0.0f);
            EXPECT_TRUE(SameOffset(icons[i].atlasOffset, AtlasOffset(source ? source[i].invItem : IT_NONE)));
        }
    }
}

TEST(InventoryPage, CountSentenceOfASlotIsTheNumberOfFilledSlotsBeforeIt) {
    InventorySlot inventory[MAX_ITEM_AMOUNT];
    inventory[2] = {IT_BRUSH, 3};
    inventory[5] = {IT_FERN, 1};
    inventory[47] = {IT_CLUB, 1};
    // Slots 2, 5 and 47 are filled. Index 5 counts only slot 2 (1), and index 48 counts all three
    // (3); a slot never counts itself.
    EXPECT_EQ(CountSentenceOf(inventory, 0), 0u);
    EXPECT_EQ(CountSentenceOf(inventory, 2), 0u);
    EXPECT_EQ(CountSentenceOf(inventory, 5), 1u);
    EXPECT_EQ(CountSentenceOf(inventory, 47), 2u);
    EXPECT_EQ(CountSentenceOf(inventory, 48), 3u);
}

TEST(InventoryPage, DroppingSwapsSlotsAndIconCellsButNotPositions) {
    Page page;
    page.inventory[0] = {IT_MUSHROOM, 3};
    page.inventory[48] = {IT_CLUB, 1};
    WriteIconInstances(menuLayoutTable[MS_MEDIUM], NumXY<UINT>(1200, 900), page.inventory, page.icons);
    const IconInstance before[2] = {page.icons[0], page.icons[48]};

    // Slot contents and atlas cells are exchanged, but positions stay, since each icon belongs to
    // a fixed slot place.
    SwapSlots(page.inventory, page.icons, 0, 48);
    EXPECT_EQ(page.inventory[0].invItem, IT_CLUB);
    EXPECT_EQ(page.inventory[48].invItem, IT_MUSHROOM);
    EXPECT_EQ(page.inventory[48].amount, 3);
    EXPECT_EQ(page.icons[0].position.x, before[0].position.x);
    EXPECT_EQ(page.icons[48].position.y, before[1].position.y);
    page.ExpectIconsMatch();

    // Onto an empty slot the item moves; onto its own slot nothing changes.
    SwapSlots(page.inventory, page.icons, 48, 20);
    EXPECT_EQ(page.inventory[20].amount, 3);
    EXPECT_EQ(page.inventory[48].invItem, IT_NONE);
    // A swap of a slot with itself leaves the item and amount unchanged.
    SwapSlots(page.inventory, page.icons, 20, 20);
    EXPECT_EQ(page.inventory[20].invItem, IT_MUSHROOM);
    EXPECT_EQ(page.inventory[20].amount, 3);
    page.ExpectIconsMatch();
}

TEST(InventoryPage, OnlyMushroomsAreEatenOneAtATime) {
    const struct {
        InventorySlot slot;
        bool eaten;
        InventorySlot after;
    } cases[] = {
        {{IT_MUSHROOM, 3}, true, {IT_MUSHROOM, 2}},
        {{IT_MUSHROOM, 1}, true, {IT_NONE, 0}},
        {{IT_FERN, 3}, false, {IT_FERN, 3}},
        {{IT_NONE, 0}, false, {IT_NONE, 0}},
        {{IT_AXE, 1}, false, {IT_AXE, 1}},
    };
    // Only mushrooms return true. A single mushroom leaves IT_NONE with amount 0, and every other
    // slot is untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot.invItem << " x " << c.slot.amount);
        InventorySlot slot = c.slot;
        EXPECT_EQ(EatOne(&slot), c.eaten);
        EXPECT_EQ(slot.invItem, c.after.invItem);
        EXPECT_EQ(slot.amount, c.after.amount);
    }
}

class RecipesTest : public ::testing::Test {
protected:
    RecipesTest() {
        recipes = RecipeTable();
        // CheckRecipes expects the ingredients of each recipe in descending id order, so the table
        // is sorted once here for every test.
        for (Recipe& recipe : recipes) SortIngredients(recipe.ingredient);
    }

    // Crafts once with the three crafting slots holding `craft` and the result slot `result`.
    void Craft(std::vector<InventorySlot> craft, InventorySlot result = InventorySlot()) {
        // The three crafting slots start at MAX_ITEM_INV_AMOUNT; the literal slots 44–46 used
        // below are these three.
        for (size_t i = 0; i < craft.size(); ++i) page.inventory[MAX_ITEM_INV_AMOUNT + i] = craft[i];
        // The result slot is always overwritten, with an empty slot by default.
        page.inventory[ITEM_CRAFT_SLOT] = result;
        WriteIconInstances(menuLayoutTable[MS_MEDIUM], NumXY<UINT>(1200, 900), page.inventory, page.icons);
        // CraftNewItem returns true even when nothing matches; see the no-recipe cases below.
        EXPECT_TRUE(CraftNewItem(page.inventory, recipes, page.icons));
        page.ExpectIconsMatch();
    }

    void ExpectSlot(int slot, InventorySlot expected) {
        EXPECT_EQ(page.inventory[slot].invItem, expected.invItem) << "slot " << slot;
        EXPECT_EQ(page.inventory[slot].amount, expected.amount) << "slot " << slot;
    }

    // CheckRecipes's failures show up in errors.Entries(), which the tests below read; each
    // fixture gets a fresh one that starts empty.
    Errors errors;
    std::vector<Recipe> recipes;
    Page page;
};

TEST_F(RecipesTest, SortedTableMatchesTheListedOrder) {
    const int expected[4][4] = {
        {IT_FIBRE, IT_BRUSH, IT_NONE, IT_CLUB},
        {IT_FERN, IT_NONE, IT_NONE, IT_FIBRE},
        {IT_FANG, IT_FIBRE, IT_BRUSH, IT_PICKAXE},
        {IT_STONE, IT_FIBRE, IT_BRUSH, IT_AXE},
    };
    ASSERT_EQ(recipes.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(recipes[j].ingredient[i].invItem, expected[j][i]) << j << " " << i;
        EXPECT_EQ(recipes[j].product.invItem, expected[j][3]);
        EXPECT_EQ(recipes[j].product.amount, 1);
    }
    // The club takes 10 brush, and the pickaxe takes 2 fangs.
    EXPECT_EQ(recipes[0].ingredient[1].amount, 10);
    EXPECT_EQ(recipes[2].ingredient[0].amount, 2);
    EXPECT_TRUE(CheckRecipes(recipes));
    EXPECT_TRUE(errors.Entries().empty());
}

TEST_F(RecipesTest, SortKeepsTheEarlierOfEqualIdsAndCarriesOrigins) {
    InventorySlot slots[3] = {{IT_BRUSH, 1}, {IT_FIBRE, 2}, {IT_BRUSH, 3}};
    int origin[3] = {44, 45, 46};
    // The sort is stable and descending: the two brush slots keep 1 before 3, and each origin
    // moves with its slot.
    SortIngredients(slots, origin);
    EXPECT_EQ(slots[0].invItem, IT_FIBRE);
    EXPECT_EQ(origin[0], 45);
    EXPECT_EQ(slots[1].amount, 1);
    EXPECT_EQ(origin[1], 44);
    EXPECT_EQ(slots[2].amount, 3);
    EXPECT_EQ(origin[2], 46);

    // A recipe listed out of order comes out descending.
    Recipe club = {{{IT_BRUSH, 10}, {IT_NONE, 0}, {IT_FIBRE, 1}}, {IT_CLUB, 1}};
    SortIngredients(club.ingredient);
    EXPECT_EQ(club.ingredient[0].invItem, IT_FIBRE);
    EXPECT_EQ(club.ingredient[1].amount, 10);
    EXPECT_EQ(club.ingredient[2].invItem, IT_NONE);

    // Ids compare as signed numbers.
    InventorySlot negative[3] = {{-5, 1}, {0, 0}, {IT_BRUSH, 1}};
    // A negative id sorts below the others and ends up last.
    SortIngredients(negative);
    EXPECT_EQ(negative[0].invItem, IT_BRUSH);
    EXPECT_EQ(negative[2].invItem, -5);
}

TEST_F(RecipesTest, UnsortedRecipeFailsTheCheckWithTheComparison) {
    std::vector<Recipe> unsorted = recipes;
    // Swapping two ingredients of the last recipe breaks the descending order. The error entry is
    // the text of the failed condition.
    std::swap(unsorted[3].ingredient[1], unsorted[3].ingredient[2]);
    EXPECT_FALSE(CheckRecipes(unsorted));
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(std::wstring(errors.Entries()[0]),
              L"recipes[j].ingredient[i].invItem >= recipes[j].ingredient[i + 1].invItem");
}

TEST_F(RecipesTest, ClubFromAnyPlacementLeavesTheRest) {
    const std::vector<std::vector<InventorySlot>> placements = {
        {{IT_BRUSH, 12}, {IT_FIBRE, 3}, {}},
        {{IT_FIBRE, 3}, {}, {IT_BRUSH, 12}},
        {{}, {IT_BRUSH, 12}, {IT_FIBRE, 3}},
    };
    // Sorting makes slot order irrelevant. Each placement leaves 12 − 10 = 2 brush and 3 − 1 = 2
    // fibre in place, with the empty slot still empty.
    for (const auto& craft : placements) {
        Craft(craft);
        ExpectSlot(ITEM_CRAFT_SLOT, {IT_CLUB, 1});
        for (int i = 0; i < 3; ++i) {
            const InventorySlot was = craft[size_t(i)];
            // 12 brush less 10 and 3 fibre less 1 leave two of each.
            ExpectSlot(MAX_ITEM_INV_AMOUNT + i, {was.invItem, was.invItem == IT_NONE ? 0 : 2});
        }
    }
}

TEST_F(RecipesTest, UsedUpIngredientsLeaveEmptySlots) {
    // All five ferns are used up, so slot 44 is left empty.
    Craft({{IT_FERN, 5}, {}, {}});
    ExpectSlot(44, {IT_NONE, 0});
    ExpectSlot(ITEM_CRAFT_SLOT, {IT_FIBRE, 1});

    Craft({{IT_BRUSH, 5}, {IT_STONE, 1}, {IT_FIBRE, 1}});
    ExpectSlot(ITEM_CRAFT_SLOT, {IT_AXE, 1});
    for (int slot = 44; slot < 47; ++slot) ExpectSlot(slot, {IT_NONE, 0});

    // The pickaxe uses both fangs and five of the six brush, leaving one.
    Craft({{IT_FANG, 2}, {IT_BRUSH, 6}, {IT_FIBRE, 1}});
    ExpectSlot(ITEM_CRAFT_SLOT, {IT_PICKAXE, 1});
    ExpectSlot(44, {IT_NONE, 0});
    ExpectSlot(45, {IT_BRUSH, 1});
}

TEST_F(RecipesTest, ResultSlotStacksTheSameProductAndRefusesAnother) {
    // A result slot already holding a club stacks to 2. One holding an axe refuses the craft and
    // leaves the ingredients as they were.
    Craft({{IT_BRUSH, 10}, {IT_FIBRE, 1}, {}}, {IT_CLUB, 1});
    ExpectSlot(ITEM_CRAFT_SLOT, {IT_CLUB, 2});
    ExpectSlot(44, {IT_NONE, 0});

    Craft({{IT_BRUSH, 10}, {IT_FIBRE, 1}, {}}, {IT_AXE, 1});
    ExpectSlot(ITEM_CRAFT_SLOT, {IT_AXE, 1});
    ExpectSlot(44, {IT_BRUSH, 10});
    ExpectSlot(45, {IT_FIBRE, 1});
}

TEST_F(RecipesTest, CraftingSlotsThatMatchNoRecipeChangeNothing) {
    // Only an exact match crafts. Too few items, an extra item, a repeated item split over slots,
    // or empty slots each leave every slot as it was.
    const std::vector<std::vector<InventorySlot>> cases = {
        {{IT_FERN, 4}, {}, {}},                             // too few
        {{IT_BRUSH, 10}, {IT_FIBRE, 1}, {IT_LOG, 1}},       // an item no recipe takes
        {{IT_BRUSH, 5}, {IT_BRUSH, 5}, {IT_FIBRE, 1}},      // the same item twice
        {{IT_FERN, 3}, {IT_FERN, 2}, {}},                   // split over two slots
        {{}, {}, {}},                                       // nothing
    };
    for (const auto& craft : cases) {
        Craft(craft);
        for (int i = 0; i < 3; ++i) ExpectSlot(MAX_ITEM_INV_AMOUNT + i, craft[size_t(i)]);
        ExpectSlot(ITEM_CRAFT_SLOT, {IT_NONE, 0});
    }
}

} // namespace
