// Skinned characters for the content baker: a skeleton whose bones turn about their
// joints, and a mesh whose vertices follow one bone or two by the effect file's rule
// (the weight on the first bone, the rest on the second).
//
// In the bind pose no bone is turned, so a bone's bind transform is the translation to
// its joint and its offset the translation back. A key then holds a bone's turn and its
// joint relative to the parent's joint.
#pragma once
#include "characters/AnimModelFile.h"
#include "tools/bake/MeshKit.h"

#include <functional>
#include <vector>

struct RigBone {
    int parent; // -1 for the root, which is bone 0
    Vec3 joint; // bind position in model space: the point the bone turns about
};
typedef std::vector<RigBone> Skeleton;

// The bones that move one vertex: `weight` on `first`, the rest on `second`.
struct Influence {
    int first, second;
    float weight;
};
typedef std::function<Influence(Vec3 position)> Binding;

// Every vertex follows `bone` alone.
Binding Rigid(int bone);

// A piece that spans from joint `from` to joint `to` and belongs to `bone`. Vertices at
// the `from` end share their weight half and half with `before`, those at the `to` end
// with `after`, and the share fades out towards the middle, so that pieces meeting at a
// joint bend together. -1 for either neighbour keeps that end on `bone` alone.
Binding Spanning(int bone, Vec3 from, int before, Vec3 to, int after);

// Vertices along a run of `bones` whose joints follow one another along `axis` (a unit
// vector): each bone owns the band from its joint to the next bone's joint, and vertices
// within `blend` of a band edge share their weight with the bone across it. Used for
// bodies lofted through several bones (hips, waist and chest; a beast's rump and chest).
// Before the first joint the first bone owns everything, past the last the last bone.
Binding Banded(const Skeleton& skeleton, const std::vector<int>& bones, Vec3 axis, float blend);

class SkinnedMesh {
public:
    void Add(const Mesh& mesh, int bone);
    void Add(const Mesh& mesh, const Binding& binding);

    std::vector<AnimVertex> vertices;
    std::vector<UINT> indices;
};

// Model-space transform of every bone for one frame's keys (B of them, bone order).
// Parents must come before their children, as in every skeleton built here.
std::vector<DirectX::XMMATRIX> BoneWorlds(const Skeleton& skeleton, const AnimKey* keys);

// Where the shader puts a bind-pose position that follows `first` by `weight` and
// `second` by the rest, given the bone worlds of a frame.
Vec3 Skinned(const Skeleton& skeleton, const std::vector<DirectX::XMMATRIX>& worlds, Vec3 position,
             int first, int second, float weight);

// The file record of a skeleton's offsets: each bone's way back from its joint.
std::vector<AnimKey> BindOffsets(const Skeleton& skeleton);
