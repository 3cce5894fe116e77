/*
 * Checks that InstanceRuns spawns each instance from its cell alone and keeps its instances as
 * contiguous per-region runs, with descriptions listing each run's region and amount in the same
 * order. The fixture's Fill builds three runs (regions a, b, c), and the removal and insertion
 * tests edit them. The second group checks GatherVisibleInstances. It packs the visible instances
 * of several models into one buffer and writes each model's offset and count. It culls against a
 * frustum with a sphere scale, optionally also against a light's view-projection, and stops at the
 * buffer's capacity.
 */
#include "core/Mediator.h"
#include "render/Frustum.h"
#include "world/InstanceRuns.h"
#include "world/SuperFunct.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class InstanceRunsTest : public ::testing::Test {
protected:
    // built is declared before noise, so it already holds false when noise receives its address.
    InstanceRunsTest() : noise(&built) {}

    // Spawns one instance at the centre of the given cell of a region (region size 4)
    // and returns where it landed.
    DirectX::XMFLOAT3 SpawnAt(InstanceRuns* runs, NumXY<int> region, int i, int j) {
        // Region a (2, -3), cell (1, 1) gives x = 8 + 1 + 0.5 = 9.5 and z = -12 + 1 + 0.5 = -10.5.
        DirectX::XMFLOAT3 p(float(region.x * 4 + i) + 0.5f, 0.0f, float(region.y * 4 + j) + 0.5f);
        // Spawn may move p, so the copy returned is where the instance landed rather than the cell
        // centre.
        EXPECT_TRUE(runs->Spawn(&p));
        return p;
    }

    // A model with region a = 3 instances (cells (0,0), (1,1), (2,2)), region b = 2
    // instances ((3,0), (0,3)) and region c = 1 instance ((1,2)), in that order.
    void Fill(InstanceRuns* runs) {
        // Each AddDescription follows its region's spawns, so instances 0–2 belong to a, 3–4 to b
        // and 5 to c.
        for (int k = 0; k < 3; ++k) SpawnAt(runs, a, k, k);
        runs->AddDescription(a, 3);
        SpawnAt(runs, b, 3, 0);
        SpawnAt(runs, b, 0, 3);
        runs->AddDescription(b, 2);
        SpawnAt(runs, c, 1, 2);
        runs->AddDescription(c, 1);
    }

    // Both region and cell are compared, so the same cell index in another region never matches.
    static bool InCell(const ModelInstance& m, NumXY<int> region, int i, int j) {
        return Mediator::RegionOf(m.position) == region && Mediator::CellInRegion(m.position) == NumXY<int>(i, j);
    }

    bool built = false;
    SuperFunct noise;
    // Two of the three regions have negative coordinates, so negative addresses are exercised by
    // every test that uses Fill.
    const NumXY<int> a{2, -3}, b{-1, 0}, c{5, 5};
};

TEST_F(InstanceRunsTest, SpawnIsKeyedByTheCellCentreAndStaysInsideTheCell) {
    // Two separate InstanceRuns receive the same cells, so equal results show that spawning
    // depends only on the cell and not on earlier spawns.
    InstanceRuns first, second;
    for (int i = -20; i < 20; ++i) {
        for (int j = -20; j < 20; ++j) {
            // For i = -1, i >> 2 gives region -1 and i & 3 gives cell 3, whose centre -4 + 3 + 0.5
            // = -0.5 equals i + 0.5.
            const NumXY<int> region(i >> 2, j >> 2);
            const DirectX::XMFLOAT3 p = SpawnAt(&first, region, i & 3, j & 3);
            const DirectX::XMFLOAT3 q = SpawnAt(&second, region, i & 3, j & 3);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.z, q.z);
            // A jitter below 0.3 keeps the instance inside its 1-wide cell, whose edges lie 0.5
            // from the centre.
            EXPECT_LT(std::fabs(p.x - (float(i) + 0.5f)), 0.3f);
            EXPECT_LT(std::fabs(p.z - (float(j) + 0.5f)), 0.3f);
            const ModelInstance& m = first.instances.back();
            const ModelInstance& n = second.instances.back();
            EXPECT_EQ(m.rotation, n.rotation);
            EXPECT_EQ(m.scale.x, n.scale.x);
            EXPECT_EQ(m.scale.y, n.scale.y);
            EXPECT_TRUE(InCell(m, region, i & 3, j & 3));
            // Rotations stay within ±π and scales near 1, by at most 0.1 across and 0.25 in
            // height.
            EXPECT_LE(std::fabs(m.rotation), 3.1415927f);
            EXPECT_LT(std::fabs(m.scale.x - 1.0f), 0.1f);
            EXPECT_LT(std::fabs(m.scale.y - 1.0f), 0.25f);
        }
    }
}

TEST_F(InstanceRunsTest, NeighbouringCellsGetDifferentRotationAndScale) {
    InstanceRuns runs;
    // Four cells in one row of region a; each later cell must differ from the first in rotation
    // and width.
    for (int k = 0; k < 4; ++k) SpawnAt(&runs, a, k, 0);
    for (int k = 1; k < 4; ++k) {
        EXPECT_NE(runs.instances[k].rotation, runs.instances[0].rotation);
        EXPECT_NE(runs.instances[k].scale.x, runs.instances[0].scale.x);
    }
}

TEST_F(InstanceRunsTest, RemovingInstancesShrinksAndFinallyDropsTheRun) {
    InstanceRuns runs;
    Fill(&runs);
    ModelInstance removed;
    // Removing (1, 1) closes the gap in order, so a's amount drops to 2 and b's run now starts at
    // index 2.
    ASSERT_TRUE(runs.RemoveInstance(a, NumXY<int>(1, 1), &removed));
    EXPECT_TRUE(InCell(removed, a, 1, 1));
    ASSERT_EQ(runs.descriptions.size(), 3u);
    EXPECT_EQ(runs.descriptions[0].amount, 2u);
    EXPECT_TRUE(InCell(runs.instances[0], a, 0, 0));
    EXPECT_TRUE(InCell(runs.instances[1], a, 2, 2));
    EXPECT_TRUE(InCell(runs.instances[2], b, 3, 0));

    // Nothing stands in that cell any more, nor in a cell of another region.
    EXPECT_FALSE(runs.RemoveInstance(a, NumXY<int>(1, 1), nullptr));
    // Cell (3, 0) exists only in region b, so the lookup must be keyed by region as well as cell.
    EXPECT_FALSE(runs.RemoveInstance(a, NumXY<int>(3, 0), nullptr));
    // Region (9, 9) has no description, so removal there fails.
    EXPECT_FALSE(runs.RemoveInstance(NumXY<int>(9, 9), NumXY<int>(0, 0), nullptr));

    // c's run held one instance, so its description goes too: 3 descriptions become 2, and 6
    // instances minus two removals leave 4.
    ASSERT_TRUE(runs.RemoveInstance(c, NumXY<int>(1, 2), nullptr));
    ASSERT_EQ(runs.descriptions.size(), 2u);
    EXPECT_EQ(runs.descriptions[1].regionAdress, b);
    EXPECT_EQ(runs.instances.size(), 4u);
}

TEST_F(InstanceRunsTest, DroppingARegionRemovesExactlyItsRunWhereverItLies) {
    // The first, middle and last runs are each dropped from a fresh fill, so every position of a
    // run is tried.
    for (NumXY<int> dropped : {a, b, c}) {
        InstanceRuns runs;
        Fill(&runs);
        const std::vector<ModelInstance> before = runs.instances;
        ASSERT_TRUE(runs.RemoveRegion(dropped));
        size_t kept = 0;
        for (const ModelInstance& m : before) {
            // Instances of the dropped region are skipped; kept walks the survivors, which must
            // appear in their original order.
            if (Mediator::RegionOf(m.position) == dropped) continue;
            ASSERT_LT(kept, runs.instances.size());
            EXPECT_EQ(runs.instances[kept].position.x, m.position.x);
            EXPECT_EQ(runs.instances[kept].position.z, m.position.z);
            ++kept;
        }
        EXPECT_EQ(kept, runs.instances.size());
        EXPECT_EQ(runs.descriptions.size(), 2u);
        for (const InstanceDescription& d : runs.descriptions) EXPECT_NE(d.regionAdress, dropped);
    }
    InstanceRuns runs;
    Fill(&runs);
    // An unknown region still returns true and leaves all six instances.
    ASSERT_TRUE(runs.RemoveRegion(NumXY<int>(100, 100)));
    EXPECT_EQ(runs.instances.size(), 6u);
}

TEST_F(InstanceRunsTest, InsertingAppendsToTheRegionsRunOrOpensANewOne) {
    InstanceRuns runs;
    Fill(&runs);
    ModelInstance felled;
    ASSERT_TRUE(runs.RemoveInstance(b, NumXY<int>(3, 0), &felled));

    InstanceRuns stumps;
    // Inserting into an empty InstanceRuns opens a new description with amount 1 and keeps the
    // instance's rotation.
    ASSERT_TRUE(stumps.InsertInstance(b, felled));
    ASSERT_EQ(stumps.descriptions.size(), 1u);
    EXPECT_EQ(stumps.descriptions[0].regionAdress, b);
    EXPECT_EQ(stumps.descriptions[0].amount, 1u);
    EXPECT_EQ(stumps.instances[0].rotation, felled.rotation);

    // Into the middle run: lands at its end, before region c's instance.
    ASSERT_TRUE(runs.InsertInstance(b, felled));
    // b held only (0, 3) at index 3, so the insert lands at index 4 and pushes c's instance to 5.
    ASSERT_EQ(runs.descriptions[1].amount, 2u);
    EXPECT_TRUE(InCell(runs.instances[3], b, 0, 3));
    EXPECT_TRUE(InCell(runs.instances[4], b, 3, 0));
    EXPECT_TRUE(InCell(runs.instances[5], c, 1, 2));
}

} // namespace

namespace {

// A camera at the origin looking along +z, 45° vertical field of view, square view.
Frustum ForwardFrustum() {
    using namespace DirectX;
    const XMMATRIX view =
        XMMatrixLookAtLH(XMVectorSet(0, 0, 0, 1), XMVectorSet(0, 0, 1, 1), XMVectorSet(0, 1, 0, 0));
    Frustum frustum;
    // With DirectXMath's row vectors, view * projection applies the view first.
    frustum.Build(view * XMMatrixPerspectiveFovLH(XM_PIDIV4, 1.0f, 0.3f, 1000.0f));
    return frustum;
}

// At places an instance on the ground with no rotation and unit scale.
ModelInstance At(float x, float z) { return ModelInstance{DirectX::XMFLOAT3(x, 0.0f, z), 0.0f, {1.0f, 1.0f}}; }

TEST(GatherVisibleInstances, ModelsFollowEachOtherAndHiddenInstancesAreSkipped) {
    // At z = 10 the left side plane passes x = -4.14; x = -6.5 lies 2.2 behind it.
    InstanceRuns firs, stones, empty;
    // Each model has one instance hidden at x = -6.5. Stones also has one behind the camera at z =
    // -20.
    firs.instances = {At(0.0f, 10.0f), At(-6.5f, 10.0f), At(1.0f, 20.0f)};
    stones.instances = {At(-6.5f, 10.0f), At(0.0f, -20.0f), At(3.0f, 5.0f)};
    const std::vector<InstanceRuns*> models = {&firs, &empty, &stones};
    const Frustum frustum = ForwardFrustum();
    std::vector<ModelInstance> buffer(16);
    UINT offsets[3], counts[3];

    // The return value is the total written. The empty model gets count 0 at offset 2, so each
    // offset is the sum of the counts before it.
    ASSERT_EQ(GatherVisibleInstances(models, frustum, 1.0f, buffer.data(), 16, offsets, counts), 3u);
    EXPECT_EQ(offsets[0], 0u);
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(offsets[1], 2u);
    EXPECT_EQ(counts[1], 0u);
    EXPECT_EQ(offsets[2], 2u);
    EXPECT_EQ(counts[2], 1u);
    EXPECT_EQ(buffer[1].position.z, 20.0f);
    EXPECT_EQ(buffer[2].position.x, 3.0f);

    // The shadow pass's larger spheres keep the casters just beside the view.
    ASSERT_EQ(GatherVisibleInstances(models, frustum, 4.0f, buffer.data(), 16, offsets, counts), 5u);
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(counts[2], 2u);
    EXPECT_EQ(buffer[1].position.x, -6.5f);
}

TEST(GatherVisibleInstances, TheLightsBoxKeepsOnlyCastersThatReachIt) {
    using namespace DirectX;
    // A light straight above z = 10 whose box spans x and z within 2 of (0, 10) and
    // heights -2 ... 2; every point below also passes the view's side planes. The sides
    // and the far plane limit the casters, the near plane does not.
    const XMMATRIX lightView =
        XMMatrixLookAtLH(XMVectorSet(0, 20, 10, 1), XMVectorSet(0, 0, 10, 1), XMVectorSet(0, 0, 1, 0));
    // The eye at height 20 with depths 18 to 22 covers heights 2 down to -2. With up along +z, the
    // view's vertical axis runs along world z, so bottom -2 and top 2 cover z = 8 to 12.
    const XMMATRIX lightViewProj = lightView * XMMatrixOrthographicOffCenterLH(-2, 2, -2, 2, 18, 22);
    struct Case {
        const char* name;
        XMFLOAT3 position;
        bool kept;
    } cases[] = {
        {"centre", {0.0f, 0.0f, 10.0f}, true},
        {"beside the box, within the radius", {-2.5f, 0.0f, 10.0f}, true},
        {"beside the box, beyond the radius", {3.5f, 0.0f, 10.0f}, false},
        {"past the top of its picture, within the radius", {0.0f, 0.0f, 12.8f}, true},
        {"past the bottom of its picture, beyond the radius", {0.0f, 0.0f, 6.5f}, false},
        // Between the light and its near plane: the shadow pass clamps its depth.
        {"above its depth range, within the radius", {0.0f, 2.5f, 10.0f}, true},
        {"above its depth range, beyond the radius", {0.0f, 3.5f, 10.0f}, true},
        {"well above its depth range", {0.0f, 5.0f, 10.0f}, true},
        {"well above its depth range, beside the box", {3.5f, 5.0f, 10.0f}, false},
        {"below its depth range, beyond the radius", {0.0f, -3.5f, 10.0f}, false},
    };
    // Distances from the box at scale 1: -2.5 is 0.5 beside it and kept, 3.5 is 1.5 beyond it and
    // dropped, z 12.8 is 0.8 past and kept, and 6.5 is 1.5 past and dropped.
    for (const Case& c : cases) {
        InstanceRuns runs;
        runs.instances = {ModelInstance{c.position, 0.0f, {1.0f, 1.0f}}};
        const std::vector<InstanceRuns*> models = {&runs};
        ModelInstance buffer[1];
        UINT offsets[1], counts[1];
        // Without the light matrix, every case passes the view frustum alone.
        EXPECT_EQ(GatherVisibleInstances(models, ForwardFrustum(), 1.0f, buffer, 1, offsets, counts), 1u) << c.name;
        EXPECT_EQ(GatherVisibleInstances(models, ForwardFrustum(), 1.0f, buffer, 1, offsets, counts, &lightViewProj),
                  c.kept ? 1u : 0u)
            << c.name;
    }
}

TEST(GatherVisibleInstances, NeverWritesPastTheCapacity) {
    InstanceRuns many, more;
    for (int k = 0; k < 50; ++k) many.instances.push_back(At(0.0f, 10.0f + float(k)));
    for (int k = 0; k < 50; ++k) more.instances.push_back(At(1.0f, 10.0f + float(k)));
    const std::vector<InstanceRuns*> models = {&many, &more};
    // The buffer is prefilled with x = -99 as a marker, so any write past the capacity of 70 would
    // show in slots 70–79.
    std::vector<ModelInstance> buffer(80, At(-99.0f, -99.0f));
    UINT offsets[2], counts[2];
    // The first model fits whole (50), and the second is cut to the 20 that remain.
    ASSERT_EQ(GatherVisibleInstances(models, ForwardFrustum(), 1.0f, buffer.data(), 70, offsets, counts), 70u);
    EXPECT_EQ(counts[0], 50u);
    EXPECT_EQ(offsets[1], 50u);
    EXPECT_EQ(counts[1], 20u);
    for (size_t k = 70; k < buffer.size(); ++k) EXPECT_EQ(buffer[k].position.x, -99.0f);
}

} // namespace
