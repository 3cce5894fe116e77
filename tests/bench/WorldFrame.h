// The world as the game draws one frame of it at 800 x 600, on the offscreen GL context
// (Mesa llvmpipe), with the baked resources (run from the build folder): the device, the
// frame's targets, the effect programs, the noise ground, the camera at the start position,
// the streamed terrain and the hero. A benchmark opens the shadow pass, then the main pass,
// and finishes the frame by reading the whole picture back, which waits for it. One scene
// serves every benchmark of the process: the device lives as long as the process.
#pragma once
#include "app/Errors.h"
#include "app/InputState.h"
#include "characters/Hero.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "tests/gpu/FrameTargets.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

class WorldFrame {
public:
    WorldFrame() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (FAILED(D3D11CreateDevice(NULL, D3D_DRIVER_TYPE_HARDWARE, NULL, D3D11_CREATE_DEVICE_SINGLETHREADED, NULL,
                                     0, D3D11_SDK_VERSION, &device, &level, &context)))
            return;
        Mediator::pDev = device;
        Mediator::pDevContext = context;
        Mediator::featureLevel = level;
        Mediator::winDimentions = &size;
        Mediator::mouse = &mouse;
        Mediator::keyboard = &keyboard;
        if (!CreateFrameTargets(device, size.x, size.y, &colorTexture, &colorView, &readback, &depthView)) return;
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
        context->OMSetRenderTargets(1, &colorView, depthView);
        const float clear[4] = {0, 0, 0, 1};
        context->ClearRenderTargetView(colorView, clear);
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        D3D11_VIEWPORT viewport = {0, 0, float(size.x), float(size.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
        if (shadows) context->PSSetShaderResources(1, 1, &shadowMap);
    }

    // Unbinds the shadow map and waits for the picture: a read-back of the whole target.
    bool Finish() {
        ID3D11ShaderResourceView* none = nullptr;
        context->PSSetShaderResources(1, 1, &none);
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return false;
        benchmark::DoNotOptimize(mapped.pData);
        context->Unmap(readback, 0);
        return true;
    }

    bool ready = false;
    Shader* shader = nullptr;
    Camera* camera = nullptr;
    Terrain* terrain = nullptr;
    Hero* hero = nullptr;

private:
    Errors errors;
    NumXY<UINT> size = NumXY<UINT>(800, 600);
    MouseState mouse;
    KeyboardState keyboard;
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    ID3D11Texture2D* colorTexture = nullptr;
    ID3D11RenderTargetView* colorView = nullptr;
    ID3D11Texture2D* readback = nullptr;
    ID3D11DepthStencilView* depthView = nullptr;
    SuperFunct* superFunct = nullptr;
};

// Built at the first use and kept.
inline WorldFrame& SharedWorldFrame() {
    static WorldFrame* scene = new WorldFrame();
    return *scene;
}
