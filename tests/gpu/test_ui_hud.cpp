// The head-up display on a real device with the baked atlases: where its panels land in
// both layouts, the liquids showing through the panels' windows, the health gauge, the
// rebuild on a layout change, and a missing or damaged atlas.
#include "tests/gpu/UiFixture.h"
#include "ui/HUD.h"
#include "ui/HudTables.h"

#include <fstream>
#include <unistd.h>

namespace {

struct ScreenBox {
    int x0, y0, x1, y1; // x1 and y1 exclusive
};

// The clear colour: nothing of the HUD is magenta.
bool Drawn(const Rgba8& p) { return !(p.r == 255 && p.g == 0 && p.b == 255); }
bool Red(const Rgba8& p) { return p.r > 80 && p.r > 2.5 * p.g && p.r > 2.5 * p.b; }
bool Yellow(const Rgba8& p) { return p.r > 170 && p.g > 0.6 * p.r && p.b < 0.4 * p.r; }
bool Green(const Rgba8& p) { return p.g > 100 && p.g > 1.4 * p.r && p.g > 1.4 * p.b; }
bool SkyBlue(const Rgba8& p) { return p.b > 150 && p.b > p.r + 40; }

// Where a liquid of a layout lies in a window: its anchor plus position plus its table.
ScreenBox LiquidBox(MENU_SIZE size, HUD_LIQUID liquid, NumXY<UINT> window) {
    const HudLiquid& l = HudLayout(size)[liquid];
    const float ax = l.alignment == SA_BOTTOMRIGHT ? float(window.x) : 0.0f;
    const float ay = float(window.y);
    ScreenBox box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (UINT i = 0; i < l.verticesAmount; ++i) {
        const int x = int(ax + l.position.x + l.table[i].pos.x), y = int(ay + l.position.y + l.table[i].pos.y);
        box = ScreenBox{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    return box;
}

class HudGpu : public UiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        home = cwd;
        SetWindow(1280, 960);
    }

    void TearDown() override {
        delete hud;
        Mediator::hud = nullptr;
        Liquid::SetMenuSize(MS_MEDIUM);
        EXPECT_EQ(chdir(home.c_str()), 0);
        UiFixture::TearDown();
    }

    void Build(MENU_SIZE size) {
        bool result = false;
        hud = new HUD(size, &result);
        ASSERT_TRUE(result) << ErrorText();
    }

    void DrawHud() {
        Clear(1, 0, 1, 1);
        ASSERT_TRUE(hud->Draw());
        ReadFrame();
    }

    // The smallest box holding every drawn pixel of an area.
    ScreenBox DrawnBounds(ScreenBox area) const {
        ScreenBox box{area.x1, area.y1, area.x0, area.y0};
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x)
                if (Drawn(At(x, y)))
                    box = ScreenBox{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        return box;
    }

    int CountIn(ScreenBox box, bool (*test)(const Rgba8&)) const { return Count(box.x0, box.y0, box.x1, box.y1, test); }

    // The first row from the top of a column, between y0 and y1, whose pixel is red; y1 when none.
    int RedSurface(int x, int y0, int y1) const {
        for (int y = y0; y < y1; ++y)
            if (Red(At(x, y))) return y;
        return y1;
    }

    // Works in a folder whose resources/ holds only the HUD atlases given.
    void WorkWith(const std::vector<std::pair<std::string, std::string>>& atlases) {
        const std::string folder = home + "/gpu_hud_files";
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/resources/HUD'").c_str()), 0);
        for (const auto& atlas : atlases) {
            std::ofstream out(folder + "/resources/HUD/" + atlas.first, std::ios::binary);
            out << atlas.second;
        }
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    HUD* hud = nullptr;
    std::string home;
};

TEST_F(HudGpu, MediumPanelsLandAtTheirRectanglesWithTheLiquidsShowingThrough) {
    Build(MS_MEDIUM);
    EXPECT_EQ(Mediator::hud, hud);
    ASSERT_EQ(hud->GetLiquids().size(), 6u);
    DrawHud();

    // Inventory panel x 40-745, y 779-931 (the day circle lies inside it); pots panel
    // x 927-1271, y 795-951. Nothing else is drawn.
    const ScreenBox inventory = DrawnBounds({0, 0, 900, 960});
    EXPECT_EQ(inventory.x0, 40);
    EXPECT_EQ(inventory.x1, 745);
    EXPECT_EQ(inventory.y0, 779);
    EXPECT_EQ(inventory.y1, 931);
    const ScreenBox pots = DrawnBounds({900, 0, 1280, 960});
    EXPECT_EQ(pots.x0, 927);
    EXPECT_EQ(pots.x1, 1271);
    EXPECT_EQ(pots.y0, 795);
    EXPECT_EQ(pots.y1, 951);

    // Each liquid and the day circle show through the panel in front of them.
    const NumXY<UINT> window(1280, 960);
    const struct {
        HUD_LIQUID liquid;
        bool (*colour)(const Rgba8&);
        int least; // pixels of the colour inside the liquid's box
    } shows[] = {{HL_RED, Red, 2500}, {HL_YELLOW, Yellow, 1500}, {HL_GREEN, Green, 1500}, {HL_DAYCIRCLE, SkyBlue, 1500}};
    for (const auto& s : shows) {
        SCOPED_TRACE(s.liquid);
        EXPECT_GT(CountIn(LiquidBox(MS_MEDIUM, s.liquid, window), s.colour), s.least);
    }
    // Outside its window the liquid's colour does not appear on the pots panel.
    EXPECT_EQ(CountIn(pots, Red), CountIn(LiquidBox(MS_MEDIUM, HL_RED, window), Red));
    EXPECT_EQ(CountIn(pots, Green), CountIn(LiquidBox(MS_MEDIUM, HL_GREEN, window), Green));
}

TEST_F(HudGpu, RedGaugeSurfaceFollowsTheHealthRatio) {
    Build(MS_MEDIUM);
    // The deepest column of the medium gauge (table x 60) and its rows: the window's top
    // edge at table y 50 lies under the bottle's shoulder, the gauge shows from y 59 to
    // y 119, 60 rows for a whole level.
    const int x = 1280 - 366 + 60, top = 960 - 161 + 50, open = 960 - 161 + 59, bottom = 960 - 161 + 119;
    int lastCount = 1 << 30;
    for (float level : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Mediator::SendHeroEventHealth(level));
        DrawHud();
        const int count = CountIn(LiquidBox(MS_MEDIUM, HL_RED, NumXY<UINT>(1280, 960)), Red);
        if (level > 0.0f) {
            EXPECT_NEAR(RedSurface(x, top, bottom), open + 60.0f * (1.0f - level), 2.0f);
            EXPECT_LT(count, lastCount);
        } else {
            EXPECT_EQ(count, 0);
        }
        lastCount = count;
    }
}

TEST_F(HudGpu, ShrinkingTheWindowRebuildsTheLowLayoutWithAFullGauge) {
    Build(MS_MEDIUM);
    ASSERT_TRUE(hud->UpdateHealth(0.2f));
    SetWindow(800, 600);
    ASSERT_TRUE(hud->Reset(MS_SMALL));
    EXPECT_EQ(hud->GetMenuSize(), MS_SMALL);
    ASSERT_EQ(hud->GetLiquids().size(), 6u);
    DrawHud();

    // Inventory panel at (15, -130) from the bottom-left corner, 512 × 112; pots panel at
    // (-265, -417) from the bottom-right corner, x 2-242 and y 283-400 of its table.
    const ScreenBox inventory = DrawnBounds({0, 0, 530, 600});
    EXPECT_EQ(inventory.x0, 15);
    EXPECT_EQ(inventory.x1, 527);
    EXPECT_EQ(inventory.y0, 470);
    EXPECT_EQ(inventory.y1, 582);
    const ScreenBox pots = DrawnBounds({530, 0, 800, 600});
    EXPECT_EQ(pots.x0, 537);
    EXPECT_EQ(pots.x1, 777);
    EXPECT_EQ(pots.y0, 466);
    EXPECT_EQ(pots.y1, 583);

    // The gauge is full again: red from the small window's opening (table y 328) down.
    const int x = 800 - 266 + 40;
    EXPECT_NEAR(RedSurface(x, 600 - 417 + 325, 600 - 417 + 370), 600 - 417 + 328, 2);
    for (HUD_LIQUID liquid : {HL_YELLOW, HL_GREEN}) {
        EXPECT_GT(CountIn(LiquidBox(MS_SMALL, liquid, NumXY<UINT>(800, 600)), liquid == HL_YELLOW ? Yellow : Green), 300)
            << liquid;
    }
    EXPECT_GT(CountIn(LiquidBox(MS_SMALL, HL_DAYCIRCLE, NumXY<UINT>(800, 600)), SkyBlue), 1000);
}

TEST_F(HudGpu, AResizeThatKeepsTheLayoutOnlyMovesTheLiquids) {
    Build(MS_MEDIUM);
    const std::vector<Liquid*> before = hud->GetLiquids();
    ASSERT_TRUE(hud->UpdateHealth(0.5f));
    SetWindow(1400, 1000);
    ASSERT_TRUE(hud->Reset(MS_MEDIUM));
    EXPECT_EQ(hud->GetLiquids(), before);
    DrawHud();
    const ScreenBox pots = DrawnBounds({1000, 0, 1400, 1000});
    EXPECT_EQ(pots.x0, 1400 - 355 + 2);
    EXPECT_EQ(pots.y1, 1000 - 365 + 356);
    EXPECT_EQ(DrawnBounds({0, 0, 1000, 1000}).y0, 1000 - 181);
    // The gauge kept its level.
    EXPECT_NEAR(RedSurface(1400 - 366 + 60, 1000 - 161 + 50, 1000 - 161 + 119), 1000 - 161 + 59 + 30, 2);
}

TEST_F(HudGpu, AMissingOrDamagedAtlasIsReportedAndLeavesNoGauge) {
    WorkWith({});
    bool result = true;
    hud = new HUD(MS_MEDIUM, &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(Mediator::hud, nullptr);
    ASSERT_GE(errors.Entries().size(), 2u);
    EXPECT_EQ(std::wstring(errors.Entries()[errors.Entries().size() - 2]),
              L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, menuSize == MS_MEDIUM ? L\"resources//HUD//HUD_medium.dds\" : L\"resources//HUD//HUD_low.dds\", NULL, NULL, &pSRtexture, NULL)");
    EXPECT_EQ(std::wstring(errors.Entries().back()), L"CreateResources()");
    delete hud;
    hud = nullptr;

    // A good medium atlas and a cut-off low one: the rebuild fails, the HUD is left empty,
    // and the gauge refuses the next health change instead of reaching for a missing liquid.
    const std::string medium = FileText(home + "/resources/HUD/HUD_medium.dds");
    const std::string low = FileText(home + "/resources/HUD/HUD_low.dds");
    ASSERT_GT(low.size(), 1000u);
    WorkWith({{"HUD_medium.dds", medium}, {"HUD_low.dds", low.substr(0, 1000)}});
    Build(MS_MEDIUM);
    SetWindow(800, 600);
    EXPECT_FALSE(hud->Reset(MS_SMALL));
    EXPECT_EQ(std::wstring(errors.Entries().back()), L"CreateResources()");
    EXPECT_TRUE(hud->GetLiquids().empty());
    EXPECT_FALSE(hud->UpdateHealth(1.0f));
    EXPECT_EQ(std::wstring(errors.Entries().back()), L"!liquids.empty()");
    DrawHud();
    EXPECT_EQ(Count(0, 0, 800, 600, Drawn), 0);
}

} // namespace
