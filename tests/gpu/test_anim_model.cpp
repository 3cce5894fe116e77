// AnimModel on a real device: the skinned draw places vertices by the bone palette and the
// instance's turn, a cross-fade shows the blended pose, the shadow pass writes the shadow
// map, and damaged files and missing textures report their failure texts.
#include "characters/AnimModel.h"
#include "core/Const.h"
#include "tests/gpu/SkinnedFixture.h"

using namespace DirectX;

namespace {

// Each test writes its model data with WriteModel under a name and loads it back through Load,
// which expects the load to succeed with the error log still empty.
class AnimModelGpu : public SkinnedFixture {
protected:
    // Loads kFolder/name.bin with its texture; the palette is allocated as the hero does.
    std::unique_ptr<AnimModel> Load(const std::string& name) {
        // Starting false means a constructor that never sets the flag counts as a failed load.
        bool result = false;
        std::unique_ptr<AnimModel> model(
            new AnimModel(Path(name, ".bin").c_str(), Path(name, ".dds").c_str(), &result));
        EXPECT_TRUE(result);
        // This checks the whole log, not only new entries, so an earlier failure in the same test
        // also trips it.
        EXPECT_TRUE(errors.Entries().empty());
        // The palette is sized to the model's own bone count; a model never given one refuses to
        // draw, as DrawWithoutAPaletteIsRefused shows.
        model->AllocBones(model->bonesAmount);
        return model;
    }
};

TEST_F(AnimModelGpu, StartsAtTheStartPositionOnClipZero) {
    AnimModelData data = Cube();
    // Four keys on the two-bone cube make two frames of two keys each, hence framesAmount[1] == 2
    // below.
    AddClip(&data, {Moved(0, 0, 0), Moved(0, 0, 0), Moved(0, 0, 0), Moved(0, 0, 0)});
    WriteModel("start", data);
    std::unique_ptr<AnimModel> model = Load("start");
    EXPECT_EQ(model->position.x, Const::startPosition.x);
    EXPECT_EQ(model->position.z, Const::startPosition.z);
    EXPECT_EQ(model->clipsAmount, 2u);
    EXPECT_EQ(model->clips.size(), 2u);
    EXPECT_EQ(model->framesAmount[1], 2u);
    // At the start only clip 0 carries weight.
    EXPECT_EQ(model->clipWeights, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(model->order, (std::vector<int>{0, 1}));
    EXPECT_EQ(model->indicesAmount, 72u);
    // 24 vertices of 44 bytes each, 1056 bytes in all.
    EXPECT_EQ(ReadBuffer(model->pVertexBuffer).size(), 24u * 44u);
}

TEST_F(AnimModelGpu, SkinnedDrawPlacesVerticesByThePaletteAndTheTurn) {
    // Frames of clip 0: 0 at rest, 1 bone 1 moved 2 along x, 2 the root moved 2 along z with
    // the child at rest on it, 3 bone 1 moved 2 ahead (towards -z).
    const std::vector<AnimKey> keys = {Moved(0, 0, 0), Moved(0, 0, 0), Moved(0, 0, 0), Moved(2, 0, 0),
                                       Moved(0, 0, 2), Moved(0, 0, 0), Moved(0, 0, 0), Moved(0, 0, -2)};
    // weight is the share the cube's vertices give bone 1, the rest going to the root. Example: at
    // frame 1 bone 1 sits at x 2 and the root at 0, so weight 0.5 puts the cube at 0.5 × 2 + 0.5 ×
    // 0 = 1. In the last case a turn of π/2 carries frame 3's offset towards -z onto -x, giving
    // (-2, 0.3, 0).
    const struct {
        const char* name;
        float weight;
        UINT frame;
        float angle;
        XMFLOAT3 at;
    } cases[] = {
        {"at rest", 1.0f, 0, 0.0f, {0, 0.3f, 0}},
        {"bone 1 moved", 1.0f, 1, 0.0f, {2, 0.3f, 0}},
        {"half on each bone", 0.5f, 1, 0.0f, {1, 0.3f, 0}},
        {"all on the resting root", 0.0f, 1, 0.0f, {0, 0.3f, 0}},
        {"child carried by its parent", 1.0f, 2, 0.0f, {0, 0.3f, 2}},
        {"ahead of an instance facing -x", 1.0f, 3, XM_PIDIV2, {-2, 0.3f, 0}},
    };
    // The file is written and loaded again for every case because the weight is baked into the
    // vertices.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimModelData data = Cube(c.weight);
        data.framesAmount = {4};
        data.clips = {keys};
        WriteModel("palette", data);
        std::unique_ptr<AnimModel> model = Load("palette");
        model->position = focus;
        model->angle = c.angle;
        // A clip time equal to a frame number selects that frame's keys as the pose.
        model->clipTimes[0] = float(c.frame);
        ASSERT_TRUE(model->Update(0.0f)); // takes the turn into the rotation matrix
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(model->Draw(false));
        // After the draw, bonesChanged is expected to be cleared.
        EXPECT_FALSE(model->bonesChanged);
        EXPECT_TRUE(Covered(Ahead(c.at.x, c.at.y, c.at.z)));
        // Every candidate spot other than the expected one must stay dark, so a cube drawn in the
        // wrong place fails even if it also reaches the right one; spots are told apart by x and z
        // only, as all share y 0.3.
        for (XMFLOAT3 elsewhere : {XMFLOAT3(0, 0.3f, 0), XMFLOAT3(2, 0.3f, 0), XMFLOAT3(1, 0.3f, 0),
                                   XMFLOAT3(0, 0.3f, 2), XMFLOAT3(-2, 0.3f, 0)})
            if (elsewhere.x != c.at.x || elsewhere.z != c.at.z) {
                EXPECT_FALSE(Covered(Ahead(elsewhere.x, elsewhere.y, elsewhere.z)))
                    << elsewhere.x << ", " << elsewhere.z;
            }
    }
}

TEST_F(AnimModelGpu, CrossFadeDrawsTheBlendedPoseAndRebuildsOnlyWhenChanged) {
    AnimModelData data = Cube();
    AddClip(&data, {Moved(0, 0, 0), Moved(2, 0, 0)});
    WriteModel("fade", data);
    std::unique_ptr<AnimModel> model = Load("fade");
    model->position = focus;
    model->SetClip(1);
    // Half of a cross-fade at blend speed 3: both clips at weight 0.5.
    ASSERT_TRUE(model->Update(1.0f / 6.0f));
    // 3 × 1/6 = 0.5 of the way from clip 0 to clip 1.
    ASSERT_NEAR(model->clipWeights[1], 0.5f, 1e-5f);
    ASSERT_TRUE(model->Draw(false));
    // Clip 1 moves bone 1 to x 2 and clip 0 leaves it at rest, so half of each puts the cube at x
    // 1.
    EXPECT_TRUE(Covered(Ahead(1, 0.3f, 0)));
    EXPECT_FALSE(Covered(Ahead(0, 0.3f, 0)));
    EXPECT_FALSE(Covered(Ahead(2, 0.3f, 0)));

    // Without an update the palette is not built again: a weight changed behind the
    // model's back shows only after the next update.
    model->clipWeights = {0.0f, 1.0f};
    Clear(0, 0, 0, 1);
    ASSERT_TRUE(model->Draw(false));
    // The cube stays at x 1 even though the weights now name clip 1 alone.
    EXPECT_TRUE(Covered(Ahead(1, 0.3f, 0)));
    // With blend speed 0 the update keeps the weights as set, so the rebuilt palette shows clip 1
    // alone, at x 2.
    model->SetBlendSpeed(0.0f);
    ASSERT_TRUE(model->Update(0.0f));
    Clear(0, 0, 0, 1);
    ASSERT_TRUE(model->Draw(false));
    EXPECT_TRUE(Covered(Ahead(2, 0.3f, 0)));
    EXPECT_FALSE(Covered(Ahead(1, 0.3f, 0)));
}

TEST_F(AnimModelGpu, ShadowPassWritesTheShadowMapAndNoColour) {
    WriteModel("shadow", Cube());
    std::unique_ptr<AnimModel> model = Load("shadow");
    model->position = focus;
    BeginShadowPass();
    // An empty map before the draw proves that the pass cleared it.
    EXPECT_EQ(ShadowTexels(), 0u);
    ASSERT_TRUE(model->Draw(true));
    EXPECT_GT(ShadowTexels(), 20u);
    // Each place is drawn where the light sees it.
    for (XMFLOAT3 offset : {XMFLOAT3(2, 0, 0), XMFLOAT3(0, 0, 2), XMFLOAT3(-2, 0, -2)}) {
        model->position = Ahead(offset.x, offset.y, offset.z);
        BeginShadowPass();
        ASSERT_TRUE(model->Draw(true));
        const std::vector<float> depths = ShadowDepths();
        // A depth below 1, the cleared value, means the model was written under its new place.
        EXPECT_LT(DepthUnder(depths, Ahead(offset.x, 0.3f, offset.z)), 1.0f) << offset.x << ", " << offset.z;
        // The spot at the focus must keep the cleared depth, so the draw followed the model's
        // position and left nothing at the old one.
        EXPECT_EQ(DepthUnder(depths, Ahead(0, 0.3f, 0)), 1.0f) << offset.x << ", " << offset.z;
    }

    // Moved far out of the light's box, the model leaves the map empty.
    model->position = Ahead(0, 0, 200);
    BeginShadowPass();
    ASSERT_TRUE(model->Draw(true));
    EXPECT_EQ(ShadowTexels(), 0u);

    // The main pass after it draws in colour again.
    BindWindowTargets();
    Clear(0, 0, 0, 1);
    model->position = focus;
    ASSERT_TRUE(model->Draw(false));
    const NumXY<UINT> at = PixelOf(Ahead(0, 0.3f, 0));
    const Rgba8 c = Pixel(at.x, at.y);
    // The black clear cannot give a pixel whose red is more than twice its green, so this shows a
    // colour draw reached the window target.
    EXPECT_GT(c.r, 2 * c.g) << c;
}

TEST_F(AnimModelGpu, DamagedFilesAndMissingTexturesAreReported) {
    // The outer failure text, pushed after each inner one whenever reading the file fails.
    const std::wstring load = L"LoadAmimModelFromFile(binFilePath)";
    AnimModelData many = Cube();
    // 33 bones, one more than the limit in the expected text; `most` below keeps exactly 32 and
    // must load.
    many.parents.assign(33, 0);
    many.parents[0] = -1;
    many.offsets.assign(33, Moved(0, 0, 0));
    many.clips = {std::vector<AnimKey>(33, Moved(0, 0, 0))};
    AnimModelData most = many;
    most.parents.resize(32);
    most.offsets.resize(32);
    most.clips[0].resize(32);
    // A lone root with every vertex on bone 0 reads fine but fails later in BuildOrder, so no load
    // text follows.
    AnimModelData lonely = Cube();
    lonely.parents = {-1};
    lonely.offsets.resize(1);
    lonely.clips[0].resize(1);
    for (AnimVertex& v : lonely.vertices) v.bones[0] = 0;
    // Four keys over two frames of the two-bone cube.
    AnimModelData twoFrames = Cube();
    twoFrames.framesAmount = {2};
    twoFrames.clips = {std::vector<AnimKey>(4, Moved(0, 0, 0))};

    AnimModelData noMesh = Cube();
    noMesh.vertices.clear();
    noMesh.indices.clear();
    AnimModelData noIndices = Cube();
    noIndices.indices.clear();
    AnimModelData strayIndex = Cube();
    // 24 is one past the cube's last vertex, 23.
    strayIndex.indices[5] = 24;

    std::vector<uint8_t> base = WriteAnimModelBytes(Cube());
    std::vector<uint8_t> cut = WriteAnimModelBytes(twoFrames);
    cut.resize(cut.size() - 28 - 20); // the file ends inside frame 1's keys
    // Pads the sound file with bytes of value 7; the cases accept up to three trailing bytes and
    // reject four.
    auto extra = [&](size_t bytes) {
        std::vector<uint8_t> out = base;
        out.resize(out.size() + bytes, 7);
        return out;
    };

    // texts lists the new error entries in order; an empty list means the load must succeed.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const wchar_t* texture;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"sound", base, nullptr, {}},
        {"32 bones", WriteAnimModelBytes(most), nullptr, {}},
        {"one stray byte", extra(1), nullptr, {}},
        {"three stray bytes", extra(3), nullptr, {}},
        {"four stray bytes", extra(4), nullptr, {L"fin.eof()", load}},
        {"33 bones", WriteAnimModelBytes(many), nullptr, {L"bonesAmount <= 32", load}},
        {"ends inside the keys", cut, nullptr, {L"!fin.eof()", load}},
        {"an index beyond the vertices", WriteAnimModelBytes(strayIndex), nullptr,
         {L"clipsAmount > 0 && counts fit the file", load}},
        {"no vertices", WriteAnimModelBytes(noMesh), nullptr,
         {L"Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer)", load}},
        {"no indices", WriteAnimModelBytes(noIndices), nullptr,
         {L"Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer)", load}},
        {"a lone root", WriteAnimModelBytes(lonely), nullptr, {L"BuildOrder()"}},
        {"missing texture", base, L"skinned_test\\nothing.dds", {L"skinned_test\\nothing.dds"}},
    };
    // Writes the shared texture once; each case replaces only case.bin.
    WriteModel("case", Cube());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(std::string(kFolder) + "/case.bin", c.bytes);
        const size_t before = errors.Entries().size();
        // Starting at the opposite of the expected result means a constructor that leaves the flag
        // unset fails the check.
        bool result = !c.texts.empty();
        AnimModel model(Path("case", ".bin").c_str(), c.texture ? c.texture : Path("case", ".dds").c_str(), &result);
        EXPECT_EQ(result, c.texts.empty());
        std::vector<std::wstring> pushed = Entries();
        // The log accumulates across cases, so the entries from before this case are dropped.
        pushed.erase(pushed.begin(), pushed.begin() + before);
        EXPECT_EQ(pushed, c.texts);
    }

    const size_t before = errors.Entries().size();
    bool result = true;
    // No file of this name exists, so the open check fails first.
    AnimModel missing(L"skinned_test\\nothing.bin", Path("case", ".dds").c_str(), &result);
    EXPECT_FALSE(result);
    const std::vector<std::wstring> pushed = Entries();
    EXPECT_EQ(std::vector<std::wstring>(pushed.begin() + before, pushed.end()),
              (std::vector<std::wstring>{L"fin.is_open()", load}));
}

// Without AllocBones there is no palette and Draw must refuse.
TEST_F(AnimModelGpu, DrawWithoutAPaletteIsRefused) {
    WriteModel("bare", Cube());
    bool result = false;
    AnimModel model(Path("bare", ".bin").c_str(), Path("bare", ".dds").c_str(), &result);
    ASSERT_TRUE(result);
    EXPECT_FALSE(model.Draw(false));
    EXPECT_EQ(Entries().back(), L"boneMatrices != nullptr");
}

} // namespace
