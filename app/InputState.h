// The per-frame input records the window procedure fills and the game reads, as
// Mediator::keyboard and Mediator::mouse.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"

// The first four flags are held: set by key-down, cleared by the key-up of either of
// their keys. The other eight are pressed-this-frame flags, cleared only by Clear().
struct KeyboardState {
    bool up;
    bool down;
    bool left;
    bool right;
    bool tab;
    bool space;
    bool enter;
    bool escape;
    bool control;
    bool f1;
    bool f2;
    bool f3;

    KeyboardState();
    // Records a key-down or key-up of a virtual key; other keys are ignored.
    bool Key(UINT virtualKey, bool isDown);
    // Clears the eight pressed flags; the held flags stay.
    bool Clear();
};

// Index 0 of each pair is the left button, index 1 the right one.
struct MouseState {
    int16_t wheel;
    NumXY<int> move;
    bool pressed[2];
    bool released[2];
    bool held[2];
    NumXY<int> position;

    MouseState();
    // Records a cursor position (client pixels): move becomes the difference to the
    // previous recorded position. The first position ever recorded gives no move.
    bool Move(NumXY<int> newPosition);
    void Button(int button, bool isDown);
    // Clears wheel, move, pressed and released; held and position stay.
    bool Clear();

private:
    NumXY<int> previousPosition;
    bool positionKnown;
};
