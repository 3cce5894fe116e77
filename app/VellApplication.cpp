#include "app/VellApplication.h"

#include "core/Const.h"
#include "render/Shader.h"
#include "world/SuperFunct.h"

VellApplication::VellApplication(HINSTANCE hInstance, bool* result)
    : Application(hInstance, result), superFunct(nullptr), shader(nullptr), gameState(GS_MAIN_MENU),
      resourcesLoaded(false) {}

VellApplication::~VellApplication() {
    if (shader != nullptr) {
        delete shader;
        shader = nullptr;
    }
    if (superFunct != nullptr) {
        delete superFunct;
        superFunct = nullptr;
    }
    Const::ReleaseConstants();
}

bool VellApplication::Draw() { return true; }

bool VellApplication::DrawShadow() { return true; }

bool VellApplication::Update(float dT) { return true; }

bool VellApplication::Reset() { return true; }

bool VellApplication::ImDrawContent() { return true; }
