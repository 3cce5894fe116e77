// The concrete game program: owns the game's subsystems and decides what a frame updates
// and draws. For now it owns the shader and the world's ground service; a frame is the
// cleared screen.
#pragma once
#include "app/Application.h"

class SuperFunct;
class Shader;

enum GAME_STATE { GS_INGAME_MENU = 0, GS_GAME = 1, GS_MAIN_MENU = 2 };

class VellApplication : public Application {
public:
    VellApplication(HINSTANCE hInstance, bool* result);
    ~VellApplication();

    // Owned; created by the entry point or when a game is loaded.
    SuperFunct* superFunct;
    Shader* shader;
    int gameState;
    bool resourcesLoaded;

protected:
    bool Draw() override;
    bool DrawShadow() override;
    bool Update(float dT) override;
    bool Reset() override;
    bool ImDrawContent() override;
};
