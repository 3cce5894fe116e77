/*
 * Turns key and mouse messages into the frame's input flags: key-downs set flags, key-ups clear
 * only the movement flags, and Clear drops whatever should last one frame.
 */
#include "app/InputState.h"

#include "platform/win32.h"

KeyboardState::KeyboardState()
    : up(false), down(false), left(false), right(false), tab(false), space(false), enter(false), escape(false),
      control(false), f1(false), f2(false), f3(false) {}

bool KeyboardState::Key(UINT virtualKey, bool isDown) {
    bool* flag = nullptr;
    bool held = false;
    switch (virtualKey) {
    case VK_UP:
    // Each arrow key and its letter share one flag, and a key-up of either clears it: holding W
    // and Up and then releasing W leaves up false.
    case 'W': flag = &up; held = true; break;
    case VK_DOWN:
    case 'S': flag = &down; held = true; break;
    case VK_LEFT:
    case 'A': flag = &left; held = true; break;
    case VK_RIGHT:
    case 'D': flag = &right; held = true; break;
    case VK_TAB: flag = &tab; break;
    case VK_SPACE: flag = &space; break;
    case VK_RETURN: flag = &enter; break;
    case VK_ESCAPE: flag = &escape; break;
    case VK_CONTROL: flag = &control; break;
    case VK_F1: flag = &f1; break;
    case VK_F2: flag = &f2; break;
    case VK_F3: flag = &f3; break;
    default: return true;
    }
    // For the eight pressed flags, a key-up does nothing, so a press and release within one frame
    // still reads as pressed.
    if (isDown) *flag = true;
    else if (held) *flag = false;
    return true;
}

bool KeyboardState::Clear() {
    tab = space = enter = escape = control = f1 = f2 = f3 = false;
    return true;
}

MouseState::MouseState() : wheel(0), pressed{false, false}, released{false, false}, held{false, false},
                           positionKnown(false) {}

bool MouseState::Move(NumXY<int> newPosition) {
    if (!positionKnown) {
        previousPosition = newPosition;
        positionKnown = true;
    }
    // move is overwritten, not summed, so it holds the last step of the frame: positions (10,10),
    // then (12,10), then (15,11) leave move at (3,1).
    move = newPosition - previousPosition;
    position = newPosition;
    previousPosition = newPosition;
    return true;
}

// Callers pass 0 for the left button and 1 for the right.
void MouseState::Button(int button, bool isDown) {
    if (isDown) pressed[button] = true;
    else released[button] = true;
    held[button] = isDown;
}

bool MouseState::Clear() {
    wheel = 0;
    move = NumXY<int>(0, 0);
    pressed[0] = pressed[1] = false;
    released[0] = released[1] = false;
    return true;
}
