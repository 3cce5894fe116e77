#include "tools/bake/HeroRig.h"

namespace {
// One side's arm and leg joints, on the left (+x); the right side mirrors x.
struct SideJoints {
    Vec3 clavicle, shoulder, elbow, wrist, hip, knee, ankle;
};
const SideJoints kLeft = {
    {0.04f, 1.44f, 0.0f},  {0.19f, 1.44f, 0.0f},   {0.225f, 1.16f, 0.01f}, {0.245f, 0.91f, 0.0f},
    {0.095f, 0.93f, 0.0f}, {0.10f, 0.51f, -0.01f}, {0.10f, 0.09f, 0.02f},
};

Vec3 Mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
} // namespace

Skeleton HeroSkeleton() {
    using namespace HeroBone;
    Skeleton s(Count);
    s[Pelvis] = {-1, {0, 0.96f, 0}};
    s[Spine] = {Pelvis, {0, 1.10f, 0}};
    s[Chest] = {Spine, {0, 1.28f, 0}};
    s[Head] = {Chest, {0, 1.50f, 0}};
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto at = [&](Vec3 v) { return left ? v : Mirrored(v); };
        const int clavicle = left ? LeftClavicle : RightClavicle;
        s[size_t(clavicle)] = {Chest, at(kLeft.clavicle)};
        s[size_t(clavicle + 1)] = {clavicle, at(kLeft.shoulder)};
        s[size_t(clavicle + 2)] = {clavicle + 1, at(kLeft.elbow)};
        s[size_t(clavicle + 3)] = {clavicle + 2, at(kLeft.wrist)};
        const int thigh = left ? LeftThigh : RightThigh;
        s[size_t(thigh)] = {Pelvis, at(kLeft.hip)};
        s[size_t(thigh + 1)] = {thigh, at(kLeft.knee)};
        s[size_t(thigh + 2)] = {thigh + 1, at(kLeft.ankle)};
    }
    return s;
}

Vec3 HeroGrip() { return Mirrored(kLeft.wrist) + Vec3{0.0f, -0.075f, -0.005f}; }
