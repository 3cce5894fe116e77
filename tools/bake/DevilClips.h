// The devil's four clips: 0 idle, 1 walk, 2 dying, 3 attack (a claw swipe striking at the
// middle of the clip).
#pragma once
#include "tools/bake/ClipKit.h"

std::vector<ClipDesc> DevilClips();
