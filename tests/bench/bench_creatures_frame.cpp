// The creatures' share of a frame at 800 x 600: eleven creatures (the most that live at a
// time) around the start position, drawn into the shadow map and then in the main pass,
// each re-skinned every frame as after an update, on the offscreen GL context (Mesa
// llvmpipe), with the baked kinds (run from the build folder). Each creature is mid-way
// through a cross-fade, so that the blended palette is built. Each iteration waits for the
// finished picture by reading it back.
#include "app/Errors.h"
#include "app/InputState.h"
#include "characters/ArtInt.h"
#include "characters/Creature.h"
#include "characters/VectorAnimModel.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "tests/gpu/FrameTargets.h"
#include "world/SuperFunct.h"
#include "world/TerrainRegions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace DirectX;

namespace {

class Regions : public TerrainRegions {
public:
    Regions() : TerrainRegions(0) {
        for (int k = 0; k < 14; ++k) {
            owned.emplace_back(new InstanceRuns());
            runs.push_back(owned.back().get());
        }
        CreatePool(runs);
        ready = ShowFirstRegions();
    }
    std::vector<std::unique_ptr<InstanceRuns>> owned;
    std::vector<InstanceRuns*> runs;
    bool ready = false;
};

class CreatureScene {
public:
    CreatureScene() {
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
        XMFLOAT3 focus = Const::startPosition;
        focus.y = superFunct->GetHeight(focus.x, focus.z);
        camera = new Camera(&result);
        if (!result || !camera->Update(0.0f, focus) || !shader->Update()) return;
        regions.reset(new Regions());
        Mediator::heroBoundBox = &heroBox;
        heroBox.Set(focus.x, focus.z, 0.3f);
        if (!regions->ready) return;
        artInt = new ArtInt(&result);
        if (!result) return;
        // Eleven in a ring around the hero, all in view, half-way through a cross-fade.
        for (int k = 0; k < 11; ++k) {
            const float a = XM_2PI * float(k) / 11.0f;
            VectorAnimModel* kind = artInt->modelVectors[k % 4];
            kind->Spawn(XMFLOAT3(focus.x + 2.0f * std::cos(a), 0.0f, focus.z + 1.5f * std::sin(a)));
            Creature* c = kind->creatures.back();
            c->SetClip(1);
            c->Update(1.0f / 6.0f);
            c->angle = a;
            triangles += kind->indicesAmount / 3;
        }
        ready = true;
    }

    bool Frame() {
        for (VectorAnimModel* kind : artInt->modelVectors)
            for (Creature* c : kind->creatures) c->bonesChanged = true;
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        context->OMSetRenderTargets(0, NULL, shadowDepth);
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        D3D11_VIEWPORT shadowViewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
        context->RSSetViewports(1, &shadowViewport);
        if (!artInt->Draw(true)) return false;

        for (VectorAnimModel* kind : artInt->modelVectors)
            for (Creature* c : kind->creatures) c->bonesChanged = true;
        context->OMSetRenderTargets(1, &colorView, depthView);
        const float clear[4] = {0, 0, 0, 1};
        context->ClearRenderTargetView(colorView, clear);
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        D3D11_VIEWPORT viewport = {0, 0, float(size.x), float(size.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        const bool drawn = artInt->Draw(false);
        // Waiting for the picture: a read-back of the whole target.
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return false;
        benchmark::DoNotOptimize(mapped.pData);
        context->Unmap(readback, 0);
        return drawn;
    }

    bool ready = false;
    UINT triangles = 0; // per pass

private:
    Errors errors;
    NumXY<UINT> size = NumXY<UINT>(800, 600);
    MouseState mouse;
    KeyboardState keyboard;
    BoundBox heroBox;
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
    std::unique_ptr<Regions> regions;
    ArtInt* artInt = nullptr;
};

// Built once and kept: the device lives as long as the process.
CreatureScene& Scene() {
    static CreatureScene* scene = new CreatureScene();
    return *scene;
}

void BM_CreaturesFrame(benchmark::State& state) {
    CreatureScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    scene.Frame(); // compiles the programs
    for (auto _ : state) {
        if (!scene.Frame()) {
            state.SkipWithError("drawing failed");
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles per pass"] = double(scene.triangles);
}
BENCHMARK(BM_CreaturesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
