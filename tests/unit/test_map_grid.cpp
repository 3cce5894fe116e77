// The map page without a GPU: cell colours, where a cell lands in which patch (negative
// regions included), the window translation, the shared index grid, and painting regions
// into the patch field with the list of patches waiting for an upload.
#include "core/Const.h"
#include "core/Mediator.h"
#include "ui/MapField.h"
#include "ui/MapGrid.h"
#include "world/ContentCell.h"
#include "world/DynamicRegion.h"

#include <gtest/gtest.h>

#include <memory>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

namespace {

bool SameColour(XMFLOAT3 a, XMFLOAT3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(MapGrid, CellColourByBiomeAndItem) {
    const XMFLOAT3 swamp(0.18f, 0.23f, 0.1f), fir(0.3f, 0.26f, 0.17f), forest(0.4f, 0.34f, 0.22f),
        tree(0.35f, 0.5f, 0.17f), meadow(0.45f, 0.63f, 0.25f), white(1.0f, 1.0f, 1.0f);
    const struct {
        int biome, item;
        XMFLOAT3 expected;
    } cases[] = {
        {BT_SWAMP, CI_NONE, swamp},     {BT_SWAMP, CI_TREE, swamp},      {BT_SWAMP, CI_REED, swamp},
        {BT_FOREST, CI_FIR, fir},       {BT_FOREST, CI_BOLDFIR, fir},    {BT_FOREST, CI_TREE, forest},
        {BT_FOREST, CI_NONE, forest},   {BT_FOREST, CI_MUSHROOM, forest}, {BT_MEADOW, CI_TREE, tree},
        {BT_MEADOW, CI_FIR, meadow},    {BT_MEADOW, CI_NONE, meadow},    {BT_WOODLAND, CI_TT1, white},
        {BT_NONE, CI_STUMP, white},     {-1, CI_NONE, white},            {99, CI_TREE, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "biome " << c.biome << " item " << c.item);
        EXPECT_TRUE(SameColour(MapCellColor(c.biome, c.item), c.expected));
    }
    // A tree in the meadow is darker than the meadow around it.
    EXPECT_LT(tree.x + tree.y + tree.z, meadow.x + meadow.y + meadow.z);
}

TEST(MapGrid, CellsLandInTheirPatchForNegativeCoordinatesToo) {
    const struct {
        int g, inPatch;
    } cells[] = {{0, 0}, {255, 255}, {256, 0}, {257, 1}, {-1, 255}, {-4, 252}, {-256, 0}, {-257, 255}, {1000, 232}};
    for (const auto& c : cells) EXPECT_EQ(CellInPatch(c.g), c.inPatch) << c.g;

    const struct {
        NumXY<int> region, patch, firstCell;
    } regions[] = {
        {{0, 0}, {64, 64}, {0, 0}},
        {{-1, 0}, {63, 64}, {-256, 0}},
        {{63, -64}, {64, 63}, {0, -256}},
        {{64, -65}, {65, 62}, {256, -512}},
        {{-4096, 4095}, {0, 127}, {-16384, 16128}},
    };
    for (const auto& r : regions) {
        SCOPED_TRACE(testing::Message() << "region " << r.region.x << ", " << r.region.y);
        const NumXY<int> patch = Mediator::PatchOfRegion(r.region);
        EXPECT_EQ(patch, r.patch);
        EXPECT_EQ(PatchFirstCell(patch), r.firstCell);
        EXPECT_TRUE(PatchInField(patch));
    }
    for (NumXY<int> outside : {NumXY<int>(-1, 0), NumXY<int>(0, 128), NumXY<int>(128, 5), NumXY<int>(3, -1)})
        EXPECT_FALSE(PatchInField(outside)) << outside.x << ", " << outside.y;
}

TEST(MapGrid, TranslationPutsTheCentreCellInTheWindowsMiddle) {
    const struct {
        NumXY<UINT> window;
        XMFLOAT3 centre;
        XMFLOAT2 expected;
    } cases[] = {
        {{800, 600}, {300.7f, 5.0f, 10.2f}, {100.0f, 290.0f}},
        {{801, 601}, {300.7f, 5.0f, 10.2f}, {100.0f, 290.0f}},
        {{1200, 900}, {0.0f, 0.0f, 0.0f}, {600.0f, 450.0f}},
        // Truncated toward zero.
        {{800, 600}, {-0.9f, 0.0f, -10.5f}, {400.0f, 310.0f}},
    };
    for (const auto& c : cases) {
        const XMFLOAT2 t = MapTranslation(c.window, c.centre);
        EXPECT_EQ(t.x, c.expected.x);
        EXPECT_EQ(t.y, c.expected.y);
    }
}

TEST(MapGrid, PatchIndicesMakeTwoClockwiseTrianglesPerCell) {
    const std::vector<UINT> indices = PatchIndices();
    ASSERT_EQ(indices.size(), 393216u);
    const std::vector<UINT> first(indices.begin(), indices.begin() + 6);
    EXPECT_EQ(first, (std::vector<UINT>{0, 257, 1, 1, 257, 258}));
    // Cell (255, 255) reaches the last vertex of the 257 × 257 grid.
    const std::vector<UINT> last(indices.end() - 6, indices.end());
    const UINT a = 255 * 257 + 255;
    EXPECT_EQ(last, (std::vector<UINT>{a, a + 257, a + 1, a + 1, a + 257, a + 258}));
    EXPECT_EQ(a + 258, 257u * 257u - 1u);
}

// A region at an address with every cell of one biome and item.
std::unique_ptr<DynamicRegion> Region(NumXY<int> address, int biome, int item = CI_NONE) {
    std::unique_ptr<DynamicRegion> region(new DynamicRegion());
    region->regionAdress = address;
    for (auto& column : region->content)
        for (ContentCell& cell : column) {
            cell.biome = biome;
            cell.item = item;
        }
    return region;
}

TEST(MapField, NegativeRegionPaintsTheFarEndOfItsPatch) {
    MapField field;
    std::unique_ptr<DynamicRegion> region = Region(NumXY<int>(-1, 0), BT_SWAMP);
    region->content[2][1].biome = BT_MEADOW;
    region->content[2][1].item = CI_TREE;
    field.AddRegion(region.get());
    EXPECT_EQ(field.PatchAt(NumXY<int>(63, 64)), nullptr);
    field.PaintRegions();

    const MapPatch* patch = field.PatchAt(NumXY<int>(63, 64));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(field.PatchAt(NumXY<int>(64, 64)), nullptr);
    for (int m = 252; m < 256; ++m)
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(testing::Message() << m << ", " << n);
            const XMFLOAT3 expected = m == 254 && n == 1 ? MapCellColor(BT_MEADOW, CI_TREE) : MapCellColor(BT_SWAMP, CI_NONE);
            EXPECT_TRUE(SameColour(patch->Vertex(m, n).col, expected));
        }
    // The closing column repeats the last cells, so that no dark seam shows at the
    // next patch; other vertices stay black. Positions are cell centres at the map's depth.
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(SameColour(patch->Vertex(256, n).col, patch->Vertex(255, n).col)) << n;
    for (NumXY<int> black : {NumXY<int>(251, 0), NumXY<int>(252, 4), NumXY<int>(256, 4), NumXY<int>(0, 0)})
        EXPECT_TRUE(SameColour(patch->Vertex(black.x, black.y).col, XMFLOAT3(0, 0, 0))) << black.x << ", " << black.y;
    const VertexPos3Col3& vertex = patch->Vertex(252, 3);
    EXPECT_EQ(vertex.pos.x, -3.5f);
    EXPECT_EQ(vertex.pos.y, 3.5f);
    EXPECT_EQ(vertex.pos.z, Const::mapDepth);
}

TEST(MapField, PatchesWaitForTheUploadOnceEachAndOnlyAfterAPaint) {
    MapField field;
    std::unique_ptr<DynamicRegion> a = Region(NumXY<int>(0, 0), BT_FOREST, CI_FIR);
    std::unique_ptr<DynamicRegion> b = Region(NumXY<int>(1, 0), BT_MEADOW);
    std::unique_ptr<DynamicRegion> c = Region(NumXY<int>(-1, -1), BT_SWAMP);

    // Reported regions wait for the paint.
    field.AddRegion(a.get());
    field.AddRegion(b.get());
    EXPECT_TRUE(field.changedPatches.empty());
    field.PaintRegions();
    ASSERT_EQ(field.changedPatches.size(), 1u);
    MapPatch* first = field.changedPatches[0];
    EXPECT_TRUE(first->queued);
    EXPECT_TRUE(SameColour(first->Vertex(4, 0).col, MapCellColor(BT_MEADOW, CI_NONE)));

    // A region in the same patch before the upload does not queue it twice; one in
    // another patch does queue that one.
    field.AddRegion(a.get());
    field.AddRegion(c.get());
    field.PaintRegions();
    ASSERT_EQ(field.changedPatches.size(), 2u);
    EXPECT_EQ(field.changedPatches[0], first);
    EXPECT_EQ(field.changedPatches[1], field.PatchAt(NumXY<int>(63, 63)));

    // After the upload (which clears the queue marks), painting nothing queues nothing;
    // the patches stay.
    for (MapPatch* patch : field.changedPatches) patch->queued = false;
    field.changedPatches.clear();
    field.PaintRegions();
    EXPECT_TRUE(field.changedPatches.empty());
    EXPECT_EQ(field.PatchAt(NumXY<int>(64, 64)), first);
    field.AddRegion(b.get());
    field.PaintRegions();
    EXPECT_EQ(field.changedPatches, std::vector<MapPatch*>{first});
}

TEST(MapField, RegionsBeyondTheFieldAreNotKept) {
    MapField field;
    std::unique_ptr<DynamicRegion> east = Region(NumXY<int>(4096, 0), BT_MEADOW);
    std::unique_ptr<DynamicRegion> west = Region(NumXY<int>(-4097, -4097), BT_MEADOW);
    std::unique_ptr<DynamicRegion> edge = Region(NumXY<int>(4095, -4096), BT_MEADOW);
    for (const DynamicRegion* region : {east.get(), west.get(), edge.get()}) field.AddRegion(region);
    field.PaintRegions();
    ASSERT_EQ(field.changedPatches.size(), 1u);
    EXPECT_EQ(field.changedPatches[0], field.PatchAt(NumXY<int>(127, 0)));
    EXPECT_EQ(field.PatchAt(NumXY<int>(128, 64)), nullptr);
    EXPECT_EQ(field.PatchAt(NumXY<int>(-1, -1)), nullptr);
}

} // namespace
