// The debug helper on a real device: the cylinder it builds for ground circles, circles
// and boxes drawn where their owners stand, and floating labels that rise, age and leave
// one per update.
#include "characters/BoundBox.h"
#include "characters/Helper.h"
#include "characters/SimpleVectorModel.h"
#include "tests/gpu/WorldViewFixture.h"
#include "ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

using namespace DirectX;

namespace {

class HelperGpu : public WorldViewFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WorldViewFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(LookAt(XMFLOAT3(5.0f, 1.0f, 20.0f), 96));
        bool result = false;
        helper.reset(new Helper(&result));
        ASSERT_TRUE(result) << ErrorText();
        ASSERT_EQ(Mediator::helper, helper.get());
    }

    void TearDown() override {
        helper.reset();
        Mediator::helper = nullptr;
        WorldViewFixture::TearDown();
    }

    std::unique_ptr<Helper> helper;
};

XMFLOAT3 Offset(XMFLOAT3 p, float dx, float dy, float dz) { return XMFLOAT3(p.x + dx, p.y + dy, p.z + dz); }

TEST_F(HelperGpu, CylinderIsAClosedOctagonalPrismFacingOutwards) {
    const std::vector<uint8_t> vertexBytes = ReadBuffer(helper->pVertexCylinderBuffer);
    const std::vector<uint8_t> indexBytes = ReadBuffer(helper->pIndexCylinderBuffer);
    ASSERT_EQ(vertexBytes.size(), 432u);
    ASSERT_EQ(indexBytes.size(), 384u);
    EXPECT_EQ(helper->cylinderIndicesAmount, 96u);

    float v[18][6];
    std::memcpy(v, vertexBytes.data(), sizeof(v));
    UINT indices[96];
    std::memcpy(indices, indexBytes.data(), sizeof(indices));
    for (int k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        const bool centre = k == 0 || k == 9;
        EXPECT_NEAR(std::hypot(v[k][0], v[k][2]), centre ? 0.0f : 1.0f, 1e-6f);
        EXPECT_EQ(v[k][1], k < 9 ? 0.3f : -0.3f);
        for (int n = 3; n < 6; ++n) EXPECT_EQ(v[k][n], 1.0f);
    }
    // Rim vertices go round in steps of a quarter of a right angle from +x.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(v[k][0], std::cos(float(k - 1) * XM_PIDIV4), 1e-6f) << k;
        EXPECT_NEAR(v[k][2], std::sin(float(k - 1) * XM_PIDIV4), 1e-6f) << k;
        EXPECT_EQ(v[k][0], v[k + 9][0]);
        EXPECT_EQ(v[k][2], v[k + 9][2]);
    }

    // Closed and consistently wound: every directed edge once, and its reverse once.
    std::map<std::pair<UINT, UINT>, int> edges;
    for (int t = 0; t < 32; ++t)
        for (int e = 0; e < 3; ++e) {
            const UINT a = indices[3 * t + e], b = indices[3 * t + (e + 1) % 3];
            ASSERT_LT(a, 18u);
            ++edges[{a, b}];
        }
    for (const auto& edge : edges) {
        EXPECT_EQ(edge.second, 1) << edge.first.first << "-" << edge.first.second;
        EXPECT_EQ(edges.count({edge.first.second, edge.first.first}), 1u)
            << edge.first.first << "-" << edge.first.second;
    }
    // Front faces (clockwise from outside) face away from the centre.
    for (int t = 0; t < 32; ++t) {
        const XMVECTOR a = XMVectorSet(v[indices[3 * t]][0], v[indices[3 * t]][1], v[indices[3 * t]][2], 0);
        const XMVECTOR b = XMVectorSet(v[indices[3 * t + 1]][0], v[indices[3 * t + 1]][1], v[indices[3 * t + 1]][2], 0);
        const XMVECTOR c = XMVectorSet(v[indices[3 * t + 2]][0], v[indices[3 * t + 2]][1], v[indices[3 * t + 2]][2], 0);
        const XMVECTOR normal = XMVector3Cross(XMVectorSubtract(b, a), XMVectorSubtract(c, a));
        const XMVECTOR centroid = XMVectorScale(XMVectorAdd(XMVectorAdd(a, b), c), 1.0f / 3.0f);
        EXPECT_GT(XMVectorGetX(XMVector3Dot(normal, centroid)), 0.0f) << "triangle " << t;
    }
}

TEST_F(HelperGpu, CircleIsAPrismOfItsRadiusAroundTheOwnersFeet) {
    BoundBox box;
    box.Set(focus.x + 3.0f, focus.z, 0.4f); // the centre does not place the circle
    helper->BindCylinder();
    ASSERT_TRUE(box.Draw(focus));
    const Mismatch m = CompareSilhouette(Prism(focus, 0.4f, 0.3f, 8));
    EXPECT_EQ(m.uncoveredInside, 0);
    EXPECT_EQ(m.coveredOutside, 0);
    EXPECT_TRUE(Covered(focus));
}

TEST_F(HelperGpu, KeptBoxesStayFlyBoxesShowOnceRotationIsNotApplied) {
    // Nothing added: nothing drawn.
    ASSERT_TRUE(helper->Draw());
    const std::vector<Rgba8> empty = Frame();
    EXPECT_EQ(std::count_if(empty.begin(), empty.end(), Lit), 0);

    const XMFLOAT3 kept = Offset(focus, 0.0f, 0.0f, -0.5f), fly = Offset(focus, 0.0f, 0.0f, 0.5f);
    ASSERT_TRUE(helper->AddBox(kept, XMFLOAT3(0.4f, 0.4f, 0.4f), 0.0f));
    ASSERT_TRUE(helper->ShowFlyBox(fly, XMFLOAT3(0.4f, 0.8f, 0.2f), XM_PIDIV4));
    ASSERT_TRUE(helper->Draw());
    // Two unturned boxes of the given sizes, corners at half the scale from their centres.
    std::vector<XMFLOAT3> both = Prism(kept, 0.2f * std::sqrt(2.0f), 0.2f, 4, XM_PIDIV4);
    for (float x : {-0.2f, 0.2f})
        for (float y : {-0.4f, 0.4f})
            for (float z : {-0.1f, 0.1f}) both.push_back(Offset(fly, x, y, z));
    Mismatch m = CompareSilhouette(both);
    EXPECT_EQ(m.coveredOutside, 0);
    EXPECT_TRUE(Covered(kept));
    EXPECT_TRUE(Covered(fly));

    BindView();
    ASSERT_TRUE(helper->Draw());
    m = CompareSilhouette(Prism(kept, 0.2f * std::sqrt(2.0f), 0.2f, 4, XM_PIDIV4));
    EXPECT_EQ(m.uncoveredInside, 0);
    EXPECT_EQ(m.coveredOutside, 0);
    EXPECT_EQ(helper->box->flyInstances.size(), 0u);
    EXPECT_EQ(helper->box->instances.size(), 1u);
}

TEST_F(HelperGpu, LabelInkAppearsAtTheProjectedPointInItsColour) {
    const XMFLOAT3 point = Offset(focus, 0.5f, 0.5f, 0.0f);
    for (bool special : {false, true}) {
        SCOPED_TRACE(special);
        BindView();
        helper.reset();
        bool result = false;
        helper.reset(new Helper(&result));
        ASSERT_TRUE(result);
        ASSERT_TRUE(helper->ShowText(point, L"БУМ!", special, XMFLOAT3(1.0f, 0.0f, 0.0f)));
        ASSERT_TRUE(shader->SetAlphaBlending(true));
        ASSERT_TRUE(helper->Draw());
        const XMFLOAT2 at = Helper::Project(point);
        // The text is centred on the point: ink around it, none further away, and in the
        // font's green or the special colour.
        const std::vector<Rgba8> pixels = Frame();
        int near = 0, far = 0, wrongHue = 0;
        for (UINT y = 0; y < viewSize; ++y)
            for (UINT x = 0; x < viewSize; ++x) {
                const Rgba8& c = pixels[size_t(y) * viewSize + x];
                if (c.r + c.g + c.b <= 60) continue;
                const bool close = std::fabs(float(x) + 0.5f - at.x) < 30 && std::fabs(float(y) + 0.5f - at.y) < 14;
                (close ? near : far)++;
                wrongHue += special ? !(c.r > c.g + 40) : !(c.g > c.r + 40);
            }
        EXPECT_GT(near, 20);
        EXPECT_EQ(far, 0);
        EXPECT_EQ(wrongHue, 0);
    }
}

TEST_F(HelperGpu, NumbersAreWrittenInDecimal) {
    const struct {
        int number;
        const wchar_t* text;
    } cases[] = {{7, L"7"}, {-1, L"-1"}, {10, L"10"}, {-2147483647 - 1, L"-2147483648"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(helper->ShowNumber(focus, c.number, false, XMFLOAT3()));
        ASSERT_TRUE(helper->ShowText(focus, c.text, false, XMFLOAT3()));
    }
    ASSERT_EQ(helper->font->GetSentencesAmount(), 8u);
    for (UINT i = 0; i < 8; i += 2)
        EXPECT_EQ(helper->font->GetSentence(i)->GetDimentions(), helper->font->GetSentence(i + 1)->GetDimentions())
            << cases[i / 2].text;
    EXPECT_NE(helper->font->GetSentence(0)->GetDimentions(), helper->font->GetSentence(4)->GetDimentions());
}

TEST_F(HelperGpu, LabelsRiseForTwoSecondsAndLeaveOnePerUpdate) {
    ASSERT_TRUE(helper->ShowText(focus, L"a", false, XMFLOAT3()));
    ASSERT_TRUE(helper->ShowText(focus, L"b", false, XMFLOAT3()));
    ASSERT_TRUE(helper->Update(0.5f));
    ASSERT_TRUE(helper->Update(0.5f));
    ASSERT_TRUE(helper->Update(0.5f));
    ASSERT_EQ(helper->labels.size(), 2u);
    EXPECT_FLOAT_EQ(helper->labels[0].position.y, focus.y + 1.5f);
    EXPECT_FLOAT_EQ(helper->labels[0].lifeTime, 0.5f);
    // The sentence follows the projection of the risen point.
    const XMFLOAT2 risen = Helper::Project(helper->labels[1].position);
    EXPECT_FLOAT_EQ(helper->font->GetSentence(1)->GetPosition().x, risen.x);
    EXPECT_FLOAT_EQ(helper->font->GetSentence(1)->GetPosition().y, risen.y);

    // A label made just before the update in which the two older ones expire stays; the
    // two old ones leave in two consecutive updates, the younger one meanwhile waiting.
    ASSERT_TRUE(helper->ShowText(focus, L"c", false, XMFLOAT3()));
    ASSERT_TRUE(helper->Update(0.5f));
    ASSERT_EQ(helper->labels.size(), 2u);
    EXPECT_EQ(helper->font->GetSentencesAmount(), 2u);
    EXPECT_FLOAT_EQ(helper->labels[0].lifeTime, 0.5f);
    ASSERT_TRUE(helper->Update(0.5f));
    ASSERT_EQ(helper->labels.size(), 1u);
    EXPECT_EQ(helper->font->GetSentencesAmount(), 1u);
    EXPECT_FLOAT_EQ(helper->labels[0].lifeTime, 2.0f);

    // The last one is shown until its life falls to zero, about two units above its start.
    float risenBy = 0.0f;
    for (int frame = 0; frame < 400 && !helper->labels.empty(); ++frame) {
        risenBy = helper->labels[0].position.y - focus.y;
        ASSERT_TRUE(helper->Update(0.01f));
    }
    EXPECT_TRUE(helper->labels.empty());
    EXPECT_EQ(helper->font->GetSentencesAmount(), 0u);
    EXPECT_NEAR(risenBy, 2.0f, 0.02f);
}

} // namespace
