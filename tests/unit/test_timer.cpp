#include "app/Errors.h"
#include "core/Timer.h"

#include <gtest/gtest.h>

namespace {

// A counter the test moves by hand: 1024 counts per second, so steps are exact in float.
LONGLONG fakeCounter = 0;
bool counterFails = false;

BOOL FakeCounter(LARGE_INTEGER* value) {
    if (counterFails) return FALSE;
    value->QuadPart = fakeCounter;
    return TRUE;
}

BOOL FakeFrequency(LARGE_INTEGER* value) {
    value->QuadPart = 1024;
    return TRUE;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeCounter = 5000;
        counterFails = false;
        ASSERT_TRUE(timer.Init());
    }

    float TickAfter(LONGLONG counts, bool* closed) {
        fakeCounter += counts;
        float dT = -1.0f;
        *closed = timer.Tick(&dT);
        return dT;
    }

    Errors errors;
    Timer timer{FakeCounter, FakeFrequency};
};

TEST_F(TimerTest, FirstTickMeasuresFromInit) {
    fakeCounter += 256; // the first update and draw
    EXPECT_FLOAT_EQ(timer.TimeSinceTick(), 0.25f);
    bool closed = true;
    EXPECT_FLOAT_EQ(TickAfter(0, &closed), 0.25f);
    EXPECT_FALSE(closed);
    EXPECT_EQ(timer.FPS, 0u);
    EXPECT_FLOAT_EQ(timer.frameTime, 0.0f);
    EXPECT_FLOAT_EQ(timer.TimeSinceTick(), 0.0f);
}

TEST_F(TimerTest, WindowClosesOnlyAfterMoreThanOneSecondAndKeepsTheRemainder) {
    bool closed = false;
    // Two half-second frames make exactly 1.0 s: not yet closed (strictly more is needed).
    TickAfter(512, &closed);
    EXPECT_FALSE(closed);
    TickAfter(512, &closed);
    EXPECT_FALSE(closed);
    // The third closes the window: three ticks, the closing one included.
    TickAfter(512, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(timer.FPS, 3u);
    EXPECT_FLOAT_EQ(timer.frameTime, 1.0f / 3.0f);
    // 0.5 s carried over: the next window closes after 0.75 s more, at its second tick.
    TickAfter(384, &closed);
    EXPECT_FALSE(closed);
    TickAfter(384, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(timer.FPS, 2u);
}

TEST_F(TimerTest, BackwardsCounterGivesZeroNotNegative) {
    bool closed = true;
    EXPECT_FLOAT_EQ(TickAfter(-300, &closed), 0.0f);
    EXPECT_FALSE(closed);
    // The next frame is measured from the reading that went backwards.
    EXPECT_FLOAT_EQ(TickAfter(128, &closed), 0.125f);
}

TEST_F(TimerTest, FailedCounterReadsPushTheirTexts) {
    counterFails = true;
    float dT = 0.7f;
    EXPECT_FALSE(timer.Tick(&dT));
    EXPECT_FLOAT_EQ(dT, 0.7f);
    EXPECT_FLOAT_EQ(timer.TimeSinceTick(), 0.0f);
    EXPECT_FALSE(timer.Init());
    ASSERT_EQ(errors.Entries().size(), 3u);
    EXPECT_STREQ(errors.Entries()[0], L"QueryPerformanceCounter((LARGE_INTEGER*)&tickStartCounters)");
    EXPECT_STREQ(errors.Entries()[1], L"QueryPerformanceCounter((LARGE_INTEGER*)&curCounters)");
    EXPECT_STREQ(errors.Entries()[2], L"QueryPerformanceCounter((LARGE_INTEGER*)&startCounters)");
}

} // namespace
