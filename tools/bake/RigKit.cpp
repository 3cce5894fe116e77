/*
 * Skinning helpers. A Binding maps a bind-pose vertex position to two bones and the first bone's
 * weight. SkinnedMesh::Add runs a binding over a mesh's vertices and appends them with rebased
 * indices. BoneWorlds composes per-bone keys down the hierarchy into world matrices, and Skinned
 * moves a point through two of them and blends the results.
 */
#include "tools/bake/RigKit.h"

#include <algorithm>
#include <cmath>

using namespace DirectX;

namespace {
Vec3 FromFloat3(const XMFLOAT3& v) { return {v.x, v.y, v.z}; }
} // namespace

Binding Rigid(int bone) {
    return [bone](Vec3) { return Influence{bone, bone, 1.0f}; };
}

Binding Spanning(int bone, Vec3 from, int before, Vec3 to, int after) {
    return [=](Vec3 p) {
        const Vec3 axis = to - from;
        // t is p's projection onto from→to, clamped to [0, 1], and the max keeps a zero-length
        // span from dividing by zero. For example, t = 0.2 gives the bone 0.7 and `before` 0.3,
        // while t = 1 splits half and half with `after`. A negative neighbour keeps that side
        // rigid.
        const float t = std::clamp(Dot(p - from, axis) / std::max(Dot(axis, axis), 1e-8f), 0.0f, 1.0f);
        if (t < 0.5f && before >= 0) return Influence{bone, before, 0.5f + t};
        if (t >= 0.5f && after >= 0) return Influence{bone, after, 1.5f - t};
        return Influence{bone, bone, 1.0f};
    };
}

Binding Banded(const Skeleton& skeleton, const std::vector<int>& bones, Vec3 axis, float blend) {
    std::vector<float> edges;
    for (int bone : bones) edges.push_back(Dot(skeleton[size_t(bone)].joint, axis));
    return [=](Vec3 p) {
        const float along = Dot(p, axis);
        size_t band = 0;
        while (band + 1 < bones.size() && along >= edges[band + 1]) ++band;
        const int own = bones[band];
        // Near an edge shared with another band the weight fades to half and half.
        if (band > 0 && along - edges[band] < blend) {
            // With blend 0.12, a point 0.06 past its band's edge gets 0.75 for its own bone and
            // 0.25 for the previous one.
            return Influence{own, bones[band - 1], 0.5f + 0.5f * (along - edges[band]) / blend};
        }
        if (band + 1 < bones.size() && edges[band + 1] - along < blend) {
            return Influence{own, bones[band + 1], 0.5f + 0.5f * (edges[band + 1] - along) / blend};
        }
        return Influence{own, own, 1.0f};
    };
}

void SkinnedMesh::Add(const Mesh& mesh, int bone) { Add(mesh, Rigid(bone)); }

void SkinnedMesh::Add(const Mesh& mesh, const Binding& binding) {
    const UINT base = UINT(vertices.size());
    for (const StaticModelVertex& v : mesh.vertices) {
        const Influence influence = binding(FromFloat3(v.position));
        vertices.push_back({v.position, v.normal, v.tex, influence.weight,
                            {UINT(influence.first), UINT(influence.second)}});
    }
    for (uint32_t index : mesh.indices) indices.push_back(base + index);
}

std::vector<XMMATRIX> BoneWorlds(const Skeleton& skeleton, const AnimKey* keys) {
    std::vector<XMMATRIX> worlds(skeleton.size());
    for (size_t b = 0; b < skeleton.size(); ++b) {
        const AnimKey& key = keys[b];
        XMMATRIX local = XMMatrixRotationQuaternion(XMLoadFloat4(&key.rotation)) *
                         XMMatrixTranslation(key.translation.x, key.translation.y, key.translation.z);
        const int parent = skeleton[b].parent;
        // worlds[parent] is read here, so every parent must come before its children in the
        // skeleton. With DirectX row vectors, the local rotation and then the translation apply
        // before the parent's world.
        worlds[b] = parent < 0 ? local : local * worlds[size_t(parent)];
    }
    return worlds;
}

Vec3 Skinned(const Skeleton& skeleton, const std::vector<XMMATRIX>& worlds, Vec3 position, int first,
             int second, float weight) {
    auto through = [&](int bone) {
        const Vec3 joint = skeleton[size_t(bone)].joint;
        XMFLOAT3 out;
        // The point is taken relative to the bone's bind joint before that bone's world matrix
        // applies.
        XMStoreFloat3(&out, XMVector3TransformCoord(XMVectorSet(position.x - joint.x, position.y - joint.y,
                                                                position.z - joint.z, 1.0f),
                                                    worlds[size_t(bone)]));
        return FromFloat3(out);
    };
    return through(first) * weight + through(second) * (1.0f - weight);
}

std::vector<AnimKey> BindOffsets(const Skeleton& skeleton) {
    std::vector<AnimKey> offsets;
    for (const RigBone& bone : skeleton) {
        offsets.push_back({{-bone.joint.x, -bone.joint.y, -bone.joint.z}, {0, 0, 0, 1}});
    }
    return offsets;
}
