/*
 * Tests ContentStore, which keeps one copy of a ContentGrid for each region coordinate. Save
 * returns false for regions outside -1024 to 1023 on either axis. Find returns nullptr for regions
 * never saved or rejected. GridWith marks two cells of a 4 by 4 grid so each stored copy can be
 * identified, and its fields other than item can be checked.
 */
#include "world/ContentStore.h"

#include <gtest/gtest.h>

namespace {

// The item value tells which region a grid was saved under. Untouched cells keep the ContentCell
// defaults, which the test expects to read as CI_NONE.
ContentGrid GridWith(int item) {
    ContentGrid grid(4, std::vector<ContentCell>(4));
    grid[1][2].item = item;
    grid[1][2].solid = true;
    grid[1][2].hits = 2;
    grid[3][0].biome = BT_SWAMP;
    return grid;
}

TEST(ContentStore, RemembersEachRegionSeparately) {
    ContentStore store;
    // Neighbours in one block, neighbours across block and sign borders, the corners of
    // the covered range.
    const NumXY<int> regions[] = {{0, 0},   {1, 0},     {0, 1},      {-1, 0},     {15, 15},
                                  {16, 15}, {-16, -17}, {1023, 1023}, {-1024, -1024}, {1023, -1024}};
    // Each region is checked absent before it is saved, so keys that collide, such as {1,0} and
    // {-1,0}, would show up as an early hit.
    for (int k = 0; k < int(std::size(regions)); ++k) {
        EXPECT_EQ(store.Find(regions[k]), nullptr);
        ASSERT_TRUE(store.Save(regions[k], GridWith(k)));
    }
    for (int k = 0; k < int(std::size(regions)); ++k) {
        const ContentGrid* saved = store.Find(regions[k]);
        ASSERT_NE(saved, nullptr) << regions[k];
        EXPECT_EQ((*saved)[1][2].item, k) << regions[k];
        EXPECT_TRUE((*saved)[1][2].solid);
        EXPECT_EQ((*saved)[1][2].hits, 2);
        EXPECT_EQ((*saved)[3][0].biome, BT_SWAMP);
        EXPECT_EQ((*saved)[0][0].item, CI_NONE);
    }
    // These neighbour saved regions but were never saved themselves.
    EXPECT_EQ(store.Find(NumXY<int>(2, 0)), nullptr);
    EXPECT_EQ(store.Find(NumXY<int>(-2, 0)), nullptr);
}

// Editing the caller's grid after Save must not reach the stored copy. A second Save at the same
// region replaces it.
TEST(ContentStore, SavingAgainReplacesTheCopy) {
    ContentStore store;
    ContentGrid grid = GridWith(CI_FIR);
    ASSERT_TRUE(store.Save(NumXY<int>(-3, 7), grid));
    grid[1][2].item = CI_STUMP;
    EXPECT_EQ((*store.Find(NumXY<int>(-3, 7)))[1][2].item, CI_FIR);
    ASSERT_TRUE(store.Save(NumXY<int>(-3, 7), grid));
    EXPECT_EQ((*store.Find(NumXY<int>(-3, 7)))[1][2].item, CI_STUMP);
}

// 1024 and -1025 lie one step past the accepted corners used in the previous test.
TEST(ContentStore, RegionsOutsideTheStoreAreNotSaved) {
    ContentStore store;
    const NumXY<int> outside[] = {{1024, 0}, {0, 1024}, {-1025, 0}, {0, -1025}, {100000, -100000}};
    for (const NumXY<int>& r : outside) {
        EXPECT_FALSE(store.Save(r, GridWith(CI_TREE))) << r;
        EXPECT_EQ(store.Find(r), nullptr) << r;
    }
}

} // namespace
