// The hero's skeleton, shared by his model and by the tools he holds: a tool is drawn
// with the right hand's bone, so its mesh is placed where that hand is in the bind pose.
#pragma once
#include "tools/bake/BipedRig.h"

namespace HeroBone = BipedBone;
static_assert(HeroBone::RightHand == 11, "the game draws the tool with bone 11");

// About 1.8 tall, standing on y = 0 and facing -z; his right side is -x. The arms hang
// a little away from the body.
Skeleton HeroSkeleton();

// The middle of the right fist in the bind pose. A held tool's handle runs through it
// along z, the tool pointing forward (-z), its working edge down (-y).
Vec3 HeroGrip();
