// Time from process start to the first presented frame: a child process runs the entry
// point's start-up (constants, error stack, timer, application with window and device,
// shader, console, camera, main menu) and presents one frame (the load screen, as the
// first start of a game presents it), with Mesa's shader cache disabled (cold) or in use
// (warm, after one run has filled it). Run from the build folder, which holds resources/.
#include "app/Errors.h"
#include "app/VellApplication.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "core/Timer.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "ui/Console.h"
#include "ui/MainMenu.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child: start-up as the entry point does it, one presented frame, then a byte on the
// pipe. Exits at once, without tearing anything down.
[[noreturn]] void StartAndPresent(int reportFd, bool coldCache) {
    if (coldCache) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    bool result = Const::ReadConstFile();
    Errors errors;
    Timer timer;
    VellApplication application(nullptr, &result);
    if (result) application.shader = new Shader(&result);
    if (result) application.console = new Console(&result);
    if (result) application.camera = new Camera(&result);
    if (result) application.mainMenu = new MainMenu(&result);
    if (result) result = application.ImmidiateDraw();
    // The frame is complete, not just queued.
    if (result) Mediator::pDevContext->Flush();
    const char report = result ? 1 : 0;
    if (write(reportFd, &report, 1) != 1) _exit(2);
    _exit(result ? 0 : 1);
}

// Seconds from fork to the child's report; negative when the child failed.
double OneStart(bool coldCache) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        StartAndPresent(fds[1], coldCache);
    }
    close(fds[1]);
    char report = 0;
    const bool reported = read(fds[0], &report, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0 || !reported || report != 1) return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

void StartToFirstFrame(benchmark::State& state, bool coldCache) {
    if (access("resources/sh11.fx", R_OK) != 0) {
        state.SkipWithError("run from the build folder (resources/ not found)");
        return;
    }
    // Fills Mesa's cache for the warm case; a failure here shows the set-up is broken.
    if (OneStart(coldCache) < 0) {
        state.SkipWithError("the start-up failed");
        return;
    }
    for (auto _ : state) {
        const double seconds = OneStart(coldCache);
        if (seconds < 0) {
            state.SkipWithError("the start-up failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartToFirstFrameColdShaderCache(benchmark::State& state) { StartToFirstFrame(state, true); }
void BM_StartToFirstFrameWarmShaderCache(benchmark::State& state) { StartToFirstFrame(state, false); }

BENCHMARK(BM_StartToFirstFrameColdShaderCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToFirstFrameWarmShaderCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
