// The four clips every creature kind plays (0 idle, 1 walk, 2 dying, 3 attack), for the
// four-legged kinds. The attack's strike comes at the middle of the clip, when the game
// lets it hurt the hero.
#pragma once
#include "tools/bake/ClipKit.h"

enum class QuadAttack {
    Bite,  // lunge and snap the jaws
    Toss,  // head down, then tusks up
    Swipe, // rear up and strike down with a front paw
};

struct QuadrupedMotion {
    float walkSeconds; // one stride of the trot
    float stride;      // degrees each leg swings to either side
    QuadAttack attack;
};

std::vector<ClipDesc> QuadrupedClips(const QuadrupedMotion& motion);
