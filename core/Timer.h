// Frame timing on the performance counter: dT for every update, time stamps within a
// frame, and frames per second once per second.
#pragma once
#include "platform/win32.h"

class Timer {
public:
    typedef BOOL (*CounterFunction)(LARGE_INTEGER* value);

    // The counter functions are the system's; tests pass their own.
    explicit Timer(CounterFunction counter = QueryPerformanceCounter,
                   CounterFunction frequency = QueryPerformanceFrequency);

    bool Init();
    // Ends a frame and writes its duration into dT. True when a one-second window closed.
    bool Tick(float* dT);
    float TimeSinceTick();

    UINT FPS;
    float frameTime;

private:
    float Seconds(LONGLONG counts) const;

    CounterFunction readCounter;
    float secondsPerCount;
    LONGLONG startCounters;
    LONGLONG tickStartCounters;
    float timeAccumulator;
    UINT frameCounter;
};
