// One frame of the map page at 800 x 600 (map window 600 x 460) with the hero's patch and
// its eight neighbours fully explored, on the shared bench device. Each
// iteration waits for the finished picture by reading it back. BM_MapPatchesDirect draws the
// nine patches' triangles as the page once did every frame; BM_MapPagePicture draws the
// page as it is drawn now, from the picture made at the opening.
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Shader.h"
#include "tests/bench/BenchDevice.h"
#include "ui/Map.h"
#include "world/DynamicRegion.h"

#include <benchmark/benchmark.h>

namespace {

class MapScene {
public:
    MapScene() : device(SharedBenchDevice()) {
        if (!device.ready) return;
        bool result = false;
        shader = new Shader(&result);
        if (!result) return;
        const float clear[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        device.BeginFrame(clear);
        const DirectX::XMMATRIX screen =
            DirectX::XMMatrixOrthographicOffCenterLH(0.0f, float(device.size.x), float(device.size.y), 0.0f, 0.01f, 100.0f);
        const DirectX::XMFLOAT4 screenData(float(device.size.x), float(device.size.y), 600.0f, 460.0f);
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
        device.BeginFrame(clear);
        const DirectX::XMFLOAT3 centre(-120.5f, 0.0f, -130.5f);
        if (!(picture ? map->DrawAround(centre) : map->DrawPatches(centre))) return false;
        return device.ReadBack();
    }

    bool ready = false;

private:
    BenchDevice& device;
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
