// Checks the baked characters in resources/ (the tests run in the build folder): the hero
// and the four creatures parse, stand on the ground, keep within their circles, loop
// without a jump, strike at the middle of their attacks and end their deaths lying down;
// the four tools lie in the hero's right hand.
#include "characters/AnimModelFile.h"
#include "world/StaticModelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

using namespace DirectX;

namespace {

const UINT kHand = 11;

AnimModelData Load(const std::string& name) {
    AnimModelData model;
    const std::string path = "resources/animated_models/" + name + ".bin";
    const std::wstring wide(path.begin(), path.end());
    const AnimFileError error = ReadAnimModelFile(wide.c_str(), &model);
    EXPECT_EQ(error, AnimFileError::None) << path;
    return model;
}

::testing::AssertionResult IsDds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[128] = {};
    in.read(header, sizeof(header));
    uint32_t height = 0, width = 0;
    std::memcpy(&height, header + 12, 4);
    std::memcpy(&width, header + 16, 4);
    if (!in || std::memcmp(header, "DDS ", 4) != 0 || width < 64 || height < 64) {
        return ::testing::AssertionFailure() << path << " is not a DDS texture";
    }
    return ::testing::AssertionSuccess();
}

XMMATRIX KeyMatrix(const AnimKey& key) {
    return XMMatrixRotationQuaternion(XMLoadFloat4(&key.rotation)) *
           XMMatrixTranslation(key.translation.x, key.translation.y, key.translation.z);
}

// Forward kinematics of one frame, as the game evaluates it: each bone's model-space
// transform is its key times its parent's, whatever order the bones are stored in.
struct Posed {
    std::vector<XMMATRIX> worlds;
    std::vector<XMMATRIX> palette; // offset × world, what the skinning shader gets
};

Posed Pose(const AnimModelData& m, size_t clip, size_t frame) {
    const size_t bones = m.parents.size();
    Posed posed{std::vector<XMMATRIX>(bones), std::vector<XMMATRIX>(bones)};
    std::vector<bool> done(bones, false);
    for (size_t pass = 0; pass < bones; ++pass) {
        for (size_t b = 0; b < bones; ++b) {
            const int parent = m.parents[b];
            if (done[b] || (parent >= 0 && !done[size_t(parent)])) continue;
            const XMMATRIX local = KeyMatrix(m.clips[clip][frame * bones + b]);
            posed.worlds[b] = parent < 0 ? local : local * posed.worlds[size_t(parent)];
            done[b] = true;
        }
    }
    for (size_t b = 0; b < bones; ++b) posed.palette[b] = KeyMatrix(m.offsets[b]) * posed.worlds[b];
    return posed;
}

XMFLOAT3 Transformed(const XMFLOAT3& p, const XMMATRIX& m) {
    XMFLOAT3 out;
    XMStoreFloat3(&out, XMVector3TransformCoord(XMLoadFloat3(&p), m));
    return out;
}

// Every vertex where the shader puts it: weight on bone index 0, the rest on index 1.
std::vector<XMFLOAT3> Skin(const AnimModelData& m, const Posed& posed) {
    std::vector<XMFLOAT3> out;
    for (const AnimVertex& v : m.vertices) {
        const XMMATRIX skin = posed.palette[v.bones[0]] * v.weight + posed.palette[v.bones[1]] * (1.0f - v.weight);
        out.push_back(Transformed(v.position, skin));
    }
    return out;
}

XMFLOAT3 JointAt(const Posed& posed, size_t bone) { return Transformed({0, 0, 0}, posed.worlds[bone]); }

// The bind position of a bone: where its offset takes the origin from.
XMFLOAT3 BindJoint(const AnimModelData& m, size_t bone) {
    return Transformed({0, 0, 0}, XMMatrixInverse(nullptr, KeyMatrix(m.offsets[bone])));
}

float Distance(const XMFLOAT3& a, const XMFLOAT3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float LowestY(const std::vector<XMFLOAT3>& points) {
    float y = std::numeric_limits<float>::max();
    for (const XMFLOAT3& p : points) y = std::min(y, p.y);
    return y;
}

float HighestY(const std::vector<XMFLOAT3>& points) {
    float y = std::numeric_limits<float>::lowest();
    for (const XMFLOAT3& p : points) y = std::max(y, p.y);
    return y;
}

// The largest distance any bone joint moves between frames `a` and `b` of a clip.
float JointJump(const AnimModelData& m, size_t clip, size_t a, size_t b) {
    const Posed pa = Pose(m, clip, a), pb = Pose(m, clip, b);
    float jump = 0;
    for (size_t bone = 0; bone < m.parents.size(); ++bone) {
        jump = std::max(jump, Distance(JointAt(pa, bone), JointAt(pb, bone)));
    }
    return jump;
}

// A looping clip's last frame leads into its first no further than frames lead into
// one another inside it.
void ExpectSeamlessLoop(const AnimModelData& m, size_t clip, const std::string& what) {
    const size_t frames = m.framesAmount[clip];
    ASSERT_GE(frames, 4u) << what;
    float step = 0;
    for (size_t f = 0; f + 1 < frames; ++f) step = std::max(step, JointJump(m, clip, f, f + 1));
    const float seam = JointJump(m, clip, frames - 1, 0);
    EXPECT_LE(seam, 1.5f * step + 0.005f) << what << " jumps where it loops";
    EXPECT_GT(seam, 1e-4f) << what << " shows its first pose twice where it loops";
}

// Every frame of the clip rests on the ground: its lowest point at y = 0.
void ExpectOnGround(const AnimModelData& m, size_t clip, const std::string& what) {
    for (size_t f = 0; f < m.framesAmount[clip]; ++f) {
        EXPECT_NEAR(LowestY(Skin(m, Pose(m, clip, f))), 0.0f, 0.01f) << what << " frame " << f;
    }
}

TEST(BakedHero, HasThirteenClipsAndItsRightHandAsBoneEleven) {
    const AnimModelData hero = Load("hero");
    ASSERT_EQ(hero.clips.size(), 13u);
    ASSERT_LE(hero.parents.size(), size_t(maxAnimBones));
    ASSERT_GT(hero.parents.size(), size_t(kHand));
    EXPECT_TRUE(IsDds("resources/animated_models/hero.dds"));
    EXPECT_LE(hero.indices.size() / 3, 1500u);

    // The right hand: on his right (-x, as he faces -z), hanging at hip height, the end
    // of its chain.
    const XMFLOAT3 hand = BindJoint(hero, kHand);
    EXPECT_LT(hand.x, -0.15f);
    EXPECT_GT(hand.y, 0.7f);
    EXPECT_LT(hand.y, 1.1f);
    EXPECT_EQ(std::count(hero.parents.begin(), hero.parents.end(), int(kHand)), 0);

    // About 1.8 tall, facing -z: the toes reach further forward than the heels back.
    const std::vector<XMFLOAT3> standing = Skin(hero, Pose(hero, 6, 0));
    EXPECT_NEAR(HighestY(standing), 1.8f, 0.1f);
    float toes = 0, heels = 0;
    for (const XMFLOAT3& p : standing) {
        if (p.y < 0.05f) toes = std::min(toes, p.z), heels = std::max(heels, p.z);
    }
    EXPECT_LT(toes, -1.5f * heels) << "the feet point towards -z";
}

TEST(BakedHero, StandsAndRunsOnTheGround) {
    const AnimModelData hero = Load("hero");
    ASSERT_EQ(hero.clips.size(), 13u);
    const struct {
        size_t clip;
        const char* what;
    } clips[] = {{0, "stand with a weapon"}, {4, "idle"}, {5, "run with a weapon"}, {6, "stand"}, {11, "run"}};
    for (const auto& c : clips) ExpectOnGround(hero, c.clip, c.what);

    // Standing, both feet stay down; running, they take turns in the air.
    const size_t leftFoot = 14, rightFoot = 17;
    for (size_t f = 0; f < hero.framesAmount[6]; ++f) {
        const Posed posed = Pose(hero, 6, f);
        EXPECT_LT(JointAt(posed, leftFoot).y, 0.15f);
        EXPECT_LT(JointAt(posed, rightFoot).y, 0.15f);
    }
    float highestFoot = 0;
    for (size_t f = 0; f < hero.framesAmount[11]; ++f) {
        const Posed posed = Pose(hero, 11, f);
        highestFoot = std::max({highestFoot, JointAt(posed, leftFoot).y, JointAt(posed, rightFoot).y});
    }
    EXPECT_GT(highestFoot, 0.25f) << "running lifts the feet";
}

TEST(BakedHero, LoopingClipsLoopWithoutAJump) {
    const AnimModelData hero = Load("hero");
    ASSERT_EQ(hero.clips.size(), 13u);
    const struct {
        size_t clip;
        const char* what;
    } loops[] = {{0, "stand with a weapon"}, {4, "idle"}, {5, "run with a weapon"}, {6, "stand"},
                 {8, "wave"},                {9, "look around"}, {11, "run"}};
    for (const auto& c : loops) ExpectSeamlessLoop(hero, c.clip, c.what);
}

TEST(BakedHero, AttacksSwingTheHandAndStrikeAheadAtTheMiddle) {
    const AnimModelData hero = Load("hero");
    ASSERT_EQ(hero.clips.size(), 13u);
    const struct {
        size_t clip;
        const char* what;
    } attacks[] = {{1, "club swing"}, {2, "second swing"}, {3, "overhead chop"}, {7, "punch"}};
    for (const auto& c : attacks) {
        const size_t frames = hero.framesAmount[c.clip];
        const XMFLOAT3 start = JointAt(Pose(hero, c.clip, 0), kHand);
        float reach = 0, ahead = 0;
        size_t aheadFrame = 0;
        for (size_t f = 0; f < frames; ++f) {
            const XMFLOAT3 hand = JointAt(Pose(hero, c.clip, f), kHand);
            reach = std::max(reach, Distance(start, hand));
            if (hand.z < ahead) ahead = hand.z, aheadFrame = f;
        }
        EXPECT_GT(reach, 0.4f) << c.what << ": the hand swings";
        EXPECT_LT(ahead, -0.3f) << c.what << ": the hand strikes ahead";
        // The blow (the hand furthest ahead) lands in the middle of the clip.
        EXPECT_NEAR(float(aheadFrame) / float(frames - 1), 0.5f, 0.12f) << c.what;
        // Played once: the clip ends where the stance it returns to begins.
        EXPECT_LT(Distance(JointAt(Pose(hero, c.clip, frames - 1), kHand), start), 0.05f) << c.what;
    }
}

TEST(BakedHero, DiesLyingOnTheGroundAndPicksUpFromIt) {
    const AnimModelData hero = Load("hero");
    ASSERT_EQ(hero.clips.size(), 13u);
    const std::vector<XMFLOAT3> lying = Skin(hero, Pose(hero, 10, hero.framesAmount[10] - 1));
    EXPECT_LT(HighestY(lying), 0.5f);
    EXPECT_NEAR(LowestY(lying), 0.0f, 0.01f);
    // Picking up: at some frame the right hand is close to the ground.
    float lowestHand = 10;
    for (size_t f = 0; f < hero.framesAmount[12]; ++f) lowestHand = std::min(lowestHand, JointAt(Pose(hero, 12, f), kHand).y);
    EXPECT_LT(lowestHand, 0.35f);
}

TEST(BakedTools, LieInTheHerosRightHand) {
    const AnimModelData hero = Load("hero");
    ASSERT_GT(hero.parents.size(), size_t(kHand));
    const XMFLOAT3 hand = BindJoint(hero, kHand);
    for (const char* name : {"club", "axe", "sword", "pickaxe"}) {
        std::ifstream in(std::string("resources/static_models/") + name + ".bin", std::ios::binary);
        std::vector<StaticModelVertex> vertices;
        std::vector<UINT> indices;
        ASSERT_TRUE(ReadStaticModel(in, &vertices, &indices)) << name;
        ASSERT_FALSE(indices.empty()) << name;
        EXPECT_TRUE(IsDds(std::string("resources/textures/") + name + ".dds")) << name;
        float nearest = 10, length = 0;
        for (const StaticModelVertex& v : vertices) {
            nearest = std::min(nearest, Distance(v.position, hand));
            length = std::max(length, Distance(v.position, hand));
        }
        EXPECT_LT(nearest, 0.12f) << name << " is held in the fist";
        EXPECT_GT(length, 0.55f) << name << " is a full-sized tool";
        EXPECT_LT(length, 1.0f) << name;
    }
}

class BakedCreature : public ::testing::TestWithParam<const char*> {};

TEST_P(BakedCreature, StandsWithinItsCircleWalksAndDiesLyingDown) {
    const AnimModelData m = Load(GetParam());
    ASSERT_GE(m.clips.size(), 4u);
    ASSERT_LE(m.parents.size(), size_t(maxAnimBones));
    EXPECT_TRUE(IsDds(std::string("resources/animated_models/") + GetParam() + ".dds"));
    const size_t triangles = m.indices.size() / 3;
    EXPECT_GE(triangles, 200u);
    EXPECT_LE(triangles, 510u) << "eleven creatures are drawn twice a frame";

    // Idle: on the ground, facing -z, whatever touches the ground within 0.4 of the
    // middle (the creature's collision circle).
    ExpectOnGround(m, 0, "idle");
    for (size_t f = 0; f < m.framesAmount[0]; f += 4) {
        for (const XMFLOAT3& p : Skin(m, Pose(m, 0, f))) {
            if (p.y < 0.1f) {
                EXPECT_LT(std::hypot(p.x, p.z), 0.4f) << "frame " << f;
            }
        }
    }
    const std::vector<XMFLOAT3> standing = Skin(m, Pose(m, 0, 0));
    float front = 0, back = 0;
    for (const XMFLOAT3& p : standing) front = std::min(front, p.z), back = std::max(back, p.z);
    const size_t head = 3; // the head bone of both skeletons
    EXPECT_LT(JointAt(Pose(m, 0, 0), head).z, 0.5f * (front + back)) << "the head is at the -z end";

    ExpectOnGround(m, 1, "walk");
    ExpectSeamlessLoop(m, 0, "idle");
    ExpectSeamlessLoop(m, 1, "walk");

    // Dying ends lying on the ground, well below the standing height.
    const std::vector<XMFLOAT3> dead = Skin(m, Pose(m, 2, m.framesAmount[2] - 1));
    EXPECT_NEAR(LowestY(dead), 0.0f, 0.01f);
    EXPECT_LT(HighestY(dead), 0.65f * HighestY(standing));

    // The attack strikes at the middle: the front-most point is then further forward
    // than when it starts.
    auto frontMost = [&](size_t frame) {
        float z = 0;
        for (const XMFLOAT3& p : Skin(m, Pose(m, 3, frame))) z = std::min(z, p.z);
        return z;
    };
    EXPECT_LT(frontMost(m.framesAmount[3] / 2), frontMost(0) - 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BakedCreature, ::testing::Values("devil", "wolf", "boar", "bear"));

} // namespace
