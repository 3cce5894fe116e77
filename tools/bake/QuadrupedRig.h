// The four-legged creatures (wolf, boar, bear) share one skeleton and one way of
// building their bodies; each kind gives its own proportions, texture and extras (tusks,
// a mane). The body runs along z with the head at -z.
#pragma once
#include "tools/bake/Painting.h"
#include "tools/bake/RigKit.h"

namespace QuadBone {
enum : int {
    Hips, Chest, Neck, Head, Jaw,
    FrontLeftUpper, FrontLeftLower, FrontLeftPaw,
    FrontRightUpper, FrontRightLower, FrontRightPaw,
    BackLeftUpper, BackLeftLower, BackLeftPaw,
    BackRightUpper, BackRightLower, BackRightPaw,
    Tail, TailTip,
    Count
};
} // namespace QuadBone

// Where each part is painted in a quadruped's 256 x 256 texture.
namespace QuadAtlas {
const PixelRect body = {0, 0, 128, 128};     // the trunk: u = 0 under the belly, 0.5 on the back
const PixelRect coat = {128, 0, 192, 64};    // head, neck and upper legs
const PixelRect legs = {192, 0, 256, 64};    // lower legs and paws, darker towards the ground
const PixelRect muzzle = {128, 64, 192, 128};
const PixelRect nose = {192, 64, 224, 96};
const PixelRect eye = {224, 64, 256, 96};
const PixelRect mouth = {192, 96, 224, 128};
const PixelRect horn = {224, 96, 256, 128};  // tusks and claws
const PixelRect tail = {0, 128, 64, 256};
const PixelRect ear = {64, 128, 128, 192};
const PixelRect mane = {64, 192, 128, 256};
} // namespace QuadAtlas

struct QuadrupedShape {
    // Top joints of the legs: their height, their place along the body and half the
    // distance between the left and right leg.
    float shoulderY, shoulderZ, hipY, hipZ, legX;
    float frontLegR, backLegR, pawR; // thickness at the top of a leg, paw size
    std::vector<LoftRing> trunk;     // from the rump (+z) to the breast (-z)
    Vec3 neckBase, headJoint;        // the neck turns at its base, the head at its top
    float neckR;
    Vec3 skull, skullR;              // skull centre (from the head joint) and radii
    float snoutLength, snoutR;       // forward from the skull's front
    float earSize;
    bool pointedEars;
    Vec3 tailBase;                   // on the rump
    float tailLength, tailR, tailDrop; // tailDrop: how far the tail hangs, 0 to 1
};

Skeleton QuadrupedSkeleton(const QuadrupedShape& shape);

// The middle of the snout's front end in the bind pose, where extras such as tusks sit.
Vec3 SnoutTip(const QuadrupedShape& shape);

// Trunk, neck, head with a hinged jaw, eyes, ears, four legs and the tail.
SkinnedMesh QuadrupedMesh(const QuadrupedShape& shape, const Skeleton& skeleton, const Image& texture);
