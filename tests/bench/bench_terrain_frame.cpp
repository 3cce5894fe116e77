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
#include "tests/bench/WorldFrame.h"
#include "tests/gpu/GlCallCounter.h"

#include <benchmark/benchmark.h>

namespace {

// The world's frame: the hero's update, his and the content's shadows, then the hero, the
// content and the ground in the main pass.
bool Frame(bool shadows, bool withHero, bool withTerrain = true) {
    WorldFrame& scene = SharedWorldFrame();
    if (withHero && !scene.hero->Update(1.0f / 60.0f, scene.camera->GetCamAzimuth())) return false;
    if (shadows) {
        scene.BeginShadowPass();
        if (withTerrain && !scene.terrain->Draw(true)) return false;
        if (withHero && !scene.hero->Draw(true)) return false;
    }
    scene.BeginMainPass(shadows);
    const bool drawn = (!withHero || scene.hero->Draw(false)) && (!withTerrain || scene.terrain->Draw(false));
    return scene.Finish() && drawn;
}

void BM_TerrainFrame(benchmark::State& state) {
    if (!SharedWorldFrame().ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    const bool shadows = state.range(0) != 0, textured = state.range(1) != 0, withHero = state.range(2) != 0;
    Const::shadows = shadows;
    ID3D11PixelShader* const groundPrograms[2] = {Mediator::pPSTerrain, Mediator::pPSTerrainNoShadow};
    if (!textured) Mediator::pPSTerrain = Mediator::pPSTerrainNoShadow = Mediator::pPSPosNor;
    Frame(shadows, withHero); // compiles the programs
    uint64_t glCalls = 0;
    {
        GlCallCounter counter;
        Frame(shadows, withHero);
        glCalls = counter.Total();
    }
    for (auto _ : state) {
        if (!Frame(shadows, withHero)) {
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
    if (!SharedWorldFrame().ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    const bool withHero = state.range(0) != 0;
    Frame(true, withHero, false);
    for (auto _ : state) {
        if (!Frame(true, withHero, false)) {
            state.SkipWithError("drawing failed");
            break;
        }
    }
}
BENCHMARK(BM_HeroPasses)->Arg(0)->Arg(1)->ArgName("hero")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
