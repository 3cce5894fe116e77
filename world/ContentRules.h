// The content rules: which item a cell gets from its corner height, the tree function and
// a position-keyed random value. Pure decisions; the region places what they choose.
#pragma once
#include "world/ContentCell.h"

// Location 0's ground kind by the height of the cell's corner vertex.
int BiomeOf(float cornerHeight);

// Location 0's rules; CI_NONE when the cell stays empty. Every comparison is strict.
int MeadowItem(float random, float treeFunction);
int SwampItem(float random);
int ForestItem(float random, float treeFunction);
// Location 1's rule.
int WoodlandItem(float random, float treeFunction);

// Whether a generated item of location 0 blocks movement and takes work hits.
bool SolidItem(int item);

// The enumerator name of a location 0 item ("CI_TREE"), for failure texts.
const wchar_t* ItemName(int item);
