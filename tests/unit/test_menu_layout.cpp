// The in-game menu's geometry without a GPU: which layout a window gets, where each slot's
// icon goes and which slot lies under the cursor.
#include "ui/Inventory.h"
#include "ui/MenuLayout.h"

#include <gtest/gtest.h>

namespace {

// References into menuLayoutTable, indexed by MENU_SIZE, shared by the tests below.
const MenuLayout& medium = menuLayoutTable[MS_MEDIUM];
const MenuLayout& small = menuLayoutTable[MS_SMALL];

// The medium layout needs both a width of at least 1200 and a height of at least 900; 2000x899 is
// too short and falls back to small.
TEST(MenuLayout, WindowsSmallerThanTheMediumPageGetTheSmallLayout) {
    const struct {
        NumXY<UINT> window;
        MENU_SIZE expected;
    } cases[] = {
        {{1199, 900}, MS_SMALL}, {{1200, 899}, MS_SMALL}, {{800, 600}, MS_SMALL}, {{640, 480}, MS_SMALL},
        {{1200, 900}, MS_MEDIUM}, {{1920, 1080}, MS_MEDIUM}, {{2000, 899}, MS_SMALL},
    };
    for (const auto& c : cases) {
        // The window size is printed so a failing row can be told apart from the others.
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        EXPECT_EQ(ComputeMenuSize(c.window), c.expected);
    }
}

// In the medium 1200x900 layout the bag grid has 11 columns at a pitch of 90 px, so slot 10 is 900
// px right of slot 0 and slot 11 starts the next row 90 px lower; slot 43 is the last bag slot.
// Slots 44 to 46 form a row at a pitch of 153 px, then come the result and hand slots.
TEST(MenuLayout, IconPositionsOfEverySlotKind) {
    const struct {
        const MenuLayout* layout;
        NumXY<UINT> window;
        int slot;
        NumXY<int> expected;
    } cases[] = {
        {&medium, {1200, 900}, 0, {144, 527}},
        {&medium, {1200, 900}, 10, {1044, 527}},
        {&medium, {1200, 900}, 11, {144, 617}},
        {&medium, {1200, 900}, 43, {1044, 797}},
        {&medium, {1200, 900}, 44, {190, 385}},
        {&medium, {1200, 900}, 45, {343, 385}},
        {&medium, {1200, 900}, 46, {496, 385}},
        {&medium, {1200, 900}, 47, {343, 137}},
        {&medium, {1200, 900}, 48, {745, 257}},
        // Odd sizes are halved as unsigned integers.
        {&medium, {1201, 901}, 0, {144, 527}},
        {&small, {800, 600}, 0, {100, 351}},
        {&small, {800, 600}, 43, {700, 531}},
        {&small, {800, 600}, 46, {337, 264}},
        {&small, {800, 600}, 47, {229, 97}},
        {&small, {800, 600}, 48, {498, 174}},
        {&small, {1024, 768}, 0, {212, 435}},
        // Indices that name no slot.
        {&medium, {1200, 900}, 49, {0, 0}},
        {&medium, {1200, 900}, -1, {0, 0}},
    };
    // The small layout at 1024x768 puts slot 0 112 px right and 84 px lower than at 800x600, half
    // of the 224 and 168 px growth, so icons are placed relative to the window centre.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " in " << c.window.x << "x" << c.window.y);
        EXPECT_EQ(IconPosition(*c.layout, c.window, c.slot), c.expected);
    }
}

// An icon is 64 px square and its click area includes both the near and the far edge, so offsets 0
// to 64 hit and 65 misses; the rest of each 90 px pitch is a gap.
TEST(MenuLayout, SlotUnderTheCursorWithItsGapsAndEdges) {
    // The medium layout's own minimum window, so the icon positions match the table above.
    const NumXY<UINT> window(1200, 900);
    const struct {
        int x, y;
        int expected;
        const char* what;
    } cases[] = {
        {144, 527, 0, "slot 0's corner"},
        {144 + 60, 527, 0, "60 px into slot 0"},
        {144 + 64, 527 + 64, 0, "the icon's far corner"},
        {144 + 65, 527, -1, "just past the icon"},
        {144 + 70, 527, -1, "the gap after slot 0"},
        {144 + 90, 527, 1, "slot 1's corner"},
        {143, 527, -1, "left of the grid"},
        {144, 526, -1, "above the grid"},
        {144 + 990, 527, -1, "the grid's right edge line"},
        {144, 527 + 360, -1, "the grid's bottom edge line"},
        {144 + 900 + 10, 527 + 270 + 10, 43, "inside the last slot"},
        {144 + 10, 527 + 75, -1, "the gap below slot 0"},
        // The crafting row's click area covers the same part of its wider pitch.
        {190, 385, 44, "crafting slot 44's corner"},
        {190 + 108, 385, 44, "0.706 of the crafting pitch"},
        {190 + 109, 385, -1, "0.712 of the crafting pitch"},
        {190 + 153, 385, 45, "crafting slot 45"},
        {190 + 306 + 50, 385 + 50, 46, "crafting slot 46"},
        {190 + 459, 385, -1, "the row's right edge line"},
        {190, 385 + 108, 44, "0.706 of the pitch below the row"},
        {190, 385 + 109, -1, "0.712 of the pitch below the row"},
        // The bag grid begins within the crafting row's pitch and is tested first.
        {190, 527, 0, "the bag grid below the row"},
        // Result and hand slots, edges included.
        {343, 137, 47, "result slot corner"},
        {343 + 64, 137 + 64, 47, "result slot far corner"},
        {343 + 65, 137, -1, "right of the result slot"},
        {745, 257, 48, "hand slot corner"},
        {745 + 64, 257 + 64, 48, "hand slot far corner"},
        {745, 257 + 65, -1, "below the hand slot"},
        {0, 0, -1, "window corner"},
        {-5, -5, -1, "outside the window"},
    };
    // The description is traced instead of the coordinates, which are hard to read back from the
    // case list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // -1 means no slot: gaps, edges one pitch past the last column or row, and points outside
        // the window.
        EXPECT_EQ(SlotUnderCursor(medium, window, c.x, c.y), c.expected);
    }
}

// Round trip between the two functions: the corner, centre and far corner of every slot's icon
// must map back to that slot, in both layouts, at the layout's smallest window and at a larger
// one.
TEST(MenuLayout, EverySlotsIconCornerIsUnderTheCursorInBothLayouts) {
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL}) {
        const MenuLayout& layout = menuLayoutTable[size];
        // 1600x1000 is larger than both layouts' minimum sizes, so centring offsets differ from
        // those at the minimum window.
        for (NumXY<UINT> window : {layout.minWindow, NumXY<UINT>(1600, 1000)})
            for (int slot = 0; slot < MAX_ITEM_AMOUNT; ++slot) {
                SCOPED_TRACE(testing::Message() << "layout " << size << " slot " << slot);
                const NumXY<int> corner = IconPosition(layout, window, slot);
                // iconSize is unsigned; it is converted so the corner offsets stay in int.
                const int s = int(layout.iconSize);
                EXPECT_EQ(SlotUnderCursor(layout, window, corner.x, corner.y), slot);
                EXPECT_EQ(SlotUnderCursor(layout, window, corner.x + s / 2, corner.y + s / 2), slot);
                EXPECT_EQ(SlotUnderCursor(layout, window, corner.x + s, corner.y + s), slot);
            }
    }
}

} // namespace
