// The skeleton of an animated model without a device: the bone evaluation order and the
// bone palette from one clip or from several clips blended by weight.
#include "characters/AnimModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace DirectX;

namespace {

struct Key {
    XMFLOAT3 translation;
    XMFLOAT4 rotation;
};

// A model filled by hand: the given parents, identity offsets, and clips added one by one.
class Skeleton : public AnimModel {
public:
    explicit Skeleton(std::vector<int> boneParents) {
        parents = boneParents;
        bonesAmount = UINT(parents.size());
        offsetMatrices.resize(bonesAmount);
        for (XMFLOAT4X4& m : offsetMatrices) XMStoreFloat4x4(&m, XMMatrixIdentity());
    }
    // keys[frame * B + bone]
    void AddClip(const std::vector<Key>& keys) {
        Clip clip;
        clip.translations = new XMFLOAT3[keys.size()];
        clip.rotations = new XMFLOAT4[keys.size()];
        for (size_t k = 0; k < keys.size(); ++k) {
            clip.translations[k] = keys[k].translation;
            clip.rotations[k] = keys[k].rotation;
        }
        clips.push_back(std::move(clip));
    }
};

XMFLOAT4 AboutAxis(float x, float y, float z, float degrees) {
    XMFLOAT4 q;
    XMStoreFloat4(&q, XMQuaternionRotationAxis(XMVectorSet(x, y, z, 0), XMConvertToRadians(degrees)));
    return q;
}
const XMFLOAT4 identity(0, 0, 0, 1);

void ExpectMatrix(const XMFLOAT4X4& actual, const XMMATRIX& expected, const char* what) {
    XMFLOAT4X4 e;
    XMStoreFloat4x4(&e, expected);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], e.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
}

void ExpectMatrix(const XMFLOAT4X4& actual, const float (&expected)[4][4], const char* what) {
    XMFLOAT4X4 e;
    std::memcpy(e.m, expected, sizeof(e.m));
    ExpectMatrix(actual, XMLoadFloat4x4(&e), what);
}

TEST(AnimModelOrder, EveryBoneFollowsItsParent) {
    const struct {
        const char* name;
        std::vector<int> parents;
        bool ordered;
        std::vector<int> order;
    } cases[] = {
        {"bones before their parent", {2, 2, -1}, true, {2, 0, 1}},
        {"one root one child", {-1, 0}, true, {0, 1}},
        {"child listed first", {1, -1}, true, {1, 0}},
        // Level 2 lists bone 1 (child of 3) before bone 4 (child of 2): ascending bones.
        {"levels in ascending bone order", {-1, 3, 0, 0, 2}, true, {0, 2, 3, 1, 4}},
        {"two roots with children", {-1, -1, 1, 0}, true, {0, 1, 2, 3}},
        {"a single root", {-1}, false, {}},
        {"roots only", {-1, -1, -1}, false, {}},
        {"no bones", {}, false, {}},
        {"a cycle no root reaches", {-1, 0, 3, 2}, false, {}},
        {"a parent out of range", {-1, 0, 7}, false, {}},
        {"no root at all", {1, 0}, false, {}},
    };
    for (const auto& c : cases) {
        Skeleton model(c.parents);
        EXPECT_EQ(model.BuildOrder(), c.ordered) << c.name;
        if (c.ordered) {
            EXPECT_EQ(model.order, c.order) << c.name;
        }
    }
}

// Bone 0 is the root: turned 90 degrees about y and moved 1 along x. Bone 1 hangs 2 above
// it; its offset takes its bind position (0, 2, 0) back to its origin.
class TwoBones : public ::testing::Test {
protected:
    TwoBones() : model({-1, 0}) {
        XMStoreFloat4x4(&model.offsetMatrices[1], XMMatrixTranslation(0, -2, 0));
        EXPECT_TRUE(model.BuildOrder());
    }
    Skeleton model;
};

TEST_F(TwoBones, PaletteOfOneFrameJoinsEachBoneToItsParent) {
    model.AddClip({{{0, 0, 0}, identity}, {{0, 0, 0}, identity},                         // frame 0: rest
                   {{1, 0, 0}, AboutAxis(0, 1, 0, 90)}, {{0, 2, 0}, identity}});           // frame 1
    XMFLOAT4X4 bones[2];
    model.BuildBones(0, 1, bones);
    // Row vectors: (x, y, z) turned 90 degrees about y is (z, y, -x), then moved 1 along x.
    const float root[4][4] = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}};
    ExpectMatrix(bones[0], root, "root");
    // The child's offset and its key cancel: it moves with its parent alone.
    ExpectMatrix(bones[1], root, "child");

    model.BuildBones(0, 0, bones);
    const float rest[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -2, 0, 1}};
    ExpectMatrix(bones[1], rest, "child at rest");
}

TEST_F(TwoBones, ParentAppliesAfterTheChildsOwnKey) {
    // The child turns 90 degrees about z at its joint; the root only moves up 3.
    model.AddClip({{{0, 3, 0}, identity}, {{0, 2, 0}, AboutAxis(0, 0, 1, 90)}});
    XMFLOAT4X4 bones[2];
    model.BuildBones(0, 0, bones);
    // A vertex at the child's tip (0, 3, 0): offset to (0, 1, 0), turned about z to (-1, 0, 0),
    // up to the joint (-1, 2, 0), then with the root to (-1, 5, 0).
    XMFLOAT3 tip;
    XMStoreFloat3(&tip, XMVector3TransformCoord(XMVectorSet(0, 3, 0, 1), XMLoadFloat4x4(&bones[1])));
    EXPECT_NEAR(tip.x, -1.0f, 1e-5f);
    EXPECT_NEAR(tip.y, 5.0f, 1e-5f);
    EXPECT_NEAR(tip.z, 0.0f, 1e-5f);
}

TEST_F(TwoBones, BlendOfFullAndZeroWeightIsTheFirstClip) {
    model.AddClip({{{1, 0, 0}, AboutAxis(0, 1, 0, 90)}, {{0, 2, 0}, AboutAxis(1, 0, 0, 30)},
                   {{0, 1, 0}, AboutAxis(0, 0, 1, 45)}, {{0, 2, 1}, identity}});
    model.AddClip({{{5, 5, 5}, AboutAxis(1, 0, 0, 170)}, {{-3, 0, 0}, AboutAxis(0, 1, 0, -60)}});
    const UINT frames[2] = {1, 0};
    const float weights[2] = {1.0f, 0.0f};
    XMFLOAT4X4 blended[2], single[2];
    model.BuildBlendedBones(frames, weights, blended);
    model.BuildBones(0, 1, single);
    for (int b = 0; b < 2; ++b) ExpectMatrix(blended[b], XMLoadFloat4x4(&single[b]), "bone");
}

TEST_F(TwoBones, EqualWeightsGiveTheHalfwayRotationAndTranslation) {
    const XMFLOAT4 a0 = AboutAxis(0, 1, 0, 20), b0 = AboutAxis(0, 1, 0, 100);
    const XMFLOAT4 a1 = AboutAxis(1, 0, 0, 10), b1 = AboutAxis(0, 0, 1, 50);
    model.AddClip({{{0, 0, 0}, a0}, {{0, 2, 0}, a1}});
    model.AddClip({{{2, 0, 4}, b0}, {{0, 4, 0}, b1}});
    const UINT frames[2] = {0, 0};
    const float weights[2] = {0.5f, 0.5f};
    XMFLOAT4X4 bones[2];
    model.BuildBlendedBones(frames, weights, bones);

    // Halfway between two unit quaternions of positive dot product lies their normalised sum.
    auto halfway = [](XMFLOAT4 p, XMFLOAT4 q) {
        return XMMatrixRotationQuaternion(XMQuaternionNormalize(XMVectorAdd(XMLoadFloat4(&p), XMLoadFloat4(&q))));
    };
    const XMMATRIX root = halfway(a0, b0) * XMMatrixTranslation(1, 0, 2);
    // 20 and 100 degrees about y meet at 60.
    ExpectMatrix(bones[0], XMMatrixRotationY(XMConvertToRadians(60)) * XMMatrixTranslation(1, 0, 2), "root");
    ExpectMatrix(bones[1], XMMatrixTranslation(0, -2, 0) * halfway(a1, b1) * XMMatrixTranslation(0, 3, 0) * root,
                 "child");
}

TEST(AnimModelBlend, ThreeClipsJoinThePairFormedFirstBehindTheThird) {
    Skeleton model({-1, 0});
    ASSERT_TRUE(model.BuildOrder());
    const XMFLOAT4 x = AboutAxis(1, 0, 0, 80), y = AboutAxis(0, 1, 0, 80), z = AboutAxis(0, 0, 1, 80);
    model.AddClip({{{0, 0, 0}, x}, {{0, 0, 0}, identity}});
    model.AddClip({{{4, 0, 0}, y}, {{0, 0, 0}, identity}});
    model.AddClip({{{0, 0, 8}, z}, {{0, 0, 0}, identity}});
    const UINT frames[3] = {0, 0, 0};
    const float weights[3] = {1.0f, 1.0f, 2.0f};
    XMFLOAT4X4 bones[2];
    model.BuildBlendedBones(frames, weights, bones);

    // X and Y at t = 0.5 (weight 2), then Z with that pair at t = 2 / (2 + 2): both halfway.
    auto mid = [](XMVECTOR p, XMVECTOR q) { return XMQuaternionNormalize(XMVectorAdd(p, q)); };
    const XMVECTOR xy = mid(XMLoadFloat4(&x), XMLoadFloat4(&y));
    const XMVECTOR expected = mid(XMLoadFloat4(&z), xy);
    // Translations: (2, 0, 0) for the pair, then halfway to (0, 0, 8).
    ExpectMatrix(bones[0], XMMatrixRotationQuaternion(expected) * XMMatrixTranslation(1, 0, 4), "root");

    // Pairing Y with Z first gives a visibly different pose, so the order above is the one
    // that was taken.
    const XMVECTOR yz = XMQuaternionSlerp(XMLoadFloat4(&y), XMLoadFloat4(&z), 2.0f / 3.0f);
    const XMVECTOR other = XMQuaternionSlerp(XMLoadFloat4(&x), yz, 0.75f);
    EXPECT_LT(XMVectorGetX(XMVector4Dot(other, expected)), 0.9999f);
}

TEST(AnimModelBlend, ClipsAtZeroWeightAreLeftOut) {
    Skeleton model({-1, 0});
    ASSERT_TRUE(model.BuildOrder());
    // The middle clip's key would turn the bone if it took part at any weight.
    model.AddClip({{{0, 0, 0}, AboutAxis(0, 1, 0, 10)}, {{0, 0, 0}, identity}});
    model.AddClip({{{0, 0, 0}, AboutAxis(1, 0, 0, 90)}, {{0, 0, 0}, identity}});
    model.AddClip({{{0, 0, 0}, AboutAxis(0, 1, 0, 50)}, {{0, 0, 0}, identity}});
    const UINT frames[3] = {0, 0, 0};
    const float weights[3] = {0.25f, 0.0f, 0.75f};
    XMFLOAT4X4 bones[2];
    model.BuildBlendedBones(frames, weights, bones);
    ExpectMatrix(bones[0], XMMatrixRotationY(XMConvertToRadians(40)), "root");

    // With no clip at any weight the palette keeps its pose.
    const float none[3] = {0.0f, 0.0f, 0.0f};
    model.BuildBlendedBones(frames, none, bones);
    ExpectMatrix(bones[0], XMMatrixRotationY(XMConvertToRadians(40)), "root kept");
}

} // namespace
