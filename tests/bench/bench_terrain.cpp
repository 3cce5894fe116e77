// Costs of the streamed world on the CPU: filling one region (heights, vertices and
// content), one streaming step of the focus, and the culled gather of the instance buffer
// over a full shown area. The gather also reports how many triangles a typical view
// sends to the rasteriser (run from the build folder, where resources/ holds the models).
#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Frustum.h"
#include "world/SuperFunct.h"
#include "world/TerrainRegions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>

using namespace DirectX;

namespace {

// Location 0's shown area around the start position, with bare instance runs as models.
class Area : public TerrainRegions {
public:
    Area() : TerrainRegions(0) {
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

struct World {
    World() : noise(&built) {}
    Errors errors;
    bool built = false;
    SuperFunct noise;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_FillRegion(benchmark::State& state) {
    TheWorld();
    Area area;
    if (!area.ready) {
        state.SkipWithError("the shown area could not be built");
        return;
    }
    UINT freeReg = 0;
    area.FindFreeRegion(&freeReg);
    DynamicRegion& region = area.dynamicReg[freeReg];
    int step = 0;
    size_t items = 0;
    for (auto _ : state) {
        // Regions far from the shown ones, a different one every time.
        const NumXY<int> address(200 + step % 64, -300 + step / 64 % 64);
        ++step;
        region.Fill(address, XMFLOAT3((float(address.x) + 0.5f) * 4.0f, 0.0f, (float(address.y) + 0.5f) * 4.0f));
        for (InstanceRuns* model : area.runs) model->RemoveRegion(address);
        for (const auto& row : region.content)
            for (const ContentCell& cell : row) items += cell.item != CI_NONE;
        region.inUse = false;
    }
    state.counters["items per region"] = benchmark::Counter(double(items) / double(step));
}
BENCHMARK(BM_FillRegion)->Unit(benchmark::kMicrosecond);

void BM_StreamOneStep(benchmark::State& state) {
    TheWorld();
    Area area;
    if (!area.ready) {
        state.SkipWithError("the shown area could not be built");
        return;
    }
    // The focus walks on by a little more than the update step each time.
    float x = Const::startPosition.x;
    const float z = Const::startPosition.z;
    area.Update(XMFLOAT3(x, 0.0f, z));
    for (auto _ : state) {
        x += Const::terrainUpdateStep * 1.01f;
        if (!area.Update(XMFLOAT3(x, 0.0f, z))) {
            state.SkipWithError("streaming failed");
            break;
        }
    }
}
BENCHMARK(BM_StreamOneStep)->Unit(benchmark::kMicrosecond);

// Triangles of a baked model, or 0 when the file is not there.
UINT ModelTriangles(const char* name) {
    std::ifstream in(std::string("resources/static_models/") + name + ".bin", std::ios::binary);
    uint32_t counts[2] = {0, 0};
    in.read(reinterpret_cast<char*>(counts), sizeof(counts));
    return in ? counts[1] / 3 : 0;
}

void BM_GatherInstances(benchmark::State& state) {
    TheWorld();
    Area area;
    if (!area.ready) {
        state.SkipWithError("the shown area could not be built");
        return;
    }
    // The game camera's starting orbit around the start position, in an 800 x 600 window.
    const XMFLOAT3 focus(Const::startPosition.x, TheWorld().noise.GetHeight(Const::startPosition.x, Const::startPosition.z),
                         Const::startPosition.z);
    const float yaw = -1.2f, elevation = 1.0f, distance = 11.0f;
    const XMFLOAT3 eye(focus.x + std::sin(yaw) * distance * std::cos(elevation), focus.y + std::sin(elevation) * distance,
                       focus.z + std::cos(yaw) * distance * std::cos(elevation));
    const XMMATRIX view = XMMatrixLookAtLH(XMLoadFloat3(&eye), XMLoadFloat3(&focus), XMVectorSet(0, 1, 0, 0));
    Frustum frustum;
    frustum.Build(view * XMMatrixPerspectiveFovLH(XM_PIDIV4, 800.0f / 600.0f, 0.3f, 1000.0f));

    const float radius = float(state.range(0));
    const UINT capacity = area.dynamicRegAmount * 16;
    std::vector<ModelInstance> buffer(capacity);
    std::vector<UINT> offsets(area.runs.size()), counts(area.runs.size());
    UINT gathered = 0;
    for (auto _ : state) {
        gathered = GatherVisibleInstances(area.runs, frustum, radius, buffer.data(), capacity, offsets.data(),
                                          counts.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    UINT total = 0;
    for (const InstanceRuns* model : area.runs) total += UINT(model->instances.size());

    static const char* const names[14] = {"brush", "fern_highpoly", "mushroom", "fir_bold_highpoly", "fir_gray",
                                          "tree_highpoly", "boulder", "reed", "sunflower", "tussock",
                                          "dandelion", "wheat", "camomile", "stump"};
    double contentTriangles = 0;
    for (size_t k = 0; k < 14; ++k) contentTriangles += double(counts[k]) * ModelTriangles(names[k]);
    UINT visibleRegions = 0;
    for (UINT r = 0; r < area.dynamicRegAmount; ++r) {
        const DynamicRegion& region = area.dynamicReg[r];
        visibleRegions += region.inUse && frustum.CheckSphere(region.center.x, region.center.y, region.center.z,
                                                               0.8f * float(Const::regionCellSize));
    }
    state.counters["instances shown"] = benchmark::Counter(double(total));
    state.counters["instances drawn"] = benchmark::Counter(double(gathered));
    state.counters["content triangles"] = benchmark::Counter(contentTriangles);
    state.counters["ground triangles"] =
        benchmark::Counter(radius == 1.0f ? double(visibleRegions * UINT(Const::regionIndicesAmount / 3)) : 0.0);
}
BENCHMARK(BM_GatherInstances)->Arg(1)->Arg(4)->ArgName("radius")->Unit(benchmark::kMicrosecond);

} // namespace
