#include "app/VellApplication.h"

#include "characters/ArtInt.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "core/Check.h"
#include "core/Const.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "ui/Console.h"
#include "ui/HUD.h"
#include "ui/IngameMenu.h"
#include "ui/MainMenu.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

namespace {

template <typename T>
void DeleteOwned(T** object) {
    if (*object != nullptr) {
        delete *object;
        *object = nullptr;
    }
}

} // namespace

VellApplication::VellApplication(HINSTANCE hInstance, bool* result)
    : Application(hInstance, result), superFunct(nullptr), shader(nullptr), console(nullptr), camera(nullptr),
      mainMenu(nullptr), ingameMenu(nullptr), terrain(nullptr), hero(nullptr), artInt(nullptr), helper(nullptr),
      hud(nullptr), gameState(GS_MAIN_MENU), resourcesLoaded(false) {}

VellApplication::~VellApplication() {
    DeleteOwned(&hud);
    DeleteOwned(&helper);
    DeleteOwned(&artInt);
    DeleteOwned(&hero);
    DeleteOwned(&terrain);
    DeleteOwned(&ingameMenu);
    DeleteOwned(&mainMenu);
    DeleteOwned(&camera);
    DeleteOwned(&console);
    DeleteOwned(&shader);
    DeleteOwned(&superFunct);
    Const::ReleaseConstants();
}

bool VellApplication::Update(float dT) {
    // ENTER opens and closes the in-game menu; in the main menu it does nothing.
    if (keyboardChange.enter) {
        if (gameState == GS_GAME) {
            gameState = GS_INGAME_MENU;
            VELL_CHECK(ingameMenu->Open());
        } else if (gameState == GS_INGAME_MENU) {
            VELL_CHECK(ingameMenu->Close());
            gameState = GS_GAME;
        }
    }
    // ESC leaves and re-enters the game, once one exists, and closes the in-game menu.
    if (keyboardChange.escape && resourcesLoaded) {
        if (gameState == GS_GAME) {
            gameState = GS_MAIN_MENU;
        } else {
            if (gameState == GS_INGAME_MENU) VELL_CHECK(ingameMenu->Close());
            gameState = GS_GAME;
        }
    }

    switch (gameState) {
    case GS_GAME:
        // The camera takes where the hero stood last frame as its focus, and the light
        // follows that focus, so it stands at the hero; the terrain streams around it; the
        // hero walks relative to the camera; the creatures live around the show point.
        VELL_CHECK(camera->Update(dT, hero->GetPosition()));
        VELL_CHECK(shader->Update());
        VELL_CHECK(terrain->Update(camera->GetCamFocus()));
        VELL_CHECK(ingameMenu->MapUpdate());
        VELL_CHECK(hero->Update(dT, camera->GetCamAzimuth()));
        VELL_CHECK(artInt->Update(dT, terrain->GetShowPoint()));
        VELL_CHECK(helper->Update(dT));
        break;
    case GS_INGAME_MENU:
        // The world stands still.
        VELL_CHECK(ingameMenu->Update());
        break;
    case GS_MAIN_MENU: {
        BYTE menuResult = menuNothingChosen;
        VELL_CHECK(mainMenu->Update(&menuResult));
        if (menuResult == 0) {
            // The first start shows the load screen while the world is built.
            if (!resourcesLoaded) {
                VELL_CHECK(ImmidiateDraw());
                VELL_CHECK(LoadResources(Const::location));
            }
            gameState = GS_GAME;
        } else if (menuResult == 3) {
            PostQuitMessage(0);
        }
        break;
    }
    }
    VELL_CHECK(console->Update());
    return true;
}

// The world, in its fixed order: ground service, in-game menu, debug helper, hero,
// terrain, creatures, head-up display. Objects built before a failing step stay attached
// and are deleted with the application.
bool VellApplication::LoadResources(UINT location) {
    bool result = false;
    mainMenu->ChangeCaption(L"ПРОДОЛЖИТЬ", 0);
    superFunct = new SuperFunct(&result);
    if (!result) {
        Mediator::errors->Push(L"superFunct = new SuperFunct(&result)");
        return false;
    }
    // The hero starts on the ground.
    Const::startPosition.y = superFunct->GetHeight(Const::startPosition.x, Const::startPosition.z);
    MENU_SIZE mSize = MS_SMALL;
    ingameMenu = new IngameMenu(&mSize, &result);
    if (!result) {
        Mediator::errors->Push(L"ingameMenu = new IngameMenu(&mSize, &result)");
        return false;
    }
    helper = new Helper(&result);
    if (!result) {
        Mediator::errors->Push(L"helper = new Helper(&result)");
        return false;
    }
    hero = new Hero(&result);
    if (!result) {
        Mediator::errors->Push(L"hero = new Hero(&result)");
        return false;
    }
    terrain = new Terrain(location, &result);
    if (!result) {
        Mediator::errors->Push(L"terrain = new Terrain(location, &result)");
        return false;
    }
    artInt = new ArtInt(&result);
    if (!result) {
        Mediator::errors->Push(L"artInt = new ArtInt(&result)");
        return false;
    }
    hud = new HUD(mSize, &result);
    if (!result) {
        Mediator::errors->Push(L"hud = new HUD(mSize, &result)");
        return false;
    }
    resourcesLoaded = true;
    return true;
}

// The in-game menu chooses the layout for the new size; the head-up display follows it.
bool VellApplication::Reset() {
    MENU_SIZE mSize = MS_SMALL;
    if (ingameMenu) VELL_CHECK(ingameMenu->Reset(&mSize));
    VELL_CHECK(camera->Reset());
    VELL_CHECK(console->Reset());
    VELL_CHECK(mainMenu->Reset());
    if (hud) VELL_CHECK(hud->Reset(mSize));
    return true;
}

// Shadow pass: nothing in the main menu; the map is cleared all the same.
bool VellApplication::DrawShadow() {
    if (gameState == GS_MAIN_MENU) return true;
    VELL_CHECK(shader->SetAlphaBlending(false));
    VELL_CHECK(terrain->Draw(true));
    VELL_CHECK(hero->Draw(true));
    VELL_CHECK(artInt->Draw(true));
    return true;
}

// Opaque world geometry without blending, screen-space layers with it. The in-game menu
// is drawn before the world into the same depth buffer; its depths decide what shows.
bool VellApplication::Draw() {
    switch (gameState) {
    case GS_INGAME_MENU:
        VELL_CHECK(shader->SetAlphaBlending(true));
        VELL_CHECK(ingameMenu->Draw());
        if (!DrawWorld()) return false;
        break;
    case GS_GAME:
        // The head-up display belongs to play: over the in-game menu's page it would hide
        // the lowest bag slots.
        if (!DrawWorld()) return false;
        VELL_CHECK(hud->Draw());
        break;
    case GS_MAIN_MENU:
        VELL_CHECK(shader->SetAlphaBlending(true));
        VELL_CHECK(mainMenu->Draw());
        break;
    }
    VELL_CHECK(shader->SetAlphaBlending(true));
    VELL_CHECK(console->Draw());
    return true;
}

// The characters first, so that the ground's costly pixels behind them are never shaded;
// then the helper's labels and boxes over the world. Part of Draw: a failure here leaves
// only the failed call's own text, under which Draw's caller adds "Draw()".
bool VellApplication::DrawWorld() {
    VELL_CHECK(shader->SetAlphaBlending(false));
    VELL_CHECK(hero->Draw(false));
    VELL_CHECK(artInt->Draw(false));
    VELL_CHECK(terrain->Draw(false));
    VELL_CHECK(shader->SetAlphaBlending(true));
    VELL_CHECK(helper->Draw());
    return true;
}

bool VellApplication::ImDrawContent() {
    VELL_CHECK(mainMenu->DrawLoadScreen());
    VELL_CHECK(console->Draw());
    return true;
}
