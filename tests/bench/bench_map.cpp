// One frame of the map page at 800 x 600 (map window 600 x 460) with the hero's patch and
// its eight neighbours fully explored, on the offscreen GL context (Mesa llvmpipe). Each
// iteration waits for the finished picture by reading it back. BM_MapPatchesDirect draws the
// nine patches' triangles as the page once did every frame; BM_MapPagePicture draws the
// page as it is drawn now, from the picture made at the opening.
#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Shader.h"
#include "tests/gpu/FrameTargets.h"
#include "ui/Map.h"
#include "world/DynamicRegion.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class MapScene {
public:
    MapScene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (FAILED(D3D11CreateDevice(NULL, D3D_DRIVER_TYPE_HARDWARE, NULL, D3D11_CREATE_DEVICE_SINGLETHREADED, NULL,
                                     0, D3D11_SDK_VERSION, &device, &level, &context)))
            return;
        Mediator::pDev = device;
        Mediator::pDevContext = context;
        Mediator::featureLevel = level;
        Mediator::winDimentions = &size;
        if (!CreateFrameTargets(device, size.x, size.y, &colorTexture, &colorView, &readback, &depthView)) return;
        bool result = false;
        shader = new Shader(&result);
        if (!result) return;
        context->OMSetRenderTargets(1, &colorView, depthView);
        const D3D11_VIEWPORT viewport = {0, 0, float(size.x), float(size.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        const DirectX::XMMATRIX screen =
            DirectX::XMMatrixOrthographicOffCenterLH(0.0f, float(size.x), float(size.y), 0.0f, 0.01f, 100.0f);
        const DirectX::XMFLOAT4 screenData(float(size.x), float(size.y), 600.0f, 460.0f);
        if (!shader->SetResetBuffer(&screen, &screenData) || !shader->SetAlphaBlending(true)) return;
        map = new Map(&result);
        if (!result) return;
        map->SetWindow(NumXY<UINT>(600, 460));
        // Patches 63 … 65 both ways: cells -512 … 255, one region at a time.
        const int rcs = Const::regionCellSize;
        region.content.assign(size_t(rcs), std::vector<ContentCell>(size_t(rcs)));
        for (int rx = -512 / rcs; rx < 256 / rcs; ++rx)
            for (int rz = -512 / rcs; rz < 256 / rcs; ++rz) {
                for (auto& column : region.content)
                    for (ContentCell& cell : column) cell.biome = (rx + rz) % 3 ? BT_MEADOW : BT_SWAMP;
                region.regionAdress = NumXY<int>(rx, rz);
                map->AddRegion(&region);
                map->PaintRegions();
            }
        ready = map->UpdatePatches();
    }

    bool Frame(bool picture) {
        const float clear[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        context->ClearRenderTargetView(colorView, clear);
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        const DirectX::XMFLOAT3 centre(-120.5f, 0.0f, -130.5f);
        if (!(picture ? map->DrawAround(centre) : map->DrawPatches(centre))) return false;
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return false;
        context->Unmap(readback, 0);
        return true;
    }

    bool ready = false;

private:
    Errors errors;
    NumXY<UINT> size = NumXY<UINT>(800, 600);
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    ID3D11Texture2D* colorTexture = nullptr;
    ID3D11RenderTargetView* colorView = nullptr;
    ID3D11Texture2D* readback = nullptr;
    ID3D11DepthStencilView* depthView = nullptr;
    Shader* shader = nullptr;
    Map* map = nullptr;
    DynamicRegion region;
};

// Built once and kept: the device lives as long as the process.
MapScene& Scene() {
    static MapScene* scene = new MapScene();
    return *scene;
}

void RunFrames(benchmark::State& state, bool picture) {
    MapScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("map scene");
        return;
    }
    for (auto _ : state)
        if (!scene.Frame(picture)) {
            state.SkipWithError("frame");
            return;
        }
}

void BM_MapPatchesDirect(benchmark::State& state) { RunFrames(state, false); }
void BM_MapPagePicture(benchmark::State& state) { RunFrames(state, true); }

} // namespace

BENCHMARK(BM_MapPatchesDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPagePicture)->Unit(benchmark::kMillisecond);
