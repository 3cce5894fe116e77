/*
 * Converts performance-counter readings into seconds: Init records the first reading, each Tick
 * measures from the previous reading and counts frames into a once-per-second FPS, and
 * TimeSinceTick measures from the last Tick.
 */
#include "core/Timer.h"

#include "app/Errors.h"
#include "core/Mediator.h"

Timer::Timer(CounterFunction counter, CounterFunction frequency)
    : FPS(0), frameTime(0.0f), readCounter(counter), secondsPerCount(0.0f), startCounters(0),
      tickStartCounters(0), timeAccumulator(0.0f), frameCounter(0) {
    LARGE_INTEGER countsPerSecond;
    countsPerSecond.QuadPart = 0;
    frequency(&countsPerSecond);
    // A zero or failed frequency leaves secondsPerCount at 0, so every duration then reads 0.
    if (countsPerSecond.QuadPart > 0) secondsPerCount = 1.0f / float(countsPerSecond.QuadPart);
    Mediator::timer = this;
}

float Timer::Seconds(LONGLONG counts) const { return float(double(counts)) * secondsPerCount; }

bool Timer::Init() {
    if (!readCounter((LARGE_INTEGER*)&startCounters)) {
        Mediator::errors->Push(L"QueryPerformanceCounter((LARGE_INTEGER*)&startCounters)");
        return false;
    }
    tickStartCounters = startCounters;
    return true;
}

bool Timer::Tick(float* dT) {
    if (!readCounter((LARGE_INTEGER*)&tickStartCounters)) {
        Mediator::errors->Push(L"QueryPerformanceCounter((LARGE_INTEGER*)&tickStartCounters)");
        return false;
    }
    float elapsed = Seconds(tickStartCounters - startCounters);
    if (elapsed < 0.0f) elapsed = 0.0f;
    startCounters = tickStartCounters;

    timeAccumulator += elapsed;
    frameCounter += 1;
    *dT = elapsed;

    // The surplus over one second is kept: four ticks of 0.3 s give FPS 4, frameTime 0.25 and 0.2
    // s carried into the next window.
    if (timeAccumulator > 1.0f) {
        FPS = frameCounter;
        frameTime = 1.0f / float(FPS);
        timeAccumulator -= 1.0f;
        frameCounter = 0;
        return true;
    }
    return false;
}

float Timer::TimeSinceTick() {
    LONGLONG curCounters = 0;
    if (!readCounter((LARGE_INTEGER*)&curCounters)) {
        Mediator::errors->Push(L"QueryPerformanceCounter((LARGE_INTEGER*)&curCounters)");
        return 0.0f;
    }
    // tickStartCounters is not moved here, so repeated calls within a frame all measure from the
    // same Tick.
    return Seconds(curCounters - tickStartCounters);
}
