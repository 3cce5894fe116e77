// The concrete game program: owns every game subsystem, runs the three game states (main
// menu, playing, in-game menu), decides the per-frame update and draw order, and builds
// the world the first time the player starts a game.
#pragma once
#include "app/Application.h"

class SuperFunct;
class Shader;
class Console;
class Camera;
class MainMenu;
class IngameMenu;
class Terrain;
class Hero;
class ArtInt;
class Helper;
class HUD;

enum GAME_STATE { GS_INGAME_MENU = 0, GS_GAME = 1, GS_MAIN_MENU = 2 };

class VellApplication : public Application {
public:
    VellApplication(HINSTANCE hInstance, bool* result);
    ~VellApplication();

    // Builds the game world for a location; called once per run, with Const::location.
    bool LoadResources(UINT location);

    // Owned; the entry point creates shader, console, camera and main menu, LoadResources
    // the world.
    SuperFunct* superFunct;
    Shader* shader;
    Console* console;
    Camera* camera;
    MainMenu* mainMenu;
    IngameMenu* ingameMenu;
    Terrain* terrain;
    Hero* hero;
    ArtInt* artInt;
    Helper* helper;
    HUD* hud;
    int gameState;
    bool resourcesLoaded;

protected:
    bool Draw() override;
    bool DrawShadow() override;
    bool Update(float dT) override;
    bool Reset() override;
    bool ImDrawContent() override;

private:
    bool DrawWorld();
};
