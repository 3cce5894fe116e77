// The in-game menu on a real device: item icons at their slots with their atlas cells and
// counts in both layouts, dragging an item between slots, the craft button, the tabs with
// the map's uploads, the map window of each layout, and with the game's hero eating and
// the tool in hand. The menu reads its icon atlas from a test copy of resources/ whose
// atlas cells are flat colours.
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "core/Const.h"
#include "tests/gpu/UiFixture.h"
#include "tests/unit/DdsBytes.h"
#include "ui/IngameMenu.h"
#include "ui/MapGrid.h"
#include "world/DynamicRegion.h"

#include <filesystem>
#include <fstream>
#include <memory>

using DirectX::XMFLOAT3;
namespace fs = std::filesystem;

namespace {

// The flat colour of atlas cell (column, row) in the test atlas.
Rgba8 CellColour(NumXY<int> cell) { return Rgba8{30 + 28 * cell.x, 30 + 28 * cell.y, 200, 255}; }

// An 8 × 8 atlas of 16-texel cells, each one flat colour.
void WriteAtlas(const fs::path& path) {
    const int side = 128;
    std::vector<uint8_t> texels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Rgba8 c = CellColour(NumXY<int>(x / 16, y / 16));
            texels.insert(texels.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 255});
        }
    ddsbytes::Header header;
    header.width = header.height = side;
    const std::vector<uint8_t> file = ddsbytes::Make(header, texels);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// "gpu_menu_test/resources": links to everything of the real tree but the icon atlases,
// which are flat-colour test atlases.
void MakeTestResources() {
    const fs::path root = "gpu_menu_test/resources";
    fs::remove_all("gpu_menu_test");
    fs::create_directories(root / "menu");
    for (const fs::directory_entry& entry : fs::directory_iterator("resources"))
        if (entry.path().filename() != "menu")
            fs::create_symlink(fs::absolute(entry.path()), root / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator("resources/menu"))
        fs::create_symlink(fs::absolute(entry.path()), root / "menu" / entry.path().filename());
    for (const char* atlas : {"pics_small.dds", "pics_medium.dds"}) {
        fs::remove(root / "menu" / atlas);
        WriteAtlas(root / "menu" / atlas);
    }
}

bool Red(const Rgba8& p) { return p.r > 150 && p.g < 80 && p.b < 80; }

class IngameMenuGpu : public UiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        MakeTestResources();
        Mediator::inventory = inventory;
        bool result = false;
        InTestResources([&] { menu.reset(new IngameMenu(&mSize, &result)); });
        ASSERT_TRUE(result) << ErrorText();
        ASSERT_EQ(mSize, MS_SMALL);
    }

    // Runs `step` with the test copy of resources/ as the working folder's.
    template <typename Step> void InTestResources(Step step) {
        const fs::path buildFolder = fs::current_path();
        fs::current_path("gpu_menu_test");
        step();
        fs::current_path(buildFolder);
    }

    // A new window size and the menu's reset for it, which loads the layout's atlas.
    void Resize(UINT w, UINT h) {
        SetWindow(w, h);
        bool reset = false;
        InTestResources([&] { reset = menu->Reset(&mSize); });
        ASSERT_TRUE(reset) << ErrorText();
    }

    void TearDown() override {
        menu.reset();
        Mediator::map = nullptr;
        Mediator::inventory = nullptr;
        UiFixture::TearDown();
    }

    // One frame of the menu with the cursor at (x, y) and the given button events.
    void Frame(int x, int y, int pressedButton = -1, int releasedButton = -1) {
        mouse.Clear();
        mouse.Move(NumXY<int>(x, y));
        if (pressedButton >= 0) mouse.Button(pressedButton, true);
        if (releasedButton >= 0) mouse.Button(releasedButton, false);
        ASSERT_TRUE(menu->Update()) << ErrorText();
    }

    void Click(NumXY<int> at) {
        Frame(at.x, at.y, 0);
        Frame(at.x, at.y, -1, 0);
    }

    void DrawMenu() {
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(menu->Draw()) << ErrorText();
        ReadFrame();
    }

    NumXY<int> Corner(int slot) const {
        return IconPosition(menuLayoutTable[menu->GetMenuSize()], winDimentions, slot);
    }
    NumXY<int> Centre(int slot) const {
        const int half = int(menuLayoutTable[menu->GetMenuSize()].iconSize / 2);
        return NumXY<int>(Corner(slot).x + half, Corner(slot).y + half);
    }

    // Pixels of the lower right quarter of a slot's icon (clear of its count at the top
    // left and of the cell's filtered edges) in the colour of an item's atlas cell.
    int InnerPixelsOf(int slot, int item) const {
        const int s = int(menuLayoutTable[menu->GetMenuSize()].iconSize);
        const NumXY<int> c = Corner(slot);
        const Rgba8 colour = CellColour(ItemAtlasCell(item));
        return Count(c.x + s / 2, c.y + s / 2, c.x + s * 7 / 8, c.y + s * 7 / 8,
                     [&](const Rgba8& p) { return Near(p, colour); });
    }
    int InnerPixels() const {
        const int s = int(menuLayoutTable[menu->GetMenuSize()].iconSize);
        return (s * 7 / 8 - s / 2) * (s * 7 / 8 - s / 2);
    }

    NumXY<int> ButtonCentre(UINT k) const {
        const MenuButtonRect& r = menuButtonTable[menu->GetMenuSize()][k];
        return NumXY<int>(int(winDimentions.x / 2) + int(r.x), int(winDimentions.y / 2) + int(r.y));
    }

    InventorySlot inventory[MAX_ITEM_AMOUNT];
    MENU_SIZE mSize = MS_MEDIUM;
    std::unique_ptr<IngameMenu> menu;
};

TEST_F(IngameMenuGpu, IconsShowTheirItemsCellsAndCountsAtTheirSlotsInBothLayouts) {
    inventory[0] = {IT_AXE, 1};
    inventory[10] = {IT_MUSHROOM, 12};
    inventory[20] = {2, 1};
    inventory[43] = {IT_LOG, 3};
    inventory[44] = {IT_BRUSH, 10};
    inventory[46] = {IT_FERN, 5};
    inventory[47] = {IT_CLUB, 1};
    inventory[48] = {IT_PICKAXE, 1};
    for (NumXY<UINT> window : {NumXY<UINT>(800, 600), NumXY<UINT>(1200, 900)}) {
        SCOPED_TRACE(window.x);
        if (window.x != 800) {
            ASSERT_NO_FATAL_FAILURE(Resize(window.x, window.y));
            EXPECT_EQ(mSize, MS_MEDIUM);
        }
        ASSERT_TRUE(menu->Open());
        DrawMenu();
        const int countArea = int(menuLayoutTable[menu->GetMenuSize()].iconSize) / 3;
        for (int slot = 0; slot < MAX_ITEM_AMOUNT; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(InnerPixelsOf(slot, inventory[slot].invItem), InnerPixels());
            const NumXY<int> c = Corner(slot);
            const int red = Count(c.x, c.y, c.x + countArea, c.y + countArea, Red);
            if (inventory[slot].invItem == IT_NONE)
                EXPECT_EQ(red, 0);
            else
                EXPECT_GT(red, 5);
        }
        EXPECT_EQ(menu->GetFont()->GetSentencesAmount(), 8u);
    }
}

TEST_F(IngameMenuGpu, DraggedIconFollowsTheCursorAndSwapsSlotsOnTheDrop) {
    inventory[6] = {IT_AXE, 1};
    inventory[48] = {IT_CLUB, 1};
    ASSERT_TRUE(menu->Open());
    const NumXY<int> from = Centre(6), to = Centre(ITEM_WEAPON_SLOT);

    Frame(from.x, from.y, 0);
    Frame(400, 300);
    DrawMenu();
    // The axe and its count sentence (the first) hang under the cursor, in front.
    EXPECT_EQ(Count(395, 295, 405, 305, [](const Rgba8& p) { return Near(p, CellColour(ItemAtlasCell(IT_AXE))); }), 100);
    EXPECT_EQ(InnerPixelsOf(6, IT_AXE), 0);
    EXPECT_EQ(menu->GetFont()->GetSentence(0)->GetPosition().x, 400.0f - 21.0f);
    EXPECT_EQ(inventory[6].invItem, IT_AXE);

    Frame(to.x, to.y, -1, 0);
    EXPECT_EQ(inventory[ITEM_WEAPON_SLOT].invItem, IT_AXE);
    EXPECT_EQ(inventory[6].invItem, IT_CLUB);
    DrawMenu();
    EXPECT_EQ(InnerPixelsOf(ITEM_WEAPON_SLOT, IT_AXE), InnerPixels());
    EXPECT_EQ(InnerPixelsOf(6, IT_CLUB), InnerPixels());

    // Dropped outside every slot, the item and its count go back.
    Frame(to.x, to.y, 0);
    Frame(20, 20);
    Frame(20, 20, -1, 0);
    EXPECT_EQ(inventory[ITEM_WEAPON_SLOT].invItem, IT_AXE);
    const NumXY<int> hand = Corner(ITEM_WEAPON_SLOT);
    EXPECT_EQ(menu->GetFont()->GetSentence(1)->GetPosition().x, float(hand.x));
    EXPECT_EQ(menu->GetFont()->GetSentence(1)->GetPosition().y, float(hand.y));
    DrawMenu();
    EXPECT_EQ(InnerPixelsOf(ITEM_WEAPON_SLOT, IT_AXE), InnerPixels());

    // A press on an empty slot drags nothing.
    Frame(Centre(30).x, Centre(30).y, 0);
    Frame(to.x, to.y, -1, 0);
    EXPECT_EQ(inventory[ITEM_WEAPON_SLOT].invItem, IT_AXE);
    EXPECT_EQ(inventory[30].invItem, IT_NONE);
}

TEST_F(IngameMenuGpu, NothingIsEatenOrCraftedWhileAnItemIsDragged) {
    inventory[0] = {IT_MUSHROOM, 1};
    inventory[44] = {IT_FERN, 5};
    ASSERT_TRUE(menu->Open());
    const NumXY<int> from = Centre(0);
    Frame(from.x, from.y, 0);
    // The right button over the dragged mushroom and a press on the craft button while the
    // left one is still down leave the slots as they are.
    Frame(from.x, from.y, 1);
    Frame(from.x, from.y, -1, 1);
    Frame(ButtonCentre(craftButton).x, ButtonCentre(craftButton).y, 0);
    EXPECT_EQ(inventory[0].amount, 1);
    EXPECT_EQ(inventory[44].amount, 5);
    EXPECT_EQ(inventory[ITEM_CRAFT_SLOT].invItem, IT_NONE);
    const NumXY<int> to = Centre(5);
    Frame(to.x, to.y, -1, 0);
    EXPECT_EQ(inventory[5].invItem, IT_MUSHROOM);
    EXPECT_EQ(inventory[0].invItem, IT_NONE);
    DrawMenu();
    EXPECT_EQ(InnerPixelsOf(5, IT_MUSHROOM), InnerPixels());
}

TEST_F(IngameMenuGpu, CraftButtonTurnsTheCraftingSlotsIntoTheProduct) {
    inventory[44] = {IT_BRUSH, 12};
    inventory[46] = {IT_FIBRE, 3};
    ASSERT_TRUE(menu->Open());
    Click(ButtonCentre(craftButton));
    EXPECT_EQ(inventory[ITEM_CRAFT_SLOT].invItem, IT_CLUB);
    EXPECT_EQ(inventory[44].amount, 2);
    EXPECT_EQ(inventory[46].amount, 2);
    EXPECT_EQ(menu->GetFont()->GetSentencesAmount(), 3u);
    DrawMenu();
    EXPECT_EQ(InnerPixelsOf(ITEM_CRAFT_SLOT, IT_CLUB), InnerPixels());
}

TEST_F(IngameMenuGpu, TabsSwitchPagesAndTheMapGoesUpOnlyWhenItsPageComesUp) {
    DynamicRegion region;
    region.regionAdress = NumXY<int>(0, 0);
    const std::vector<MapPatch*>& waiting = menu->GetMap()->GetField().changedPatches;
    ASSERT_TRUE(Mediator::SendEventNewRegion(&region));
    ASSERT_TRUE(menu->MapUpdate());
    EXPECT_EQ(waiting.size(), 1u);

    Click(ButtonCentre(IP_MAP));
    EXPECT_EQ(menu->GetPage(), UINT(IP_MAP));
    EXPECT_FALSE(menu->GetButtons()[craftButton]->visible);
    EXPECT_TRUE(waiting.empty());

    // Clicking the tab of the page shown uploads nothing; opening the menu on it does.
    region.regionAdress = NumXY<int>(-1, 0);
    ASSERT_TRUE(Mediator::SendEventNewRegion(&region));
    ASSERT_TRUE(menu->MapUpdate());
    Click(ButtonCentre(IP_MAP));
    EXPECT_EQ(waiting.size(), 1u);
    ASSERT_TRUE(menu->Open());
    EXPECT_TRUE(waiting.empty());

    Click(ButtonCentre(IP_SKILLTREE));
    EXPECT_EQ(menu->GetPage(), UINT(IP_SKILLTREE));
    DrawMenu();
    Click(ButtonCentre(IP_INVENTORY));
    EXPECT_EQ(menu->GetPage(), UINT(IP_INVENTORY));
    EXPECT_TRUE(menu->GetButtons()[craftButton]->visible);
}

TEST_F(IngameMenuGpu, MapShowsOnlyInTheCentredWindowOfEachLayout) {
    // The explored ground: the nine patches around the centre point, cells -256 to 511.
    DynamicRegion region;
    for (auto& column : region.content)
        for (ContentCell& cell : column) cell.biome = BT_MEADOW;
    for (int rx = -64; rx < 128; ++rx)
        for (int rz = -64; rz < 128; ++rz) {
            region.regionAdress = NumXY<int>(rx, rz);
            ASSERT_TRUE(Mediator::SendEventNewRegion(&region));
            ASSERT_TRUE(menu->MapUpdate());
        }
    ASSERT_TRUE(Mediator::SendEventMapOpen());
    auto coloured = [](const Rgba8& p) { return p.r + p.g + p.b > 0; };
    // Cell x shows at pixel x + W/2 - 128, cell z at z + H/2 - 128. The medium map window
    // (860 wide) reaches past the nine patches on either side.
    const struct {
        NumXY<UINT> window;
        int x0, y0, x1, y1;
    } cases[] = {{{800, 600}, 100, 70, 700, 530}, {{1200, 900}, 600 - 128 - 256, 150, 600 - 128 + 512, 750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.x);
        if (c.window.x != 800) {
            ASSERT_NO_FATAL_FAILURE(Resize(c.window.x, c.window.y));
        }
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(menu->GetMap()->DrawAround(XMFLOAT3(128.5f, 0.0f, 128.5f)));
        ReadFrame();
        EXPECT_EQ(Count(c.x0, c.y0, c.x1, c.y1, coloured), (c.x1 - c.x0) * (c.y1 - c.y0));
        EXPECT_EQ(Count(0, 0, int(c.window.x), int(c.window.y), coloured), (c.x1 - c.x0) * (c.y1 - c.y0));
    }
}

TEST_F(IngameMenuGpu, DamagedOrMissingPicturesFailWithTheirTexts) {
    const std::wstring atlasSmall = L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L\"resources\\\\menu\\\\pics_small.dds\", NULL, NULL, &pSRtexture, NULL)";
    const std::wstring atlasMedium = L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L\"resources\\\\menu\\\\pics_medium.dds\", NULL, NULL, &pSRtexture, NULL)";
    const std::wstring spriteLoad = L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, filePath, NULL, NULL, &pSRtexture, NULL)";
    const struct {
        const char* file;
        bool damaged; // else missing
        bool resize;  // to 1200 x 900, else building the menu at 800 x 600
        std::vector<std::wstring> texts;
    } cases[] = {
        {"pics_small.dds", true, false, {atlasSmall, L"CreateSmallMenu()"}},
        {"s_map_small.dds", false, false,
         {spriteLoad, L"Sprite* spriteMap = new Sprite(L\"resources//menu//s_map_small.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, &result)", L"CreateSmallMenu()"}},
        {"pics_medium.dds", true, true, {atlasMedium, L"CreateMediumMenu()", L"ChangeMenuSize(menuSize)"}},
    };
    const fs::path folder = "gpu_menu_test/resources/menu";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder / c.file, kept = folder / "kept";
        fs::rename(file, kept);
        if (c.damaged) std::ofstream(file, std::ios::binary) << "DDS not really";
        const size_t before = errors.Entries().size();
        bool result = true;
        if (c.resize) {
            SetWindow(1200, 900);
            InTestResources([&] { result = menu->Reset(&mSize); });
            SetWindow(800, 600);
        } else {
            std::unique_ptr<IngameMenu> broken;
            InTestResources([&] { broken.reset(new IngameMenu(&mSize, &result)); });
        }
        EXPECT_FALSE(result);
        const std::vector<wchar_t*>& entries = errors.Entries();
        ASSERT_EQ(entries.size() - before, c.texts.size()) << ErrorText();
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(std::wstring(entries[before + i]), c.texts[i]);
        fs::remove(file);
        fs::rename(kept, file);
    }
}

// The menu over the inventory of the game's hero, built from the baked resources with the
// helper and camera his labels need.
class IngameMenuHeroGpu : public IngameMenuGpu {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(IngameMenuGpu::SetUp());
        bool result = false;
        camera = new Camera(&result);
        ASSERT_TRUE(result) << ErrorText();
        helper.reset(new Helper(&result));
        ASSERT_TRUE(result) << ErrorText();
        hero.reset(new Hero(&result));
        ASSERT_TRUE(result) << ErrorText();
        ASSERT_EQ(Mediator::inventory, hero->inventory);
    }

    void TearDown() override {
        hero.reset();
        helper.reset();
        Mediator::hero = nullptr;
        Mediator::helper = nullptr;
        Mediator::heroBoundBox = nullptr;
        IngameMenuGpu::TearDown();
    }

    std::unique_ptr<Helper> helper;
    std::unique_ptr<Hero> hero;
};

TEST_F(IngameMenuHeroGpu, RightClickOnAMushroomEatsOneAndHealsTheHeroByFive) {
    hero->health = 3.0f;
    hero->inventory[3] = {IT_MUSHROOM, 2};
    hero->inventory[4] = {IT_FERN, 5};
    ASSERT_TRUE(menu->Open());
    const NumXY<int> mushrooms = Centre(3), ferns = Centre(4);

    Frame(mushrooms.x, mushrooms.y, 1);
    EXPECT_EQ(hero->inventory[3].amount, 1);
    EXPECT_FLOAT_EQ(hero->health, 8.0f);
    Frame(mushrooms.x, mushrooms.y, 1);
    EXPECT_EQ(hero->inventory[3].invItem, IT_NONE);
    EXPECT_EQ(hero->inventory[3].amount, 0);
    EXPECT_FLOAT_EQ(hero->health, 13.0f);
    EXPECT_EQ(menu->GetFont()->GetSentencesAmount(), 1u);

    // The emptied slot and other items are not eaten.
    Frame(mushrooms.x, mushrooms.y, 1);
    Frame(ferns.x, ferns.y, 1);
    EXPECT_EQ(hero->inventory[4].amount, 5);
    EXPECT_FLOAT_EQ(hero->health, 13.0f);
}

TEST_F(IngameMenuHeroGpu, ItemDroppedOnTheHandSlotIsTheHerosToolOnceTheMenuCloses) {
    const struct {
        InventorySlot item;
        int tool; // the hero's tool index afterwards, -1 bare-handed
    } cases[] = {
        {{IT_AXE, 1}, IT_AXE - IT_CLUB},
        {{IT_PICKAXE, 1}, IT_PICKAXE - IT_CLUB},
        {{IT_FERN, 4}, -1},
        {{IT_CLUB, 1}, IT_CLUB - IT_CLUB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.invItem);
        hero->inventory[6] = c.item;
        ASSERT_TRUE(menu->Open());
        const int before = hero->curToolIndex;
        const NumXY<int> from = Centre(6), hand = Centre(ITEM_WEAPON_SLOT);
        Frame(from.x, from.y, 0);
        Frame(hand.x, hand.y, -1, 0);
        EXPECT_EQ(hero->inventory[ITEM_WEAPON_SLOT].invItem, c.item.invItem);
        // The hero sees the new hand only when the menu closes.
        EXPECT_EQ(hero->curToolIndex, before);
        ASSERT_TRUE(menu->Close());
        EXPECT_EQ(hero->curToolIndex, c.tool);
    }
}

TEST_F(IngameMenuHeroGpu, ClosingTheMenuEndsADrag) {
    hero->inventory[6] = {IT_AXE, 1};
    ASSERT_TRUE(menu->Open());
    const NumXY<int> from = Centre(6), hand = Centre(ITEM_WEAPON_SLOT);
    Frame(from.x, from.y, 0);
    ASSERT_TRUE(menu->Close());
    ASSERT_TRUE(menu->Open());
    // The release after reopening drops nothing; the axe and its count are back at slot 6.
    Frame(hand.x, hand.y, -1, 0);
    EXPECT_EQ(hero->inventory[6].invItem, IT_AXE);
    EXPECT_EQ(hero->inventory[ITEM_WEAPON_SLOT].invItem, IT_NONE);
    EXPECT_EQ(menu->GetFont()->GetSentence(0)->GetPosition().x, float(Corner(6).x));
    DrawMenu();
    EXPECT_EQ(InnerPixelsOf(6, IT_AXE), InnerPixels());
}

} // namespace
