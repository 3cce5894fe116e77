/*
 * Builds a quadruped's four clips from key poses. Each pose starts from the rest pose and turns
 * chosen bones by angles in degrees. Each ClipDesc holds a duration, whether it loops, and keys at
 * fractions of the clip. Idle and Walk loop. Dying and the three attacks play once from the
 * neutral idle pose, and the attacks return to it at the end.
 */
#include "tools/bake/QuadrupedClips.h"

#include "tools/bake/QuadrupedRig.h"

#include <cmath>

using namespace QuadBone;

namespace {
const float kTau = 6.2831853f;

Pose Rest() { return Pose(Count); }

// Breathing (`b` from -1 to 1), the head turned by `look` and the tail swayed by `sway`.
Pose IdlePose(float b, float look, float sway) {
    Pose p = Rest();
    p.Turn(Chest, {1.2f * b, 0, 0}).Turn(Neck, {-1.5f * b, 6 * look, 0}).Turn(Head, {0, 10 * look, 3 * look});
    return p.Turn(Tail, {0, 14 * sway, 0}).Turn(TailTip, {0, 10 * sway, 0});
}

// One leg of the trot at angle `a` of the stride; the lower leg folds while it swings
// forward and the paw stays level with the ground.
void TrotLeg(Pose& p, int upper, float a, float stride) {
    // Trace with stride 20. At a = 0 the leg is upright: swing is 1, the lower leg bends -60 and
    // the paw turns +36. At a = π/2 the top is 20, the fold is 0 and the paw turns -12, cancelling
    // 0.6 of the tilt. upper + 1 and upper + 2 are the lower leg and paw because QuadBone lists
    // each leg in that order.
    const float swing = std::cos(a);
    const float fold = swing > 0 ? std::pow(swing, 1.5f) : 0.0f;
    const float top = stride * std::sin(a), bend = -60 * fold;
    p.Turn(upper, {top, 0, 0}).Turn(upper + 1, {bend, 0, 0}).Turn(upper + 2, {-0.6f * (top + bend), 0, 0});
}

Pose WalkPose(float phase, float stride) {
    const float a = kTau * phase;
    Pose p = Rest();
    // Diagonal legs move together, with the other diagonal half a cycle later, which makes a trot.
    // Hips and chest roll in opposite directions, the neck bobs twice per stride and the tail tip
    // lags the tail by 0.8 radians.
    TrotLeg(p, FrontLeftUpper, a, stride);
    TrotLeg(p, BackRightUpper, a, stride);
    TrotLeg(p, FrontRightUpper, a + kTau / 2, stride);
    TrotLeg(p, BackLeftUpper, a + kTau / 2, stride);
    p.Turn(Hips, {0, 0, 2 * std::sin(a)}).Turn(Chest, {0, 0, -2 * std::sin(a)});
    p.Turn(Neck, {3 * std::cos(2 * a), 0, 0}).Turn(Tail, {0, 12 * std::sin(a), 0}).Turn(TailTip, {0, 10 * std::sin(a - 0.8f), 0});
    return p;
}

// Four keys with none at 1. The breathing alternates -1, 1, -1, 1. The head look (0, 1, 0, -1)
// peaks a quarter cycle before the tail sway (-1, 0, 1, 0).
ClipDesc Idle() {
    return {2.4f, true, {{0, IdlePose(-1, 0, -1)}, {0.25f, IdlePose(1, 1, 0)}, {0.5f, IdlePose(-1, 0, 1)},
                         {0.75f, IdlePose(1, -1, 0)}}};
}

ClipDesc Walk(const QuadrupedMotion& m) {
    std::vector<ClipKey> keys;
    // Eight keys at phases 0 to 7/8. Every term is periodic in a, so phase 1 would only repeat
    // phase 0.
    for (int k = 0; k < 8; ++k) keys.push_back({float(k) / 8, WalkPose(float(k) / 8, m.stride)});
    return {m.walkSeconds, true, keys};
}

// Staggers, folds at the legs and rolls onto its side, where it lies still.
ClipDesc Dying() {
    Pose hit = IdlePose(0, 0, 0);
    hit.Turn(Neck, {18, 0, 0}).Turn(Head, {10, 0, 0}).Turn(Jaw, {-20, 0, 0}).Turn(Chest, {4, 0, 0});

    Pose buckle = Rest();
    buckle.Turn(Chest, {-10, 0, 0}).Turn(Neck, {-25, 0, 0}).Turn(Head, {-10, 0, 0}).Turn(Jaw, {-10, 0, 0});
    // Legs 0 to 3 give FrontLeftUpper, FrontRightUpper, BackLeftUpper and BackRightUpper, so leg <
    // 2 means front and an even leg means left.
    for (int leg = 0; leg < 4; ++leg) {
        const int upper = FrontLeftUpper + 3 * leg;
        buckle.Turn(upper, {leg < 2 ? 25.0f : -15.0f, 0, 0}).Turn(upper + 1, {-45, 0, 0}).Turn(upper + 2, {20, 0, 0});
    }
    buckle.Turn(Hips, {0, 0, 20});

    Pose lying = Rest();
    lying.Turn(Hips, {0, 0, 88}).Turn(Neck, {-12, 0, -10}).Turn(Head, {-8, 0, 0}).Turn(Jaw, {-18, 0, 0});
    lying.Turn(Tail, {20, 0, 0});
    for (int leg = 0; leg < 4; ++leg) {
        const int upper = FrontLeftUpper + 3 * leg;
        const bool front = leg < 2, left = leg % 2 == 0;
        lying.Turn(upper, {front ? 18.0f : -18.0f, 0, left ? 10.0f : -6.0f}).Turn(upper + 1, {-15, 0, 0});
    }
    // The equal keys at 0.85 and 1 hold the lying pose for the end of this non-looping clip.
    return {1.3f, false, {{0, IdlePose(0, 0, 0)}, {0.18f, hit}, {0.5f, buckle}, {0.85f, lying}, {1, lying}}};
}

ClipDesc Bite() {
    Pose gather = IdlePose(0, 0, 0);
    gather.shift = {0, 0, 0.06f};
    gather.Turn(Chest, {-6, 0, 0}).Turn(Neck, {14, 0, 0}).Turn(Head, {8, 0, 0}).Turn(Jaw, {-10, 0, 0});
    gather.Turn(FrontLeftUpper, {-8, 0, 0}).Turn(FrontRightUpper, {-8, 0, 0});
    gather.Turn(BackLeftUpper, {10, 0, 0}).Turn(BackRightUpper, {10, 0, 0});

    Pose lunge = IdlePose(0, 0, 0);
    lunge.shift = {0, 0, -0.12f};
    lunge.Turn(Chest, {3, 0, 0}).Turn(Neck, {-12, 0, 0}).Turn(Head, {6, 0, 0}).Turn(Jaw, {-40, 0, 0});
    lunge.Turn(FrontLeftUpper, {22, 0, 0}).Turn(FrontRightUpper, {16, 0, 0});
    lunge.Turn(BackLeftUpper, {-18, 0, 0}).Turn(BackRightUpper, {-18, 0, 0});

    Pose snap = lunge;
    // The jaw's turn is assigned rather than turned, which zeroes the -40 the lunge opened. The
    // snap therefore shuts the jaw 0.12 of the clip after the strike key at 0.5.
    snap.turns[Jaw] = {0, 0, 0};
    snap.Turn(Head, {0, 10, 0});
    return {0.8f, false, {{0, IdlePose(0, 0, 0)}, {0.3f, gather}, {0.5f, lunge}, {0.62f, snap}, {1, IdlePose(0, 0, 0)}}};
}

ClipDesc Toss() {
    Pose low = IdlePose(0, 0, 0);
    low.shift = {0, 0, 0.05f};
    low.Turn(Chest, {-6, 0, 0}).Turn(Neck, {-28, 0, 0}).Turn(Head, {-16, 0, 0});
    low.Turn(FrontLeftUpper, {-10, 0, 0}).Turn(FrontRightUpper, {-10, 0, 0});

    Pose toss = IdlePose(0, 0, 0);
    toss.shift = {0, 0, -0.12f};
    toss.Turn(Chest, {4, 0, 0}).Turn(Neck, {26, 0, 0}).Turn(Head, {22, 8, 0}).Turn(Jaw, {-18, 0, 0});
    toss.Turn(FrontLeftUpper, {18, 0, 0}).Turn(FrontRightUpper, {14, 0, 0});
    toss.Turn(BackLeftUpper, {-14, 0, 0}).Turn(BackRightUpper, {-14, 0, 0});
    return {0.8f, false, {{0, IdlePose(0, 0, 0)}, {0.3f, low}, {0.5f, toss}, {0.65f, toss}, {1, IdlePose(0, 0, 0)}}};
}

ClipDesc Swipe() {
    Pose rear = IdlePose(0, 0, 0);
    rear.Turn(Chest, {24, 0, 0}).Turn(Neck, {-6, 0, 0}).Turn(Head, {8, 0, 0}).Turn(Jaw, {-28, 0, 0});
    rear.Turn(FrontRightUpper, {80, 0, -15}).Turn(FrontRightLower, {-70, 0, 0});
    rear.Turn(FrontLeftUpper, {-10, 0, 0}).Turn(FrontLeftLower, {-30, 0, 0});
    rear.Turn(BackLeftUpper, {12, 0, 0}).Turn(BackRightUpper, {12, 0, 0});

    Pose strike = IdlePose(0, 0, 0);
    strike.shift = {0, 0, -0.1f};
    strike.Turn(Chest, {6, 0, 0}).Turn(Neck, {-12, 0, 0}).Turn(Head, {-4, 0, 0}).Turn(Jaw, {-35, 0, 0});
    strike.Turn(FrontRightUpper, {30, 0, 10}).Turn(FrontRightLower, {-10, 0, 0}).Turn(FrontRightPaw, {-20, 0, 0});
    strike.Turn(FrontLeftUpper, {5, 0, 0});
    return {0.9f, false, {{0, IdlePose(0, 0, 0)}, {0.3f, rear}, {0.5f, strike}, {0.65f, strike}, {1, IdlePose(0, 0, 0)}}};
}

ClipDesc Attack(QuadAttack attack) {
    switch (attack) {
    case QuadAttack::Bite: return Bite();
    case QuadAttack::Toss: return Toss();
    case QuadAttack::Swipe: return Swipe();
    }
    // Reached only by a value outside the enum, since the switch names every QuadAttack.
    return Bite();
}
} // namespace

std::vector<ClipDesc> QuadrupedClips(const QuadrupedMotion& motion) {
    // This order fixes the clip indices 0 idle, 1 walk, 2 dying and 3 attack.
    return {Idle(), Walk(motion), Dying(), Attack(motion.attack)};
}
