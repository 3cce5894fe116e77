/*
 * Turns clip descriptions into sampled animation keys. PoseAt finds the key segment for a time,
 * builds Catmull-Rom tangents from the neighbouring keys through KeyAt, and eases each bone turn
 * and the root shift with a Hermite curve. PoseKeys turns a pose into one key per bone. SampleClip
 * does this for every frame and grounds the result on the skinned mesh.
 */
#include "tools/bake/ClipKit.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace DirectX;

namespace {
const float kDegrees = 3.14159265f / 180.0f;

// A key of the endless sequence a looping clip repeats, or of the clamped one of a clip
// played once: index -1 is the last key a period earlier, and so on.
struct KeyRef {
    float at;
    const Pose* pose;
};

KeyRef KeyAt(const ClipDesc& clip, int index) {
    const int count = int(clip.keys.size());
    if (!clip.loops) {
        // A clip played once repeats its first key before the start and its last key after the
        // end.
        const ClipKey& key = clip.keys[size_t(std::clamp(index, 0, count - 1))];
        return {key.at, &key.pose};
    }
    // This is floor division. With 4 keys, index -1 gives period -1, key 3 and time key.at - 1,
    // while index 5 gives key 1 and time key.at + 1.
    const int period = index >= 0 ? index / count : -((-index + count - 1) / count);
    const ClipKey& key = clip.keys[size_t(index - period * count)];
    return {key.at + float(period), &key.pose};
}

Vec3 Hermite(Vec3 p0, Vec3 m0, Vec3 p1, Vec3 m1, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return p0 * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + p1 * (-2 * u3 + 3 * u2) + m1 * (u3 - u2);
}

// Catmull-Rom tangent at key `k` for the segment of length `span`; zero at the ends of a
// clip played once.
Vec3 Tangent(const ClipDesc& clip, int k, float span, const std::function<Vec3(const Pose&)>& value) {
    const int count = int(clip.keys.size());
    // A clip played once has zero tangents at its first and last keys, so it eases in and out.
    if (!clip.loops && (k <= 0 || k >= count - 1)) return {0, 0, 0};
    const KeyRef before = KeyAt(clip, k - 1), after = KeyAt(clip, k + 1);
    const float run = after.at - before.at;
    // Two keys at the same time would divide by zero, so their tangent is set to zero instead.
    if (run <= 0.0f) return {0, 0, 0};
    return (value(*after.pose) - value(*before.pose)) * (span / run);
}
} // namespace

UINT FrameCount(const ClipDesc& clip, UINT fps) {
    // The frame count is rounded, so 0.9 seconds at 30 fps gives 27 frames; a zero-length clip
    // still gives one.
    return std::max(1u, UINT(std::lround(clip.seconds * float(fps))));
}

Pose PoseAt(const ClipDesc& clip, float at) {
    const int count = int(clip.keys.size());
    if (count == 1) return clip.keys.front().pose;
    // The segment [k, k + 1] that holds `at`.
    int k = 0;
    if (clip.loops) {
        at -= std::floor(at);
        // Starting at -1 lets a time before the first key fall in the segment from the last key of
        // the previous period.
        k = -1;
        while (KeyAt(clip, k + 1).at <= at) ++k;
    } else {
        at = std::clamp(at, clip.keys.front().at, clip.keys.back().at);
        while (k + 1 < count - 1 && clip.keys[size_t(k + 1)].at <= at) ++k;
    }
    const KeyRef a = KeyAt(clip, k), b = KeyAt(clip, k + 1);
    const float span = b.at - a.at;
    const float u = span > 0.0f ? (at - a.at) / span : 0.0f;

    Pose pose = *a.pose;
    for (size_t bone = 0; bone < pose.turns.size(); ++bone) {
        auto turn = [bone](const Pose& p) { return p.turns[bone]; };
        pose.turns[bone] = Hermite(a.pose->turns[bone], Tangent(clip, k, span, turn), b.pose->turns[bone],
                                   Tangent(clip, k + 1, span, turn), u);
    }
    auto shift = [](const Pose& p) { return p.shift; };
    pose.shift = Hermite(a.pose->shift, Tangent(clip, k, span, shift), b.pose->shift,
                         Tangent(clip, k + 1, span, shift), u);
    return pose;
}

std::vector<AnimKey> PoseKeys(const Skeleton& skeleton, const Pose& pose) {
    std::vector<AnimKey> keys;
    for (size_t b = 0; b < skeleton.size(); ++b) {
        const RigBone& bone = skeleton[b];
        // The root's key holds its absolute joint place plus the pose shift; every other bone
        // holds its offset from its parent's joint.
        Vec3 t = bone.parent < 0 ? bone.joint + pose.shift : bone.joint - skeleton[size_t(bone.parent)].joint;
        const Vec3 d = pose.turns[b] * kDegrees;
        AnimKey key;
        key.translation = {t.x, t.y, t.z};
        // Degrees become radians, with x as pitch, y as yaw and z as roll, as the Pose comment
        // describes.
        XMStoreFloat4(&key.rotation, XMQuaternionNormalize(XMQuaternionRotationRollPitchYaw(d.x, d.y, d.z)));
        keys.push_back(key);
    }
    return keys;
}

std::vector<AnimKey> SampleClip(const Skeleton& skeleton, const SkinnedMesh& mesh, const ClipDesc& clip,
                                UINT fps) {
    const UINT frames = FrameCount(clip, fps);
    std::vector<AnimKey> keys;
    for (UINT f = 0; f < frames; ++f) {
        // A looping clip never samples at = 1, so its last frame does not repeat its first. A clip
        // played once reaches 1 on its last frame.
        const float at = clip.loops ? float(f) / float(frames) : (frames > 1 ? float(f) / float(frames - 1) : 0.0f);
        std::vector<AnimKey> frame = PoseKeys(skeleton, PoseAt(clip, at));
        const std::vector<XMMATRIX> worlds = BoneWorlds(skeleton, frame.data());
        float lowest = std::numeric_limits<float>::max();
        for (const AnimVertex& v : mesh.vertices) {
            // Only the two bone indices and the weight stored per vertex enter the grounding.
            const Vec3 p = Skinned(skeleton, worlds, {v.position.x, v.position.y, v.position.z}, int(v.bones[0]),
                                   int(v.bones[1]), v.weight);
            lowest = std::min(lowest, p.y);
        }
        // Subtracting the lowest skinned y puts that point on y = 0 in every frame.
        frame[0].translation.y -= lowest;
        keys.insert(keys.end(), frame.begin(), frame.end());
    }
    return keys;
}
