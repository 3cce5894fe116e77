/*
 * Builds the biped skeleton from joint places, filling the spine chain and then each side's arm
 * and leg. The right side is made from the left joints by negating x. Each limb bone is written at
 * an offset from its first bone, so the code depends on BipedBone's enumeration keeping each
 * limb's bones consecutive.
 */
#include "tools/bake/BipedRig.h"

Skeleton BipedSkeleton(const BipedJoints& j) {
    using namespace BipedBone;
    Skeleton s(Count);
    s[Pelvis] = {-1, j.pelvis};
    s[Spine] = {Pelvis, j.spine};
    s[Chest] = {Spine, j.chest};
    s[Head] = {Chest, j.head};
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto at = [&](Vec3 v) { return left ? v : Vec3{-v.x, v.y, v.z}; };
        const int clavicle = left ? LeftClavicle : RightClavicle;
        s[size_t(clavicle)] = {Chest, at(j.clavicle)};
        // clavicle + 1 is the upper arm and clavicle + 3 is the hand, because the enumeration
        // lists each arm's bones together.
        s[size_t(clavicle + 1)] = {clavicle, at(j.shoulder)};
        s[size_t(clavicle + 2)] = {clavicle + 1, at(j.elbow)};
        s[size_t(clavicle + 3)] = {clavicle + 2, at(j.wrist)};
        const int thigh = left ? LeftThigh : RightThigh;
        s[size_t(thigh)] = {Pelvis, at(j.hip)};
        s[size_t(thigh + 1)] = {thigh, at(j.knee)};
        s[size_t(thigh + 2)] = {thigh + 1, at(j.ankle)};
    }
    return s;
}
