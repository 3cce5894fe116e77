// The game program on a real window and device (SDL's offscreen driver), with the entry
// point's four early subsystems and the baked resources: the game states, the world built
// once on the first start and resumed afterwards, the update order, and the error stack a
// failure inside a frame leaves.
#include "app/Errors.h"
#include "app/VellApplication.h"
#include "characters/ArtInt.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "core/Timer.h"
#include "platform/SdlWindow.h"
#include "render/BufferDesc.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "ui/Button.h"
#include "ui/Console.h"
#include "ui/HUD.h"
#include "ui/IngameMenu.h"
#include "ui/Inventory.h"
#include "ui/MainMenu.h"
#include "ui/MenuLayout.h"
#include "world/ContentCell.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class GameUnderTest final : public VellApplication {
public:
    using VellApplication::VellApplication;
    using VellApplication::hWnd;
    using VellApplication::keyboardChange;
    using VellApplication::mouseChange;
    using VellApplication::winDimentions;

    // One update with this frame's input, cleared afterwards as the main loop does.
    bool Step(float dT) {
        const bool result = Update(dT);
        keyboardChange.Clear();
        mouseChange.Clear();
        return result;
    }

    // When not negative: the frames Run plays before it quits.
    int framesLeft = -1;

protected:
    bool Update(float dT) override {
        if (framesLeft >= 0 && framesLeft-- == 0) PostQuitMessage(0);
        return VellApplication::Update(dT);
    }
};

class GameOnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The single-instance lock is per display session: a session of this process's own.
        setenv("DISPLAY", (":vell-game-test-" + std::to_string(getpid())).c_str(), 1);
        Const::multisampling = false;
        errors = new Errors();
        timer = new Timer();
        bool result = false;
        app = new GameUnderTest(GetModuleHandleW(NULL), &result);
        if (result) app->shader = new Shader(&result);
        if (result) app->console = new Console(&result);
        if (result) app->camera = new Camera(&result);
        if (result) app->mainMenu = new MainMenu(&result);
        constructed = result;
    }
    static void TearDownTestSuite() {
        delete app;
        delete timer;
        delete errors;
    }
    void SetUp() override {
        ASSERT_TRUE(constructed) << Texts(0);
        errorsBefore = errors->Entries().size();
    }

    static std::wstring Texts(size_t from) {
        std::wstring text;
        for (size_t i = from; i < errors->Entries().size(); ++i) text += std::wstring(errors->Entries()[i]) + L"\n";
        return text;
    }
    std::vector<std::wstring> NewErrors() const {
        std::vector<std::wstring> texts;
        for (size_t i = errorsBefore; i < errors->Entries().size(); ++i) texts.push_back(errors->Entries()[i]);
        return texts;
    }

    // A click on main-menu button `index`, seen by the next update.
    static void ClickMenuButton(UINT index) {
        Button* button = app->mainMenu->GetButtons().at(index);
        const int x = int(app->winDimentions.x / 2);
        for (int y = 0; y < int(app->winDimentions.y); ++y) {
            app->mouseChange.Move(NumXY<int>(x, y));
            if (button->IsCursorOver()) break;
        }
        ASSERT_TRUE(button->IsCursorOver()) << "no point of the button on the window's middle column";
        app->mouseChange.Clear();
        app->mouseChange.pressed[0] = true;
    }

    // Runs the main loop for one frame; true when it ended normally.
    static bool RunOneFrame() {
        app->framesLeft = 0;
        const bool result = app->Run();
        app->framesLeft = -1;
        // A failed frame leaves the quit message of its update behind.
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
        return result;
    }

    // The world's objects in their building order.
    static std::vector<const void*> WorldObjects() {
        return {app->superFunct, app->ingameMenu, app->helper, app->hero, app->terrain, app->artInt, app->hud};
    }

    // One update with ENTER and ESC pressed as given; the game state after it.
    static int Press(bool enter, bool escape) {
        app->keyboardChange.enter = enter;
        app->keyboardChange.escape = escape;
        EXPECT_TRUE(app->Step(0.016f));
        return app->gameState;
    }

    // Deletes the world as the application's destructor would and forgets it, hub included,
    // so that it can be built again.
    static void DropWorld() {
        delete app->hud;
        delete app->helper;
        delete app->artInt;
        delete app->hero;
        delete app->terrain;
        delete app->ingameMenu;
        delete app->superFunct;
        app->hud = nullptr;
        app->helper = nullptr;
        app->artInt = nullptr;
        app->hero = nullptr;
        app->terrain = nullptr;
        app->ingameMenu = nullptr;
        app->superFunct = nullptr;
        app->resourcesLoaded = false;
        Mediator::superFunct = nullptr;
        Mediator::hero = nullptr;
        Mediator::inventory = nullptr;
        Mediator::heroBoundBox = nullptr;
        Mediator::helper = nullptr;
        Mediator::artInt = nullptr;
        Mediator::terrain = nullptr;
        Mediator::curAnimModel = nullptr;
        Mediator::regions = nullptr;
        Mediator::regionsOrigin = nullptr;
        Mediator::hud = nullptr;
        Mediator::map = nullptr;
    }

    static Errors* errors;
    static Timer* timer;
    static GameUnderTest* app;
    static bool constructed;
    size_t errorsBefore = 0;
};

Errors* GameOnDevice::errors = nullptr;
Timer* GameOnDevice::timer = nullptr;
GameUnderTest* GameOnDevice::app = nullptr;
bool GameOnDevice::constructed = false;

TEST_F(GameOnDevice, TheWorldIsBuiltOnceAndResumedAfterTheMainMenu) {
    // Before any game: ESC and ENTER leave the main menu alone.
    EXPECT_EQ(Press(true, true), GS_MAIN_MENU);
    EXPECT_FALSE(app->resourcesLoaded);
    EXPECT_EQ(app->terrain, nullptr);

    // Start: the whole world, the hero on the ground, the start button now "continue".
    ClickMenuButton(0);
    ASSERT_TRUE(app->Step(0.016f)) << Texts(errorsBefore);
    ASSERT_EQ(app->gameState, GS_GAME);
    ASSERT_TRUE(app->resourcesLoaded);
    for (const void* object : WorldObjects()) EXPECT_NE(object, nullptr);
    EXPECT_EQ(Const::startPosition.y, app->superFunct->GetHeight(Const::startPosition.x, Const::startPosition.z));
    EXPECT_EQ(app->hero->GetPosition().y, Const::startPosition.y);
    EXPECT_EQ(std::wstring(app->mainMenu->GetButtons()[0]->caption), L"ПРОДОЛЖИТЬ");

    // Playing: the camera takes the hero's position of the previous frame, then the hero
    // walks.
    app->keyboardChange.up = true;
    for (int frame = 0; frame < 5; ++frame) {
        const DirectX::XMFLOAT3 before = app->hero->GetPosition();
        ASSERT_TRUE(app->Step(0.05f));
        const DirectX::XMFLOAT3 focus = app->camera->GetCamFocus();
        EXPECT_EQ(focus.x, before.x);
        EXPECT_EQ(focus.z, before.z);
    }
    app->keyboardChange.up = false;
    const DirectX::XMFLOAT3 walked = app->hero->GetPosition();
    EXPECT_GT(std::fabs(walked.x - Const::startPosition.x) + std::fabs(walked.z - Const::startPosition.z), 0.5f);

    // ENTER and ESC in one frame open and close the in-game menu; either closes it.
    EXPECT_EQ(Press(true, true), GS_GAME);
    EXPECT_EQ(Press(true, false), GS_INGAME_MENU);
    EXPECT_EQ(Press(false, true), GS_GAME);
    EXPECT_EQ(Press(true, false), GS_INGAME_MENU);
    EXPECT_EQ(Press(true, false), GS_GAME);

    // ESC to the main menu and back, then "continue": the same world, the hero where he
    // stood.
    const std::vector<const void*> world = WorldObjects();
    const SuperFunct* ground = Mediator::superFunct;
    EXPECT_EQ(Press(false, true), GS_MAIN_MENU);
    EXPECT_EQ(Press(false, true), GS_GAME);
    ASSERT_EQ(Press(false, true), GS_MAIN_MENU);
    ClickMenuButton(0);
    ASSERT_TRUE(app->Step(0.016f));
    EXPECT_EQ(app->gameState, GS_GAME);
    EXPECT_EQ(WorldObjects(), world);
    EXPECT_EQ(Mediator::superFunct, ground);
    EXPECT_EQ(app->hero->GetPosition().x, walked.x);
    EXPECT_EQ(app->hero->GetPosition().z, walked.z);
    EXPECT_TRUE(NewErrors().empty()) << Texts(errorsBefore);
}

// The first start builds the world; each step fails on a file only it reads (the debug
// helper reads none of its own): the steps before it and the failed one stay attached (the
// application deletes them), none after it is built, the game stays in the main menu, and
// the stack ends with the step's text and then the start's.
TEST_F(GameOnDevice, TheWorldIsBuiltInItsOrderAndAFailedStepStopsIt) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    const std::string home = cwd, folder = home + "/gpu_game_files";
    // A world an earlier test of this process built goes first.
    DropWorld();
    app->gameState = GS_MAIN_MENU;
    struct Case {
        std::vector<std::string> missing;
        size_t built; // objects attached, in building order
        const wchar_t* stepText;
    };
    const Case cases[] = {
        {{"menu/pics_small.dds", "menu/pics_medium.dds"}, 2, L"ingameMenu = new IngameMenu(&mSize, &result)"},
        {{"animated_models/hero.bin"}, 4, L"hero = new Hero(&result)"},
        {{"locations/location0.dds"}, 5, L"terrain = new Terrain(location, &result)"},
        {{"animated_models/devil.bin"}, 6, L"artInt = new ArtInt(&result)"},
        {{"HUD/HUD_low.dds", "HUD/HUD_medium.dds"}, 7, L"hud = new HUD(mSize, &result)"},
        {{}, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepText ? c.stepText : L"nothing missing");
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp -rs '" + home +
                               "/resources' '" + folder + "/'")
                                  .c_str()),
                  0);
        for (const std::string& file : c.missing)
            ASSERT_EQ(unlink((folder + "/resources/" + file).c_str()), 0) << file;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        errorsBefore = errors->Entries().size();
        ClickMenuButton(0);
        const bool loaded = app->Step(0.016f);
        ASSERT_EQ(chdir(home.c_str()), 0);
        EXPECT_EQ(loaded, c.stepText == nullptr) << Texts(errorsBefore);
        EXPECT_EQ(app->resourcesLoaded, loaded);
        EXPECT_EQ(app->gameState, loaded ? GS_GAME : GS_MAIN_MENU);
        const std::vector<const void*> world = WorldObjects();
        for (size_t k = 0; k < world.size(); ++k) EXPECT_EQ(world[k] != nullptr, k < c.built) << k;
        const std::vector<std::wstring> texts = NewErrors();
        if (c.stepText) {
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[texts.size() - 2], c.stepText);
            EXPECT_EQ(texts.back(), L"LoadResources(Const::location)");
        } else {
            EXPECT_TRUE(texts.empty());
        }
        DropWorld();
        app->gameState = GS_MAIN_MENU;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// The events a tool and the hero's pick-up send reach the terrain of the loaded world: three
// chops fell a tree into the hero's bag as item 9, a plant within reach is handed over.
TEST_F(GameOnDevice, ToolWorkAndPickUpEventsReachTheTerrain) {
    if (!app->resourcesLoaded) {
        ClickMenuButton(0);
        ASSERT_TRUE(app->Step(0.016f)) << Texts(errorsBefore);
    }
    ASSERT_TRUE(app->Step(0.016f)); // the terrain streams the regions around the hero
    const DirectX::XMFLOAT3 hero = app->hero->GetPosition();
    ContentCell* tree = nullptr;
    ContentCell* plant = nullptr;
    for (int i = -12; i <= 12; ++i)
        for (int j = -12; j <= 12; ++j) {
            ContentCell* cell =
                app->terrain->GetCell(DirectX::XMFLOAT3(hero.x + float(i) + 0.5f, 0.0f, hero.z + float(j) + 0.5f));
            if (cell == nullptr) continue;
            if (!tree && (cell->item == CI_FIR || cell->item == CI_BOLDFIR || cell->item == CI_TREE)) tree = cell;
            if (!plant && cell->item >= CI_BRUSH && cell->item <= CI_MUSHROOM) plant = cell;
        }
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(plant, nullptr);

    auto woodInBag = [] {
        int amount = 0;
        for (int k = 0; k < 49; ++k) amount += Mediator::inventory[k].invItem == 9 ? Mediator::inventory[k].amount : 0;
        return amount;
    };
    const int woodBefore = woodInBag();
    const DirectX::XMFLOAT3 treeAt(tree->itemPosition.x, 0.0f, tree->itemPosition.y);
    for (int hit = 0; hit < 3; ++hit) ASSERT_TRUE(Mediator::SendEventWorking(E_CHOP, treeAt));
    EXPECT_EQ(tree->item, CI_STUMP);
    EXPECT_FALSE(tree->solid);
    EXPECT_EQ(woodInBag(), woodBefore + 1);

    int taken = -1;
    ASSERT_TRUE(Mediator::SendEventPickUp(DirectX::XMFLOAT3(plant->itemPosition.x, 0.0f, plant->itemPosition.y), &taken));
    EXPECT_EQ(plant->item, CI_NONE);
    EXPECT_GE(taken, 0);
    EXPECT_TRUE(NewErrors().empty()) << Texts(errorsBefore);
}

// A resize before any game resets only what exists; once the world is built, the head-up
// display takes the layout the in-game menu has just chosen for the new size.
TEST_F(GameOnDevice, ResizesGiveTheHudTheInGameMenusLayout) {
    DropWorld();
    app->gameState = GS_MAIN_MENU;
    ShowWindow(app->hWnd, SW_RESTORE);
    ASSERT_EQ(app->winDimentions, NumXY<UINT>(800, 600));
    ASSERT_EQ(ComputeMenuSize(app->winDimentions), MS_SMALL);
    EXPECT_TRUE(NewErrors().empty()) << Texts(errorsBefore);

    ClickMenuButton(0);
    ASSERT_TRUE(app->Step(0.016f)) << Texts(errorsBefore);
    ASSERT_TRUE(app->resourcesLoaded);
    EXPECT_EQ(app->hud->GetMenuSize(), MS_SMALL);

    const NumXY<UINT> medium = menuLayoutTable[MS_MEDIUM].minWindow;
    const struct {
        NumXY<UINT> size;
        MENU_SIZE layout;
    } sizes[] = {{medium, MS_MEDIUM}, {NumXY<UINT>(800, 600), MS_SMALL}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        SDL_SetWindowSize(SdlWindowOf(app->hWnd), int(c.size.x), int(c.size.y));
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        ASSERT_EQ(app->winDimentions, c.size);
        EXPECT_EQ(app->ingameMenu->GetMenuSize(), c.layout);
        EXPECT_EQ(app->hud->GetMenuSize(), c.layout);
    }
    EXPECT_TRUE(NewErrors().empty()) << Texts(errorsBefore);
}

// A failure inside a frame's draw reads from the failed call outward, each caller adding
// only its own call: the terrain's instance buffer is swapped for one that cannot be
// mapped.
TEST_F(GameOnDevice, AFailedTerrainDrawLeavesEachCallersTextOnce) {
    if (!app->resourcesLoaded) {
        ASSERT_TRUE(app->LoadResources(Const::location)) << Texts(errorsBefore);
    }
    ID3D11Buffer* unmappable = nullptr;
    std::vector<uint8_t> zeros(64, 0);
    D3D11_SUBRESOURCE_DATA data = {};
    data.pSysMem = zeros.data();
    const D3D11_BUFFER_DESC desc = ImmutableBufferDesc(UINT(zeros.size()), D3D11_BIND_VERTEX_BUFFER);
    ASSERT_TRUE(SUCCEEDED(Mediator::pDev->CreateBuffer(&desc, &data, &unmappable)));
    const std::wstring map = L"Mediator::pDevContext->Map(pInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)";
    struct Case {
        const char* name;
        int gameState;
        bool shadows;
        std::vector<std::wstring> texts;
    };
    const Case cases[] = {
        {"shadow pass", GS_GAME, true,
         {map, L"FillInstanceBuffer(MODEL_RADIUS + 3.0f)", L"terrain->Draw(true)", L"DrawShadow()",
          L"ApplicationDraw()"}},
        {"main pass", GS_GAME, false,
         {map, L"FillInstanceBuffer(MODEL_RADIUS)", L"terrain->Draw(false)", L"Draw()", L"ApplicationDraw()"}},
        {"main pass under the in-game menu", GS_INGAME_MENU, false,
         {map, L"FillInstanceBuffer(MODEL_RADIUS)", L"terrain->Draw(false)", L"Draw()", L"ApplicationDraw()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->gameState = c.gameState;
        Const::shadows = c.shadows;
        // The frame itself works with the terrain's own buffer.
        errorsBefore = errors->Entries().size();
        EXPECT_TRUE(RunOneFrame()) << Texts(errorsBefore);
        ID3D11Buffer* own = app->terrain->pInstanceBuffer;
        app->terrain->pInstanceBuffer = unmappable;
        errorsBefore = errors->Entries().size();
        EXPECT_FALSE(RunOneFrame());
        app->terrain->pInstanceBuffer = own;
        EXPECT_EQ(NewErrors(), c.texts);
    }
    Const::shadows = true;
    unmappable->Release();
}

} // namespace
