// The hero's thirteen clips, in the order of his model file: stand with a weapon, two
// swings, the overhead chop, an idle, run with a weapon, stand, punch, wave, look
// around, die, run and pick up. Every attack lands its blow at the middle of its clip,
// where the game applies the damage.
#pragma once
#include "tools/bake/ClipKit.h"

std::vector<ClipDesc> HeroClips();
