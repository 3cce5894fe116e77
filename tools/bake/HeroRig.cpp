/*
 * Passes the hero's joint positions to the shared two-legged builder and derives his grip from
 * them.
 */
#include "tools/bake/HeroRig.h"

namespace {
const BipedJoints kHero = {
    {0, 0.96f, 0},         {0, 1.10f, 0},          {0, 1.28f, 0},          {0, 1.50f, 0},
    {0.04f, 1.44f, 0.0f},  {0.19f, 1.44f, 0.0f},   {0.225f, 1.16f, 0.01f}, {0.245f, 0.91f, 0.0f},
    {0.095f, 0.93f, 0.0f}, {0.10f, 0.51f, -0.01f}, {0.10f, 0.09f, 0.02f},
};
} // namespace

Skeleton HeroSkeleton() { return BipedSkeleton(kHero); }

// Negating x mirrors the wrist to the right side (-x). The fist's middle then sits 0.075 below it
// and 0.005 forward.
Vec3 HeroGrip() { return Vec3{-kHero.wrist.x, kHero.wrist.y, kHero.wrist.z} + Vec3{0.0f, -0.075f, -0.005f}; }
