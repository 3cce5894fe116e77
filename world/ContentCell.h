// What one terrain cell holds: at most one content item, its solidity, the work hits it
// still takes, where its model instance stands, and the ground kind it grew on.
#pragma once
#include "core/NumXY.h"

// Content item values. In location 0 the value is also the index of the item's model.
enum CELL_ITEM {
    CI_BRUSH = 0,
    CI_FERN = 1,
    CI_MUSHROOM = 2,
    CI_FIR = 3,
    CI_BOLDFIR = 4,
    CI_TREE = 5,
    CI_BOULDER = 6,
    CI_REED = 7,
    CI_SUNFLOWER = 8,
    CI_TUSSOCK = 9,
    CI_DANDELION = 10,
    CI_WHEAT = 11,
    CI_CAMOMILE = 12,
    CI_STUMP = 13,
    CI_NONE = 14,
    // Location 1's three trees.
    CI_TT1 = 0,
    CI_TT2 = 1,
    CI_TT3 = 2,
};

enum BIOME_TYPE {
    BT_SWAMP = 0,
    BT_FOREST = 1,
    BT_MEADOW = 2,
    BT_WOODLAND = 3,
    BT_NONE = 4,
};

// Hits a solid item takes before it is felled or broken.
const int SOLID_ITEM_HITS = 3;

struct ContentCell {
    int item = CI_NONE;
    bool solid = false;
    int hits = 0;
    NumXY<float> itemPosition;
    int biome = BT_NONE;
};
