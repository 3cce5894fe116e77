/*
 * Builds the devil's skeleton by passing his own joint positions to the shared two-legged builder.
 * It then appends three tail bones: the first hangs on the pelvis and each later one on the bone
 * before it. The tail tip is a bind-pose point beyond the last bone.
 */
#include "tools/bake/DevilRig.h"

namespace {
const BipedJoints kDevil = {
    {0, 0.86f, 0.02f},     {0, 0.98f, 0.02f},       {0, 1.14f, 0.0f},       {0, 1.33f, -0.07f},
    {0.04f, 1.28f, -0.01f}, {0.19f, 1.27f, 0.0f},   {0.235f, 1.0f, 0.04f},  {0.255f, 0.74f, 0.0f},
    {0.1f, 0.84f, 0.02f},  {0.11f, 0.47f, -0.07f},  {0.11f, 0.11f, 0.05f},
};
} // namespace

Skeleton DevilSkeleton() {
    Skeleton s = BipedSkeleton(kDevil);
    s.push_back({BipedBone::Pelvis, {0, 0.84f, 0.13f}});
    s.push_back({DevilBone::TailRoot, {0, 0.66f, 0.36f}});
    s.push_back({DevilBone::TailMiddle, {0, 0.56f, 0.6f}});
    return s;
}

Vec3 DevilTailTip() { return {0, 0.6f, 0.82f}; }
