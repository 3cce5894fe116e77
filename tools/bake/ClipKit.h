// Animation clips for the content baker: poses at key times, eased into one another and
// sampled into the whole frames the game plays.
#pragma once
#include "tools/bake/RigKit.h"

#include <vector>

// Each bone's turn about its joint in degrees: (x, y, z) = (pitch, yaw, roll), applied
// as roll, then pitch, then yaw. With y up and the model facing -z, +x swings a hanging
// limb forward and tips an upright one backwards, +y turns to the model's right, +z
// swings a hanging limb towards +x (the model's left side). `shift` moves the root.
struct Pose {
    explicit Pose(size_t bones) : turns(bones, Vec3{0, 0, 0}), shift{0, 0, 0} {}
    // Adds `degrees` to the bone's turn.
    Pose& Turn(int bone, Vec3 degrees) {
        turns[size_t(bone)] = turns[size_t(bone)] + degrees;
        return *this;
    }

    std::vector<Vec3> turns;
    Vec3 shift;
};

struct ClipKey {
    float at; // fraction of the clip, 0 to 1
    Pose pose;
};

// A looping clip's keys lie in [0, 1) and its last frame leads back into its first; a
// clip played once runs from its key at 0 to its key at 1 and ends on it. Keys are joined
// by Catmull-Rom curves (a clip played once eases in and out at its ends).
struct ClipDesc {
    float seconds;
    bool loops;
    std::vector<ClipKey> keys;
};

// Whole frames at `fps`: the number of frames a clip of this length takes (at least one).
UINT FrameCount(const ClipDesc& clip, UINT fps);

// The pose at fraction `at` of the clip.
Pose PoseAt(const ClipDesc& clip, float at);

// The file keys of one pose (B keys in bone order).
std::vector<AnimKey> PoseKeys(const Skeleton& skeleton, const Pose& pose);

// Keys of every frame of `clip`, frame by frame and bone by bone. Each frame is lifted or
// lowered so that the lowest point of `mesh` in that frame rests on y = 0: feet stand on
// the ground, a crouch stays down and a fallen body lies on it.
std::vector<AnimKey> SampleClip(const Skeleton& skeleton, const SkinnedMesh& mesh, const ClipDesc& clip,
                                UINT fps);
