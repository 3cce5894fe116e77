// The devil: the two-legged skeleton in a hunched build with long arms and legs bent
// like a goat's, and a tail of three bones.
#pragma once
#include "tools/bake/BipedRig.h"

namespace DevilBone {
enum : int { TailRoot = BipedBone::Count, TailMiddle, TailEnd, Count };
} // namespace DevilBone

Skeleton DevilSkeleton();

// Where the tail's tip ends in the bind pose.
Vec3 DevilTailTip();
