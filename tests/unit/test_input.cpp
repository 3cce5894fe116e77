/*
 * Tests the per-frame input records and the window placement helper. KeyboardState::Key maps
 * virtual keys to flags; some stay set until key-up while the others last only until Clear.
 * MouseState::Move, Button and Clear keep per-frame motion, wheel and press or release marks apart
 * from the held buttons and position that outlive a frame. Keyboard flags are reached through
 * member pointers, so one table drives every key check. Application::CenteredCorner is checked as
 * a pure function of screen and window sizes.
 */
#include "app/Application.h"
#include "app/InputState.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

// One key: its virtual-key code, the flag it drives, and whether that flag survives Clear until
// key-up (held) or lasts only until the next Clear.
struct KeyCase {
    UINT virtualKey;
    bool KeyboardState::*flag;
    bool held;
};

// Arrow and WASD keys both map onto the four direction flags; every other listed key is a pressed
// flag.
const KeyCase kKeys[] = {
    {VK_UP, &KeyboardState::up, true},       {'W', &KeyboardState::up, true},
    {VK_DOWN, &KeyboardState::down, true},   {'S', &KeyboardState::down, true},
    {VK_LEFT, &KeyboardState::left, true},   {'A', &KeyboardState::left, true},
    {VK_RIGHT, &KeyboardState::right, true}, {'D', &KeyboardState::right, true},
    {VK_TAB, &KeyboardState::tab, false},    {VK_SPACE, &KeyboardState::space, false},
    {VK_RETURN, &KeyboardState::enter, false}, {VK_ESCAPE, &KeyboardState::escape, false},
    {VK_CONTROL, &KeyboardState::control, false}, {VK_F1, &KeyboardState::f1, false},
    {VK_F2, &KeyboardState::f2, false},      {VK_F3, &KeyboardState::f3, false},
};

// All twelve flags of KeyboardState used here, so CountSet can catch a key that also sets a
// neighbour.
bool KeyboardState::*const kAllFlags[] = {
    &KeyboardState::up,    &KeyboardState::down,   &KeyboardState::left,    &KeyboardState::right,
    &KeyboardState::tab,   &KeyboardState::space,  &KeyboardState::enter,   &KeyboardState::escape,
    &KeyboardState::control, &KeyboardState::f1,  &KeyboardState::f2,      &KeyboardState::f3,
};

// Counts set flags by applying each member pointer to the given state.
int CountSet(const KeyboardState& keyboard) {
    int count = 0;
    for (bool KeyboardState::*flag : kAllFlags) count += keyboard.*flag ? 1 : 0;
    return count;
}

TEST(KeyboardState, EachKeySetsOnlyItsFlagAndKeepsItAsItsKindSays) {
    for (const KeyCase& key : kKeys) {
        SCOPED_TRACE(key.virtualKey);
        KeyboardState keyboard;
        EXPECT_EQ(CountSet(keyboard), 0);
        // Key reports true here, and also for keys it ignores, as OtherKeysChangeNothing shows.
        EXPECT_TRUE(keyboard.Key(key.virtualKey, true));
        EXPECT_TRUE(keyboard.*key.flag);
        EXPECT_EQ(CountSet(keyboard), 1);

        // The frame's clear keeps held flags and drops pressed ones.
        EXPECT_TRUE(keyboard.Clear());
        EXPECT_EQ(keyboard.*key.flag, key.held);

        // A key-up clears a held flag; a pressed flag set again survives its key-up
        // until the next clear.
        keyboard.Key(key.virtualKey, true);
        keyboard.Key(key.virtualKey, false);
        // A held flag is false after its key-up, while a pressed flag is still true, since only
        // Clear drops it.
        EXPECT_EQ(keyboard.*key.flag, !key.held);
        keyboard.Clear();
        // After the second Clear no flag is left in either case.
        EXPECT_EQ(CountSet(keyboard), 0);
    }
}

TEST(KeyboardState, BothKeysOfADirectionShareOneFlag) {
    const KeyCase pairs[][2] = {
        {{'W', &KeyboardState::up, true}, {VK_UP, &KeyboardState::up, true}},
        {{VK_DOWN, &KeyboardState::down, true}, {'S', &KeyboardState::down, true}},
        {{'A', &KeyboardState::left, true}, {VK_LEFT, &KeyboardState::left, true}},
        {{VK_RIGHT, &KeyboardState::right, true}, {'D', &KeyboardState::right, true}},
    };
    for (const auto& pair : pairs) {
        KeyboardState keyboard;
        keyboard.Key(pair[0].virtualKey, true);
        keyboard.Key(pair[1].virtualKey, false);
        // Releasing either key of a pair clears the shared flag even when the other key was the
        // one pressed, so the flag keeps no count of keys down.
        EXPECT_FALSE(keyboard.*pair[0].flag) << "hold " << pair[0].virtualKey << ", release " << pair[1].virtualKey;
    }
}

TEST(KeyboardState, OtherKeysChangeNothing) {
    KeyboardState keyboard;
    keyboard.Key('W', true);
    keyboard.Key(VK_TAB, true);
    // Letters, digits, modifiers and function keys outside the table.
    for (UINT other : {UINT('Q'), UINT('1'), UINT(VK_SHIFT), UINT(VK_MENU), UINT(VK_F4), UINT(VK_BACK)}) {
        EXPECT_TRUE(keyboard.Key(other, true));
        EXPECT_TRUE(keyboard.Key(other, false));
    }
    EXPECT_TRUE(keyboard.up);
    EXPECT_TRUE(keyboard.tab);
    // Only W and Tab remain set.
    EXPECT_EQ(CountSet(keyboard), 2);
}

TEST(MouseState, FirstMoveGivesNoMotionAndLaterMovesTheirDelta) {
    MouseState mouse;
    // The first move has no previous position, so the delta is zero and only the position is
    // stored. The next move gives (310 − 300, 195 − 200) = (10, −5).
    EXPECT_TRUE(mouse.Move(NumXY<int>(300, 200)));
    EXPECT_EQ(mouse.move, NumXY<int>(0, 0));
    EXPECT_EQ(mouse.position, NumXY<int>(300, 200));

    mouse.Move(NumXY<int>(310, 195));
    EXPECT_EQ(mouse.move, NumXY<int>(10, -5));
}

TEST(MouseState, LastMoveOfAFrameWins) {
    MouseState mouse;
    mouse.Move(NumXY<int>(100, 100));
    mouse.Move(NumXY<int>(130, 90));
    mouse.Move(NumXY<int>(128, 95));
    // The delta comes from the previous move only: 128 − 130 and 95 − 90. It is not the frame's
    // total from (100, 100).
    EXPECT_EQ(mouse.move, NumXY<int>(-2, 5));
    EXPECT_EQ(mouse.position, NumXY<int>(128, 95));
}

TEST(MouseState, ClearDropsFrameValuesButKeepsHeldPositionAndMoveMemory) {
    MouseState mouse;
    mouse.Move(NumXY<int>(50, 60));
    mouse.Move(NumXY<int>(55, 70));
    mouse.wheel = -240;
    // Button 1 is pressed and released in one frame, so both marks are set while held ends false.
    mouse.Button(0, true);
    mouse.Button(1, true);
    mouse.Button(1, false);
    EXPECT_TRUE(mouse.pressed[0]);
    EXPECT_TRUE(mouse.held[0]);
    EXPECT_TRUE(mouse.pressed[1]);
    EXPECT_TRUE(mouse.released[1]);
    EXPECT_FALSE(mouse.held[1]);

    EXPECT_TRUE(mouse.Clear());
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.move, NumXY<int>(0, 0));
    EXPECT_FALSE(mouse.pressed[0] || mouse.pressed[1] || mouse.released[0] || mouse.released[1]);
    EXPECT_TRUE(mouse.held[0]);
    EXPECT_FALSE(mouse.held[1]);
    EXPECT_EQ(mouse.position, NumXY<int>(55, 70));

    // The previous position survives the frame: the next move is measured from it.
    mouse.Move(NumXY<int>(45, 70));
    // 45 − 55 = −10, measured from the (55, 70) that Clear kept.
    EXPECT_EQ(mouse.move, NumXY<int>(-10, 0));
}

TEST(MouseState, ReleaseMarksReleasedAndEndsHeld) {
    MouseState mouse;
    // A release with no earlier press still sets released, and it touches only button 0.
    mouse.Button(0, false);
    EXPECT_TRUE(mouse.released[0]);
    EXPECT_FALSE(mouse.pressed[0]);
    EXPECT_FALSE(mouse.held[0]);
    EXPECT_FALSE(mouse.released[1]);
}

TEST(Application, WindowIsCentredByItsClientSizeAndNeverPlacedOffScreen) {
    struct Case {
        NumXY<UINT> screen, window, corner;
    } cases[] = {
        {{1024, 768}, {800, 600}, {112, 84}},
        {{1920, 1080}, {800, 600}, {560, 240}},
        {{800, 600}, {800, 600}, {0, 0}},
        {{1025, 601}, {800, 600}, {112, 0}},
        // A screen smaller than the window: the window starts at the screen's corner.
        {{640, 480}, {800, 600}, {0, 0}},
        {{700, 900}, {800, 600}, {0, 150}},
    };
    // Each axis is (screen − window) / 2 in whole pixels, or 0 when the screen is smaller. For
    // example, (1024 − 800) / 2 = 112 and (1025 − 800) / 2 = 112.5 → 112, while 700 < 800 gives 0
    // and (900 − 600) / 2 = 150.
    for (const Case& c : cases)
        EXPECT_EQ(Application::CenteredCorner(c.screen, c.window), c.corner)
            << c.screen << " / " << c.window;
}

} // namespace
