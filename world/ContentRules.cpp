/*
 * Maps noise values to ground kinds and content items. Each rule tests its thresholds in a fixed
 * order, so the tree function decides before the random value is looked at.
 */
#include "world/ContentRules.h"

int BiomeOf(float cornerHeight) {
    // Unlike the item rules, these bounds are inclusive: exactly 0.7 is meadow and exactly −0.7 is
    // swamp.
    if (cornerHeight >= 0.7f) return BT_MEADOW;
    if (cornerHeight <= -0.7f) return BT_SWAMP;
    return BT_FOREST;
}

int MeadowItem(float random, float treeFunction) {
    if (treeFunction > 0.2f) return CI_TREE;
    if (treeFunction < -0.49f) return CI_BOULDER;
    if (random > 0.95f) return CI_BRUSH;
    if (random > 0.8f) return CI_SUNFLOWER;
    if (random > 0.6f) return CI_DANDELION;
    return CI_NONE;
}

int SwampItem(float random) {
    if (random > 0.75f) return CI_TUSSOCK;
    if (random > 0.6f) return CI_REED;
    if (random > 0.5f) return CI_CAMOMILE;
    return CI_NONE;
}

int ForestItem(float random, float treeFunction) {
    // A tree cell is split by the random value; exactly 0.5 gives CI_BOLDFIR.
    if (treeFunction > 0.1f) return random < 0.5f ? CI_FIR : CI_BOLDFIR;
    if (treeFunction < -0.4f) return CI_WHEAT;
    if (random > 0.98f) return CI_FERN;
    if (random > 0.94f) return CI_MUSHROOM;
    return CI_NONE;
}

int WoodlandItem(float random, float treeFunction) {
    // The test is written negated so that a NaN tree function also leaves the cell empty.
    if (!(treeFunction > 0.0f)) return CI_NONE;
    if (random > 0.3f) return CI_TT1;
    if (random > -0.3f) return CI_TT2;
    return CI_TT3;
}

bool SolidItem(int item) {
    return item == CI_FIR || item == CI_BOLDFIR || item == CI_TREE || item == CI_BOULDER;
}

const wchar_t* ItemName(int item) {
    static const wchar_t* const names[] = {
        L"CI_BRUSH", L"CI_FERN",      L"CI_MUSHROOM", L"CI_FIR",   L"CI_BOLDFIR",
        L"CI_TREE",  L"CI_BOULDER",   L"CI_REED",     L"CI_SUNFLOWER", L"CI_TUSSOCK",
        L"CI_DANDELION", L"CI_WHEAT", L"CI_CAMOMILE", L"CI_STUMP", L"CI_NONE",
    };
    // The CI_TT values share 0–2 with CI_BRUSH to CI_MUSHROOM, so they get those names.
    if (item < 0 || item > CI_NONE) return L"CI_NONE";
    return names[item];
}
