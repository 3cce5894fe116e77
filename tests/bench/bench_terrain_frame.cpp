// One rendered frame of the world at 800 x 600, as the game draws it at the start
// position: the shadow pass of the content (and the hero) into the shadow map, then the
// hero, the content and the ground in the main pass, on the offscreen GL context (Mesa
// llvmpipe). Each iteration waits for the finished picture by reading it back. Run from
// the build folder. The hero variants also update him each frame, which rebuilds his bone
// palette before his draw. BM_HeroPasses draws the hero alone in both passes: its
// difference to the empty frame is his cost without the noise of the rest of the world.
// The untextured variants shade the ground with the plain lit program instead of the
// ground's own (no atlas, normal-map or shadow-map reads): the rest of the frame, which
// bounds the frame rate whatever the ground program costs. The counter gl_calls is the
// number of OpenGL calls the device layer makes for one frame.
#include "app/Errors.h"
#include "app/InputState.h"
#include "characters/Hero.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "tests/gpu/FrameTargets.h"
#include "tests/gpu/GlCallCounter.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class FrameScene {
public:
    FrameScene() {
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

    bool Frame(bool shadows, bool withHero, bool withTerrain = true) {
        if (withHero && !hero->Update(1.0f / 60.0f, camera->GetCamAzimuth())) return false;
        if (shadows) {
            ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
            context->OMSetRenderTargets(0, NULL, shadowDepth);
            context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
            D3D11_VIEWPORT shadowViewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
            context->RSSetViewports(1, &shadowViewport);
            if (withTerrain && !terrain->Draw(true)) return false;
            if (withHero && !hero->Draw(true)) return false;
        }
        context->OMSetRenderTargets(1, &colorView, depthView);
        const float clear[4] = {0, 0, 0, 1};
        context->ClearRenderTargetView(colorView, clear);
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        D3D11_VIEWPORT viewport = {0, 0, float(size.x), float(size.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
        if (shadows) context->PSSetShaderResources(1, 1, &shadowMap);
        const bool drawn = (!withHero || hero->Draw(false)) && (!withTerrain || terrain->Draw(false));
        ID3D11ShaderResourceView* none = nullptr;
        context->PSSetShaderResources(1, 1, &none);
        // Waiting for the picture: a read-back of the whole target.
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return false;
        benchmark::DoNotOptimize(mapped.pData);
        context->Unmap(readback, 0);
        return drawn;
    }

    bool ready = false;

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
    Shader* shader = nullptr;
    SuperFunct* superFunct = nullptr;
    Camera* camera = nullptr;
    Terrain* terrain = nullptr;
    Hero* hero = nullptr;
};

// Built once and kept: the device lives as long as the process.
FrameScene& Scene() {
    static FrameScene* scene = new FrameScene();
    return *scene;
}

void BM_TerrainFrame(benchmark::State& state) {
    FrameScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    const bool shadows = state.range(0) != 0, textured = state.range(1) != 0, withHero = state.range(2) != 0;
    Const::shadows = shadows;
    ID3D11PixelShader* const groundPrograms[2] = {Mediator::pPSTerrain, Mediator::pPSTerrainNoShadow};
    if (!textured) Mediator::pPSTerrain = Mediator::pPSTerrainNoShadow = Mediator::pPSPosNor;
    scene.Frame(shadows, withHero); // compiles the programs
    uint64_t glCalls = 0;
    {
        GlCallCounter counter;
        scene.Frame(shadows, withHero);
        glCalls = counter.Total();
    }
    for (auto _ : state) {
        if (!scene.Frame(shadows, withHero)) {
            state.SkipWithError("drawing failed");
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["gl_calls"] = double(glCalls);
    Mediator::pPSTerrain = groundPrograms[0];
    Mediator::pPSTerrainNoShadow = groundPrograms[1];
    Const::shadows = true;
}
BENCHMARK(BM_TerrainFrame)
    ->ArgsProduct({{1, 0}, {1, 0}, {0, 1}})
    ->ArgNames({"shadows", "textured", "hero"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HeroPasses(benchmark::State& state) {
    FrameScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    const bool withHero = state.range(0) != 0;
    scene.Frame(true, withHero, false);
    for (auto _ : state) {
        if (!scene.Frame(true, withHero, false)) {
            state.SkipWithError("drawing failed");
            break;
        }
    }
}
BENCHMARK(BM_HeroPasses)->Arg(0)->Arg(1)->ArgName("hero")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
