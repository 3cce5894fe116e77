// The world as the game draws one frame of it at 800 x 600, on the offscreen GL context
// (Mesa llvmpipe), with the baked resources (run from the build folder): the shared bench
// device, the effect programs, the noise ground, the camera at the start position,
// the streamed terrain and the hero. A benchmark opens the shadow pass, then the main pass,
// and finishes the frame by reading the whole picture back, which waits for it. One scene
// serves every benchmark of the process: the device lives as long as the process.
#pragma once
#include "characters/Hero.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "tests/bench/BenchDevice.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

class WorldFrame {
public:
    WorldFrame() : device(SharedBenchDevice()), context(device.context) {
        if (!device.ready) return;
        bool result = false;
        shader = new Shader(&result);
        if (!result) return;
        superFunct = new SuperFunct(&result);
        Const::startPosition.y = superFunct->GetHeight(Const::startPosition.x, Const::startPosition.z);
        camera = new Camera(&result);
        if (!result || !camera->Update(0.0f, Const::startPosition) || !shader->Update()) return;
        terrain = new Terrain(Const::location, &result);
        if (!result) return;
        hero = new Hero(&result);
        ready = result;
    }

    void BeginShadowPass() {
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        context->OMSetRenderTargets(0, NULL, shadowDepth);
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        D3D11_VIEWPORT shadowViewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
        context->RSSetViewports(1, &shadowViewport);
    }

    // The window's targets, cleared; with shadows the shadow map is bound for reading.
    void BeginMainPass(bool shadows) {
        const float clear[4] = {0, 0, 0, 1};
        device.BeginFrame(clear);
        ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
        if (shadows) context->PSSetShaderResources(1, 1, &shadowMap);
    }

    // Unbinds the shadow map and waits for the picture.
    bool Finish() {
        ID3D11ShaderResourceView* none = nullptr;
        context->PSSetShaderResources(1, 1, &none);
        return device.ReadBack();
    }

    bool ready = false;
    Shader* shader = nullptr;
    Camera* camera = nullptr;
    Terrain* terrain = nullptr;
    Hero* hero = nullptr;

private:
    BenchDevice& device;
    ID3D11DeviceContext* context;
    SuperFunct* superFunct = nullptr;
};

// Built at the first use and kept.
inline WorldFrame& SharedWorldFrame() {
    static WorldFrame* scene = new WorldFrame();
    return *scene;
}
