// How the walking keys and the camera's yaw become the hero's step on the ground, and which
// ground blocks him.
#pragma once
#include "app/InputState.h"

struct WalkStep {
    float dx;     // world x
    float dz;     // world z
    bool running; // a walking direction is held, whether or not the ground lets him go
};

// Forward (up minus down) walks away from the camera, left (left minus right) to the
// camera's left; both axes at once go 0.71 of the way each. `distance` is the length of a
// straight step.
WalkStep ComputeWalkStep(const KeyboardState& keys, float camAngle, float distance);

// Whether the content cell under (x, z) stops the hero: a solid item, or a point outside
// the shown region field or on one of its empty slots.
bool CellBlocksWalking(float x, float z);
