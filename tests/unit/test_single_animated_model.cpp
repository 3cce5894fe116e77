// Clip playback of one animated instance: looping at the frame rate, cross-fades, play-once
// clips with their hand-over, and turning the short way round.
#include "characters/SingleAnimatedModel.h"
#include "core/Const.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace DirectX;

namespace {

// An instance over clips of the given frame counts, starting on clip 0 at full weight.
class Instance : public SingleAnimatedModel {
public:
    explicit Instance(std::vector<UINT> frames) : frames(frames) {
        framesAmount = this->frames.data();
        clipsAmount = UINT(this->frames.size());
        ResetClips(clipsAmount);
    }
    std::vector<UINT> frames;
};

class SingleAnimatedModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Const::animationFPS = 24;
        Const::clipBlendSpeed = 3.0f;
    }
};

TEST_F(SingleAnimatedModelTest, StartsOnClipZeroAtFullWeight) {
    Instance model({10, 20, 30});
    EXPECT_EQ(model.clipWeights, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(model.curClip, 0);
    EXPECT_TRUE(model.blendFinished);
    EXPECT_TRUE(model.bonesChanged);
    EXPECT_EQ(model.health, 15.0f);
    EXPECT_EQ(model.blendSpeed, 3.0f);
    EXPECT_EQ(model.turnSpeed, 5.0f);
}

TEST_F(SingleAnimatedModelTest, ClipTimeAdvancesAtTheFrameRateAndLoops) {
    Instance model({10, 20});
    // 1.2 frames per update of 0.05 s at 24 frames per second.
    model.clipTimes[0] = 9.5f;
    ASSERT_TRUE(model.Update(0.05f));
    EXPECT_NEAR(model.clipTimes[0], 0.7f, 1e-5f);
    EXPECT_EQ(model.curFrames[0], 0u);
    ASSERT_TRUE(model.Update(0.05f));
    EXPECT_NEAR(model.clipTimes[0], 1.9f, 1e-5f);
    EXPECT_EQ(model.curFrames[0], 1u);
    // A settled instance moves only its current clip.
    EXPECT_EQ(model.clipTimes[1], 0.0f);

    // A step of many clip lengths still ends inside the clip.
    ASSERT_TRUE(model.Update(100000.0f));
    EXPECT_LT(model.curFrames[0], 10u);
    EXPECT_LT(model.clipTimes[0], 10.0f);
}

TEST_F(SingleAnimatedModelTest, CrossFadeMovesWeightsAtBlendSpeedAndSettles) {
    Instance model({10, 20});
    model.clipTimes[0] = 3.0f;
    EXPECT_FLOAT_EQ(model.SetClip(1), 20.0f / 24.0f);
    EXPECT_FALSE(model.blendFinished);

    const float expected[4][2] = {{0.7f, 0.3f}, {0.4f, 0.6f}, {0.1f, 0.9f}, {0.0f, 1.0f}};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(model.Update(0.1f));
        EXPECT_NEAR(model.clipWeights[0], expected[step][0], 1e-5f);
        EXPECT_NEAR(model.clipWeights[1], expected[step][1], 1e-5f);
        // Both clips play while both have weight.
        EXPECT_NEAR(model.clipTimes[1], 2.4f * float(step + 1), 1e-4f);
        EXPECT_EQ(model.blendFinished, step == 3);
    }
    // The faded-out clip starts again from its beginning.
    EXPECT_EQ(model.clipTimes[0], 0.0f);
    EXPECT_EQ(model.clipWeights[0], 0.0f);
    EXPECT_EQ(model.clipWeights[1], 1.0f);
}

TEST_F(SingleAnimatedModelTest, ClipThatHasNotFadedOutResumesWhereItWas) {
    Instance model({10, 20});
    model.clipTimes[0] = 3.0f;
    model.SetClip(1);
    ASSERT_TRUE(model.Update(0.1f)); // clip 0 at weight 0.7, time 5.4
    model.SetClip(0);
    ASSERT_TRUE(model.Update(0.1f));
    EXPECT_NEAR(model.clipTimes[0], 7.8f, 1e-4f);
    EXPECT_NEAR(model.clipWeights[0], 1.0f, 1e-5f);
    EXPECT_NEAR(model.clipWeights[1], 0.0f, 1e-5f);
}

TEST_F(SingleAnimatedModelTest, PlayOnceHandsOverOneBlendBeforeItsEnd) {
    Instance model({10, 12, 20});
    model.SetBlendSpeed(10.0f);
    EXPECT_FLOAT_EQ(model.PlayClipOnce(1, 2), 0.5f);
    EXPECT_TRUE(model.playOnce);
    EXPECT_EQ(model.curClip, 1);

    // 0.5 s of clip: after 0.35 s 0.15 are left, after 0.4 s 0.1, which is one blend.
    float elapsed = 0.0f;
    while (elapsed < 0.35f - 1e-4f) {
        ASSERT_TRUE(model.Update(0.05f));
        elapsed += 0.05f;
        EXPECT_TRUE(model.playOnce);
        EXPECT_EQ(model.curClip, 1);
        // Weights settle on the play-once clip, yet it never counts as a settled clip.
        EXPECT_FALSE(model.blendFinished);
    }
    EXPECT_EQ(model.clipWeights[1], 1.0f);
    ASSERT_TRUE(model.Update(0.05f));
    EXPECT_FALSE(model.playOnce);
    EXPECT_EQ(model.curClip, 2);
    EXPECT_EQ(model.playOnceLeft, 0.0f);
    for (int k = 0; k < 10; ++k) ASSERT_TRUE(model.Update(0.05f));
    EXPECT_TRUE(model.blendFinished);
    EXPECT_EQ(model.clipWeights[2], 1.0f);
}

TEST_F(SingleAnimatedModelTest, ClipsTheModelLacksAreRefused) {
    Instance model({10, 12});
    for (int clip : {-1, 2, 7}) {
        EXPECT_EQ(model.SetClip(clip), 0.0f);
        EXPECT_EQ(model.PlayClipOnce(clip, 0), 0.0f);
        EXPECT_EQ(model.PlayClipOnce(0, clip), 0.0f);
    }
    EXPECT_EQ(model.curClip, 0);
    EXPECT_TRUE(model.blendFinished);
    EXPECT_FALSE(model.playOnce);

    // An instance that was never given clips still updates and turns.
    SingleAnimatedModel bare;
    bare.SetTargetAngle(1.0f);
    ASSERT_TRUE(bare.Update(0.1f));
    EXPECT_FLOAT_EQ(bare.GetAngle(), 0.5f);
}

TEST_F(SingleAnimatedModelTest, TurnsTheShortWayAndStopsWithinOneStep) {
    const struct {
        const char* name;
        float angle, target, turnSpeed, dT;
        std::vector<float> angles; // after each update
    } cases[] = {
        {"across zero downwards", 0.1f, 6.2f, 5.0f, 0.01f,
         {0.05f, 0.0f, -0.05f, 6.2831855f - 0.05f, 6.2831855f - 0.05f}},
        {"across zero upwards", 6.2f, 0.1f, 5.0f, 0.01f, {6.25f, 6.3f, 0.0668145f, 0.0668145f}},
        {"upwards", 1.0f, 2.0f, 5.0f, 0.1f, {1.5f, 1.5f}},
        {"downwards", 2.0f, 1.0f, 5.0f, 0.1f, {1.5f, 1.5f}},
        {"within a step", 1.0f, 1.04f, 5.0f, 0.01f, {1.0f}},
        {"targets beyond a turn are brought back", 1.0f, 1.0f + 6.2831855f, 5.0f, 0.01f, {1.0f}},
        {"negative target", 0.5f, -0.5f, 5.0f, 0.01f, {0.45f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instance model({10});
        model.angle = c.angle;
        model.SetTargetAngle(c.target);
        model.SetTurnSpeed(c.turnSpeed);
        for (float expected : c.angles) {
            ASSERT_TRUE(model.Update(c.dT));
            EXPECT_NEAR(model.GetAngle(), expected, 1e-5f);
        }
        // The rotation matrix follows the angle and the palette is marked out of date.
        XMFLOAT4X4 expected;
        XMStoreFloat4x4(&expected, XMMatrixRotationY(model.GetAngle()));
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(model.rotationMatrix.m[r][k], expected.m[r][k]);
        EXPECT_TRUE(model.bonesChanged);
    }
}

TEST_F(SingleAnimatedModelTest, PaletteStartsAsIdentity) {
    Instance model({10});
    model.bonesChanged = false;
    model.AllocBones(3);
    EXPECT_TRUE(model.bonesChanged);
    for (int b = 0; b < 3; ++b)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(model.boneMatrices[b].m[r][k], r == k ? 1.0f : 0.0f);
}

} // namespace
