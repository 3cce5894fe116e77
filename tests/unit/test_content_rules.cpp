/*
 * Tests the world content rules: how BiomeOf maps a height to a biome at its thresholds, how each
 * biome picks an item from a random value and a tree-function value, which items SolidItem treats
 * as solid, and the wide names ItemName returns. Each table row is checked on its own, and its
 * inputs are streamed into the failure message so a failing row can be found.
 */
#include "world/ContentRules.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// The rows pin both boundaries. A height of 0.7 or above is meadow, -0.7 or below is swamp, and
// anything strictly between is forest, so 0.69999 and -0.69999 both give forest.
TEST(ContentRules, BiomeSplitIncludesItsThresholds) {
    const struct {
        float height;
        int biome;
    } cases[] = {
        {0.7f, BT_MEADOW},    {0.70001f, BT_MEADOW}, {4.9f, BT_MEADOW},  {0.69999f, BT_FOREST},
        {0.0f, BT_FOREST},    {-0.69999f, BT_FOREST}, {-0.7f, BT_SWAMP}, {-4.9f, BT_SWAMP},
    };
    for (const auto& c : cases) EXPECT_EQ(BiomeOf(c.height), c.biome) << c.height;
}

// Selects which rule function Apply calls; WOODLAND is reached through the default branch, as is
// any other value.
enum Rule { MEADOW, SWAMP, FOREST, WOODLAND };

struct RuleCase {
    Rule rule;
    float random;
    float treeFunction;
    int item;
};

// SwampItem takes only the random value, so treeFunction is dropped for swamp rows.
int Apply(const RuleCase& c) {
    switch (c.rule) {
    case MEADOW: return MeadowItem(c.random, c.treeFunction);
    case SWAMP: return SwampItem(c.random);
    case FOREST: return ForestItem(c.random, c.treeFunction);
    default: return WoodlandItem(c.random, c.treeFunction);
    }
}

// Each pair of rows sits just on either side of a threshold, and comparisons are strict. In
// meadow, a tree function of 0.21 gives a tree, but 0.2 falls through to the random checks, where
// 0.99 gives brush. Random 0.96 still gives brush, while 0.95 drops to sunflower.
TEST(ContentRules, FirstMatchingLineWinsWithStrictComparisons) {
    const RuleCase cases[] = {
        // Meadow: trees and boulders by the tree function before any flower.
        {MEADOW, 0.99f, 0.21f, CI_TREE},
        {MEADOW, 0.99f, 0.2f, CI_BRUSH},
        {MEADOW, 0.0f, -0.5f, CI_BOULDER},
        {MEADOW, 0.0f, -0.49f, CI_NONE},
        {MEADOW, 0.96f, 0.0f, CI_BRUSH},
        {MEADOW, 0.95f, 0.0f, CI_SUNFLOWER},
        {MEADOW, 0.8f, 0.0f, CI_DANDELION},
        {MEADOW, 0.6f, 0.0f, CI_NONE},
        {MEADOW, -0.99f, 0.0f, CI_NONE},
        // Swamp ignores the tree function.
        {SWAMP, 0.76f, 0.9f, CI_TUSSOCK},
        {SWAMP, 0.75f, 0.9f, CI_REED},
        {SWAMP, 0.6f, -0.9f, CI_CAMOMILE},
        {SWAMP, 0.5f, 0.9f, CI_NONE},
        // Forest: firs above 0.1, bold ones from random 0.5 on.
        {FOREST, 0.49f, 0.11f, CI_FIR},
        {FOREST, 0.5f, 0.11f, CI_BOLDFIR},
        {FOREST, 0.99f, 0.1f, CI_FERN},
        {FOREST, 0.0f, 0.1f, CI_NONE},
        {FOREST, 0.99f, -0.41f, CI_WHEAT},
        {FOREST, 0.99f, -0.4f, CI_FERN},
        {FOREST, 0.98f, 0.0f, CI_MUSHROOM},
        {FOREST, 0.94f, 0.0f, CI_NONE},
        // Location 1: three trees where the tree function is positive.
        {WOODLAND, 0.31f, 0.01f, CI_TT1},
        {WOODLAND, 0.3f, 0.01f, CI_TT2},
        {WOODLAND, -0.29f, 0.01f, CI_TT2},
        {WOODLAND, -0.3f, 0.01f, CI_TT3},
        {WOODLAND, 0.9f, 0.0f, CI_NONE},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(Apply(c), c.item) << "rule " << c.rule << " random " << c.random << " tree " << c.treeFunction;
}

// Walks every value from 0 through CI_NONE, so items must be numbered contiguously from 0 with
// CI_NONE last. Only the four listed kinds may report solid.
TEST(ContentRules, OnlyTreesFirsAndBouldersAreSolid) {
    for (int item = 0; item <= CI_NONE; ++item) {
        const bool expected = item == CI_FIR || item == CI_BOLDFIR || item == CI_TREE || item == CI_BOULDER;
        EXPECT_EQ(SolidItem(item), expected) << item;
    }
}

// Out-of-range values on both sides, -1 and 99, fall back to the name of CI_NONE.
TEST(ContentRules, ItemNamesMatchTheirValues) {
    EXPECT_STREQ(ItemName(CI_BRUSH), L"CI_BRUSH");
    EXPECT_STREQ(ItemName(CI_BOLDFIR), L"CI_BOLDFIR");
    EXPECT_STREQ(ItemName(CI_CAMOMILE), L"CI_CAMOMILE");
    EXPECT_STREQ(ItemName(CI_NONE), L"CI_NONE");
    EXPECT_STREQ(ItemName(-1), L"CI_NONE");
    EXPECT_STREQ(ItemName(99), L"CI_NONE");
}

} // namespace
