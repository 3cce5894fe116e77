// The map page on a real device: cells drawn one pixel each around the centre point, only
// inside the map window, patches uploaded only when the page opens, and every region the
// terrain fills reaching the map.
#include "core/Const.h"
#include "render/Camera.h"
#include "tests/gpu/UiFixture.h"
#include "ui/Map.h"
#include "ui/MapGrid.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

#include <cmath>
#include <malloc.h>
#include <memory>

using DirectX::XMFLOAT3;
using DirectX::XMFLOAT4;

namespace {

Rgba8 Colour8(XMFLOAT3 c) {
    return Rgba8{int(std::lround(c.x * 255.0f)), int(std::lround(c.y * 255.0f)), int(std::lround(c.z * 255.0f)), 255};
}

bool Black(const Rgba8& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

// A 160 × 120 window whose map window is the centred 100 × 60 pixels [30, 130) × [30, 90).
class MapGpu : public UiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        SetWindow(160, 120);
        const XMFLOAT4 screenData(160.0f, 120.0f, 100.0f, 60.0f);
        ASSERT_TRUE(shader->SetResetBuffer(NULL, &screenData));
        bool result = false;
        map.reset(new Map(&result));
        ASSERT_TRUE(result) << ErrorText();
        ASSERT_EQ(Mediator::map, map.get());
        map->SetWindow(NumXY<UINT>(100, 60));
    }

    void TearDown() override {
        map.reset();
        Mediator::map = nullptr;
        UiFixture::TearDown();
    }

    // Paints the cells [x0, x1) × [z0, z1), whole regions, in one biome.
    void PaintCells(int x0, int z0, int x1, int z1, int biome) {
        const int rcs = Const::regionCellSize;
        region.content.assign(size_t(rcs), std::vector<ContentCell>(size_t(rcs)));
        for (auto& column : region.content)
            for (ContentCell& cell : column) cell.biome = biome;
        for (int rx = x0 / rcs; rx < x1 / rcs; ++rx)
            for (int rz = z0 / rcs; rz < z1 / rcs; ++rz) {
                region.regionAdress = NumXY<int>(rx, rz);
                ASSERT_TRUE(Mediator::SendEventNewRegion(&region));
                ASSERT_TRUE(map->PaintRegions());
            }
    }

    void DrawAround(XMFLOAT3 centre) {
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(map->DrawAround(centre));
        ReadFrame();
    }

    std::unique_ptr<Map> map;
    DynamicRegion region;
};

TEST_F(MapGpu, AMapThatIsGoneIsNoLongerPublished) {
    map.reset();
    EXPECT_EQ(Mediator::map, nullptr);
}

TEST_F(MapGpu, CellsShowOnlyInsideTheMapWindow) {
    PaintCells(-100, -100, 100, 100, BT_MEADOW);
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    DrawAround(XMFLOAT3(0.5f, 3.0f, 0.5f));
    const Rgba8 meadow = Colour8(MapCellColor(BT_MEADOW, CI_NONE));
    EXPECT_EQ(Count(30, 30, 130, 90, [&](const Rgba8& p) { return Near(p, meadow); }), 100 * 60);
    EXPECT_EQ(Count(0, 0, 160, 120, [](const Rgba8& p) { return !Black(p); }), 100 * 60);
}

TEST_F(MapGpu, CentrePointsCellIsInTheWindowsMiddleWithWorldZDown) {
    PaintCells(260, -20, 340, 40, BT_MEADOW);
    // Cells (300, 10) and (300, 11) of patch (65, 64), marked before the upload.
    MapPatch* patch = map->GetField().PatchAt(NumXY<int>(65, 64));
    ASSERT_NE(patch, nullptr);
    patch->Paint(300 - 256, 10, MapCellColor(BT_SWAMP, CI_NONE));
    patch->Paint(300 - 256, 11, MapCellColor(BT_FOREST, CI_NONE));
    ASSERT_TRUE(map->UpdatePatches());
    // (80, 60) - (300, 10) = (-220, 50), the translation of the centre point.
    DrawAround(XMFLOAT3(300.7f, 0.0f, 10.2f));
    EXPECT_TRUE(Near(At(80, 60), Colour8(MapCellColor(BT_SWAMP, CI_NONE)))) << At(80, 60);
    EXPECT_TRUE(Near(At(80, 61), Colour8(MapCellColor(BT_FOREST, CI_NONE)))) << At(80, 61);
    EXPECT_TRUE(Near(At(81, 60), Colour8(MapCellColor(BT_MEADOW, CI_NONE)))) << At(81, 60);
    EXPECT_TRUE(Near(At(79, 60), Colour8(MapCellColor(BT_MEADOW, CI_NONE)))) << At(79, 60);
}

TEST_F(MapGpu, PatchesGoUpOnlyWhenThePageOpens) {
    const Rgba8 meadow = Colour8(MapCellColor(BT_MEADOW, CI_NONE)), swamp = Colour8(MapCellColor(BT_SWAMP, CI_NONE));
    auto meadowPixels = [&] { return Count(30, 30, 130, 90, [&](const Rgba8& p) { return Near(p, meadow); }); };
    auto swampPixels = [&] { return Count(30, 30, 130, 90, [&](const Rgba8& p) { return Near(p, swamp); }); };

    // Nothing shows before the first opening.
    PaintCells(-100, -100, 0, 100, BT_MEADOW);
    DrawAround(XMFLOAT3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(Count(0, 0, 160, 120, [](const Rgba8& p) { return !Black(p); }), 0);
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    DrawAround(XMFLOAT3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(meadowPixels(), 50 * 60);

    // Regions painted while the page is closed wait for the next opening.
    PaintCells(0, -100, 100, 100, BT_SWAMP);
    DrawAround(XMFLOAT3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(swampPixels(), 0);
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    DrawAround(XMFLOAT3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(swampPixels(), 50 * 60);
    EXPECT_EQ(meadowPixels(), 50 * 60);

    // A second opening with nothing painted in between uploads nothing: a change made to
    // a patch behind the map's back stays unseen.
    MapPatch* patch = map->GetField().PatchAt(NumXY<int>(64, 64));
    ASSERT_NE(patch, nullptr);
    for (int m = 0; m < 50; ++m)
        for (int n = 0; n < 30; ++n) patch->Paint(m, n, MapCellColor(BT_MEADOW, CI_NONE));
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    DrawAround(XMFLOAT3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(swampPixels(), 50 * 60);
}

// The picture drawn as one quad shows the page exactly as the patches drawn directly do,
// for an odd and an even window, over a background that must stay where no patch lies,
// and again after the window changes size. Colours only: the window's alpha is never
// shown, and the picture's transparent texels on a map window edge that falls on a pixel
// centre leave alpha 0 there.
TEST_F(MapGpu, PictureShowsThePatchesPixelForPixel) {
    PaintCells(-300, -40, 40, 300, BT_MEADOW);
    PaintCells(40, -40, 120, 120, BT_SWAMP);
    MapPatch* patch = map->GetField().PatchAt(NumXY<int>(64, 64));
    ASSERT_NE(patch, nullptr);
    for (int m = 0; m < 40; ++m) patch->Paint(m, m / 2, MapCellColor(BT_FOREST, CI_FIR));
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    const struct {
        UINT w, h, areaW, areaH;
    } windows[] = {{161, 121, 100, 60}, {160, 120, 100, 60}, {201, 150, 131, 91}};
    for (const auto& win : windows) {
        SCOPED_TRACE(testing::Message() << win.w << " x " << win.h);
        ASSERT_NO_FATAL_FAILURE(SetWindow(win.w, win.h));
        const XMFLOAT4 screenData(float(win.w), float(win.h), float(win.areaW), float(win.areaH));
        ASSERT_TRUE(shader->SetResetBuffer(NULL, &screenData));
        map->SetWindow(NumXY<UINT>(win.areaW, win.areaH));
        const XMFLOAT3 centre(30.7f, 0.0f, 20.2f);
        Clear(0.25f, 0.5f, 0.75f, 1.0f);
        ASSERT_TRUE(map->DrawPatches(centre));
        ReadFrame();
        const std::vector<Rgba8> direct = frame;
        Clear(0.25f, 0.5f, 0.75f, 1.0f);
        ASSERT_TRUE(map->DrawAround(centre));
        ReadFrame();
        int differing = 0;
        for (size_t k = 0; k < frame.size(); ++k)
            differing += !(frame[k].r == direct[k].r && frame[k].g == direct[k].g && frame[k].b == direct[k].b);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(Count(0, 0, int(win.w), int(win.h), [](const Rgba8& p) { return p.b < 100; }), 50 * 30);
    }
}

// The picture of nine whole patches in a window of the game's size bins far more triangles
// than one scene of the software rasteriser holds. The frames after it give that memory
// back: none of it stays in a scene that light frames do not take up again.
TEST_F(MapGpu, PictureLeavesNoBinnedTrianglesBehind) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap here";
#endif
    ASSERT_NO_FATAL_FAILURE(SetWindow(1024, 768));
    const XMFLOAT4 screenData(1024.0f, 768.0f, 768.0f, 768.0f);
    ASSERT_TRUE(shader->SetResetBuffer(NULL, &screenData));
    map->SetWindow(NumXY<UINT>(768, 768));
    // One region in each of the nine patches around the centre makes the whole patch.
    for (int x : {-128, 128, 384})
        for (int z : {-128, 128, 384}) ASSERT_NO_FATAL_FAILURE(PaintCells(x, z, x + 4, z + 4, BT_MEADOW));
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    // First a picture with one patch in it: its programs, its texture and one patch's
    // binning, all freed or kept for good before the memory is counted.
    for (int frame = 0; frame < 4; ++frame) DrawAround(XMFLOAT3(-384.0f, 0.0f, -384.0f));
    const size_t before = mallinfo2().uordblks;
    // Whether the rasteriser's scenes are still busy when the next draws come depends on
    // timing: several openings give the fault its chances.
    const XMFLOAT3 centre(128.0f, 0.0f, 128.0f);
    for (int opening = 0; opening < 4; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        ASSERT_TRUE(Mediator::SendEventMapOpen());
        DrawAround(centre); // the picture: a million triangles
        for (int frame = 0; frame < 3; ++frame) DrawAround(centre); // the quad alone
        const long held = long(mallinfo2().uordblks) - long(before);
        EXPECT_LT(held, 8l << 20) << "bytes still held after the picture: " << held;
    }
}

TEST_F(MapGpu, GridConstantsThePatchesCannotHoldFailTheMap) {
    const std::wstring sizes = L"Const::regionCellSize > 0 && Const::patchCellSize > 0 && Const::patchCellSize < patchVertsPerSide";
    const std::wstring tiling = L"Const::patchCellSize % Const::regionCellSize == 0";
    const struct {
        int regionCellSize, patchCellSize;
        const std::wstring* text; // null: the map is built
    } cases[] = {
        {3, 256, &tiling}, {0, 256, &sizes}, {4, 512, &sizes}, {4, 0, &sizes}, {4, -256, &sizes}, {4, 128, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.regionCellSize << " " << c.patchCellSize);
        Const::regionCellSize = c.regionCellSize;
        Const::patchCellSize = c.patchCellSize;
        const size_t before = errors.Entries().size();
        bool result = false;
        std::unique_ptr<Map> other(new Map(&result));
        Const::regionCellSize = 4;
        Const::patchCellSize = 256;
        EXPECT_EQ(result, c.text == nullptr);
        if (c.text) {
            ASSERT_EQ(errors.Entries().size(), before + 1);
            EXPECT_EQ(std::wstring(errors.Entries()[before]), *c.text);
        }
    }
}

// The terrain and the map as the game builds them: the map first, then the terrain, whose
// every filled region reaches the map.
class MapTerrainGpu : public MapGpu {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MapGpu::SetUp());
        bool result = false;
        superFunct.reset(new SuperFunct(&result));
        ASSERT_TRUE(result);
        camera = new Camera(&result);
        ASSERT_TRUE(result);
    }

    void TearDown() override {
        terrain.reset();
        Mediator::terrain = nullptr;
        superFunct.reset();
        Mediator::superFunct = nullptr;
        MapGpu::TearDown();
    }

    // Every shown region's cells carry their colours in the map.
    void ExpectShownRegionsPainted() {
        const int rcs = Const::regionCellSize;
        int regions = 0;
        for (UINT k = 0; k < terrain->dynamicRegAmount; ++k) {
            const DynamicRegion& shown = terrain->dynamicReg[k];
            if (!shown.inUse) continue;
            ++regions;
            const MapPatch* patch = map->GetField().PatchAt(Mediator::PatchOfRegion(shown.regionAdress));
            ASSERT_NE(patch, nullptr);
            for (int i = 0; i < rcs; ++i)
                for (int j = 0; j < rcs; ++j) {
                    const XMFLOAT3 expected = MapCellColor(shown.content[i][j].biome, shown.content[i][j].item);
                    const XMFLOAT3 painted = patch->Vertex(CellInPatch(shown.regionAdress.x * rcs + i),
                                                           CellInPatch(shown.regionAdress.y * rcs + j)).col;
                    ASSERT_TRUE(painted.x == expected.x && painted.y == expected.y && painted.z == expected.z)
                        << "region " << shown.regionAdress.x << ", " << shown.regionAdress.y;
                }
        }
        EXPECT_GT(regions, 100);
    }

    std::unique_ptr<SuperFunct> superFunct;
    std::unique_ptr<Terrain> terrain;
};

TEST_F(MapTerrainGpu, EveryRegionTheTerrainFillsIsPainted) {
    bool result = false;
    terrain.reset(new Terrain(0, &result));
    ASSERT_TRUE(result) << ErrorText();
    ASSERT_TRUE(map->PaintRegions());
    ExpectShownRegionsPainted();
    EXPECT_FALSE(map->GetField().changedPatches.empty());

    // Streaming far away fills new regions, in other patches too.
    const NumXY<float> start = terrain->GetShowPoint();
    for (float step = 1.0f; step <= 300.0f; step += 20.0f) {
        ASSERT_TRUE(terrain->Update(XMFLOAT3(start.x - step, 0.0f, start.y)));
        ASSERT_TRUE(map->PaintRegions());
    }
    ExpectShownRegionsPainted();
    EXPECT_GE(map->GetField().changedPatches.size(), 2u);
}

} // namespace
