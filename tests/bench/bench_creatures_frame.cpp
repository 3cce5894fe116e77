// The creatures' share of the world's frame at 800 x 600, and the full scene. The world
// frame of WorldFrame (terrain and hero, shadows on) with 0, 1 or 11 creatures (the most
// that live at a time) in a ring around the hero, all in view, each in the shadow pass and
// the main pass, in the game's draw order. Every frame re-skins each creature once, as
// after an update, mid-way through a cross-fade, so that the blended palette is built.
// BM_CreaturesFrame's differences give the cost of one creature and of the whole set; its
// variants without the world draw the creatures alone, free of the noise of the rest.
// BM_FullSceneFrame adds what the game draws over the world while playing: the helper's
// marks, the head-up display and the console. The CPU column is the whole process's, the
// rasteriser's threads included: on a shared machine the wall time depends on the load,
// the CPU time per frame much less.
#include "characters/ArtInt.h"
#include "characters/Creature.h"
#include "characters/Helper.h"
#include "characters/VectorAnimModel.h"
#include "tests/bench/WorldFrame.h"
#include "ui/Console.h"
#include "ui/HUD.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

using namespace DirectX;

namespace {

class CreatureScene {
public:
    CreatureScene() : world(SharedWorldFrame()) {
        if (!world.ready) return;
        bool result = false;
        artInt = new ArtInt(&result);
        if (!result) return;
        const XMFLOAT3 focus = Const::startPosition;
        for (int k = 0; k < 11; ++k) {
            const float a = XM_2PI * float(k) / 11.0f;
            VectorAnimModel* kind = artInt->modelVectors[k % 4];
            kind->Spawn(XMFLOAT3(focus.x + 2.0f * std::cos(a), 0.0f, focus.z + 1.5f * std::sin(a)));
            Creature* c = kind->creatures.back();
            c->SetClip(1);
            c->Update(1.0f / 6.0f);
            c->angle = a;
            all.emplace_back(kind, c);
        }
        helper = new Helper(&result);
        if (!result) return;
        hud = new HUD(MS_MEDIUM, &result);
        if (!result) return;
        console = new Console(&result);
        ready = result && console->UpdateMainData(22, 1.0f / 22.0f);
    }

    // Leaves the first n creatures in their kinds' lists; the others wait outside them.
    void Show(size_t n) {
        for (VectorAnimModel* kind : artInt->modelVectors) kind->creatures.clear();
        for (size_t k = 0; k < n && k < all.size(); ++k) all[k].first->creatures.push_back(all[k].second);
    }

    // One frame in the game's order; without `withWorld` the creatures alone, with
    // `overlays` the helper, the HUD and the console too.
    bool Frame(bool withWorld, bool overlays) {
        for (auto& kc : all) kc.second->bonesChanged = true;
        if (withWorld && !world.hero->Update(1.0f / 60.0f, world.camera->GetCamAzimuth())) return false;
        world.BeginShadowPass();
        if (!world.shader->SetAlphaBlending(false) ||
            (withWorld && (!world.terrain->Draw(true) || !world.hero->Draw(true))) || !artInt->Draw(true))
            return false;
        world.BeginMainPass(true);
        bool drawn = world.shader->SetAlphaBlending(false) && (!withWorld || world.hero->Draw(false)) &&
                     artInt->Draw(false) && (!withWorld || world.terrain->Draw(false));
        if (overlays)
            drawn = drawn && world.shader->SetAlphaBlending(true) && helper->Draw() && hud->Draw() &&
                    console->Draw();
        return world.Finish() && drawn;
    }

    // Creatures of the lists skinned by the last frame: those the camera saw.
    int Skinned() const {
        int n = 0;
        for (VectorAnimModel* kind : artInt->modelVectors)
            for (Creature* c : kind->creatures) n += c->bonesChanged ? 0 : 1;
        return n;
    }

    int Triangles() const {
        int n = 0;
        for (VectorAnimModel* kind : artInt->modelVectors) n += int(kind->creatures.size() * kind->indicesAmount / 3);
        return n;
    }

    bool ready = false;

private:
    WorldFrame& world;
    ArtInt* artInt = nullptr;
    Helper* helper = nullptr;
    HUD* hud = nullptr;
    Console* console = nullptr;
    std::vector<std::pair<VectorAnimModel*, Creature*>> all;
};

CreatureScene& Scene() {
    static CreatureScene* scene = new CreatureScene();
    return *scene;
}

// CPU time of the calling thread: the game's own share of a frame (the draw calls, the
// rasteriser's vertex work and binning); the rest of the process's is the rasteriser's threads.
double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void RunFrames(benchmark::State& state, size_t creatures, bool withWorld, bool overlays) {
    CreatureScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    scene.Show(creatures);
    scene.Frame(withWorld, overlays); // compiles the programs
    const double mainBefore = ThreadSeconds();
    for (auto _ : state) {
        if (!scene.Frame(withWorld, overlays)) {
            state.SkipWithError("drawing failed");
            break;
        }
    }
    state.counters["main_ms"] =
        benchmark::Counter(1000.0 * (ThreadSeconds() - mainBefore), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["in_view"] = double(scene.Skinned());
    state.counters["creature_tris"] = double(scene.Triangles());
}

void BM_CreaturesFrame(benchmark::State& state) {
    RunFrames(state, size_t(state.range(0)), state.range(1) != 0, false);
}
BENCHMARK(BM_CreaturesFrame)
    ->ArgsProduct({{0, 1, 11}, {1, 0}})
    ->ArgNames({"creatures", "world"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_FullSceneFrame(benchmark::State& state) { RunFrames(state, 11, true, true); }
BENCHMARK(BM_FullSceneFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
