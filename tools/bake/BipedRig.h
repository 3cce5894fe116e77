// The skeleton of the two-legged characters (the hero and the devil): a spine of pelvis,
// waist, chest and head, two arms from the collarbones and two legs. Models face -z, so
// the left side is +x.
#pragma once
#include "tools/bake/RigKit.h"

namespace BipedBone {
enum : int {
    Pelvis, Spine, Chest, Head,
    LeftClavicle, LeftUpperArm, LeftForearm, LeftHand,
    RightClavicle, RightUpperArm, RightForearm, RightHand,
    LeftThigh, LeftShin, LeftFoot,
    RightThigh, RightShin, RightFoot,
    Count
};
} // namespace BipedBone

// Joint places: the spine's on the midline, the limbs' on the left side (the right side
// mirrors x).
struct BipedJoints {
    Vec3 pelvis, spine, chest, head;
    Vec3 clavicle, shoulder, elbow, wrist;
    Vec3 hip, knee, ankle;
};

// BipedBone::Count bones in enumeration order; the pelvis is the root.
Skeleton BipedSkeleton(const BipedJoints& joints);
