/*
 * The devil's four clips, all built from additive bone turns on poses of DevilBone::Count bones. A
 * hunched base pose is shared by idle, dying and attack, while walking is generated from a phase
 * angle. The clips are returned in the order Idle, Walk, Dying, Attack.
 */
#include "tools/bake/DevilClips.h"

#include "tools/bake/DevilRig.h"

#include <cmath>

using namespace BipedBone;
using DevilBone::TailEnd;
using DevilBone::TailMiddle;
using DevilBone::TailRoot;

namespace {
const float kTau = 6.2831853f;

// Crouched and hunched, claws hanging forward; `b` breathes, `sway` swings the tail.
Pose Hunched(float b, float sway) {
    Pose p(DevilBone::Count);
    // The two legs mirror each other by flipping the sign of the z turns.
    p.Turn(LeftThigh, {18, 0, 6}).Turn(LeftShin, {-30, 0, 0}).Turn(LeftFoot, {12, 0, -6});
    p.Turn(RightThigh, {18, 0, -6}).Turn(RightShin, {-30, 0, 0}).Turn(RightFoot, {12, 0, 6});
    p.Turn(Spine, {-12 - b, 0, 0}).Turn(Chest, {-8 + 2 * b, 0, 0}).Turn(Head, {18 - b, 0, 0});
    p.Turn(LeftClavicle, {0, 0, 2 * b}).Turn(RightClavicle, {0, 0, -2 * b});
    p.Turn(LeftUpperArm, {14, 0, 14}).Turn(LeftForearm, {28 + 4 * b, 0, 0});
    p.Turn(RightUpperArm, {14, 0, -14}).Turn(RightForearm, {28 + 4 * b, 0, 0});
    p.Turn(TailRoot, {-25, 20 * sway, 0}).Turn(TailMiddle, {-15, 18 * sway, 0}).Turn(TailEnd, {-20, 14 * sway, 0});
    return p;
}

ClipDesc Idle() {
    // b alternates between -1 and 1 while sway runs -1, 0, 1, 0. The breath therefore cycles twice
    // for each tail swing over the 2-second loop.
    return {2.0f, true, {{0, Hunched(-1, -1)}, {0.25f, Hunched(1, 0)}, {0.5f, Hunched(-1, 1)}, {0.75f, Hunched(1, 0)}}};
}

void WalkLeg(Pose& p, int thigh, float a) {
    const float swing = std::cos(a);
    // The knee folds only while cos(a) is above zero, which is half the cycle; the power of 1.5
    // sharpens the fold.
    const float fold = swing > 0 ? std::pow(swing, 1.5f) : 0.0f;
    // At a = 0 the thigh turns 10, the knee -73 and the foot 25.2 degrees.
    const float top = 10 + 30 * std::sin(a), knee = -(18 + 55 * fold);
    // The foot counters 40 percent of the thigh and knee turns, so it stays nearer level.
    p.Turn(thigh, {top, 0, 0}).Turn(thigh + 1, {knee, 0, 0}).Turn(thigh + 2, {-0.4f * (top + knee), 0, 0});
}

Pose WalkPose(float phase) {
    const float a = kTau * phase;
    Pose p(DevilBone::Count);
    WalkLeg(p, LeftThigh, a);
    // The right leg runs half a cycle behind the left.
    WalkLeg(p, RightThigh, a + kTau / 2);
    p.Turn(Pelvis, {0, -6 * std::sin(a), 0}).Turn(Spine, {-16, 5 * std::sin(a), 0}).Turn(Chest, {-8, 0, 0});
    p.Turn(Head, {22, 0, 0});
    p.Turn(LeftUpperArm, {10 - 28 * std::sin(a), 0, 14}).Turn(LeftForearm, {35, 0, 0});
    p.Turn(RightUpperArm, {10 + 28 * std::sin(a), 0, -14}).Turn(RightForearm, {35, 0, 0});
    // Each tail segment lags the one before by 0.8 radians, so the swing travels down the tail as
    // a wave.
    p.Turn(TailRoot, {-25, 18 * std::sin(a), 0}).Turn(TailMiddle, {-15, 16 * std::sin(a - 0.8f), 0});
    p.Turn(TailEnd, {-20, 14 * std::sin(a - 1.6f), 0});
    return p;
}

ClipDesc Walk() {
    std::vector<ClipKey> keys;
    // There are eight evenly spaced keys in [0, 1), and the loop joins the last back to the first.
    for (int k = 0; k < 8; ++k) keys.push_back({float(k) / 8, WalkPose(float(k) / 8)});
    return {0.9f, true, keys};
}

// Reels back, drops to its knees and falls on its face.
ClipDesc Dying() {
    Pose reel = Hunched(0, 0);
    reel.Turn(Spine, {20, 0, 0}).Turn(Chest, {10, 0, 0}).Turn(Head, {-25, 0, 0});
    reel.Turn(LeftUpperArm, {40, 0, 30}).Turn(RightUpperArm, {40, 0, -30});

    Pose kneel(DevilBone::Count);
    kneel.Turn(LeftThigh, {80, 0, 8}).Turn(LeftShin, {-120, 0, 0}).Turn(RightThigh, {75, 0, -8}).Turn(RightShin, {-115, 0, 0});
    kneel.Turn(LeftFoot, {-30, 0, 0}).Turn(RightFoot, {-30, 0, 0});
    kneel.Turn(Spine, {-15, 0, 0}).Turn(Head, {-10, 0, 0});
    kneel.Turn(LeftUpperArm, {10, 0, 10}).Turn(RightUpperArm, {10, 0, -10});
    kneel.Turn(TailRoot, {10, 0, 0});

    Pose lying(DevilBone::Count);
    lying.Turn(Pelvis, {-84, 0, 0}).Turn(LeftThigh, {4, 0, 8}).Turn(RightThigh, {2, 0, -6});
    lying.Turn(LeftShin, {-8, 0, 0}).Turn(RightShin, {-4, 0, 0}).Turn(LeftFoot, {-40, 0, 0}).Turn(RightFoot, {-40, 0, 0});
    lying.Turn(Spine, {-2, 0, 0}).Turn(Head, {0, 70, 0});
    lying.Turn(LeftUpperArm, {4, 0, 25}).Turn(LeftForearm, {10, 0, 0});
    lying.Turn(RightUpperArm, {4, 0, -25}).Turn(RightForearm, {5, 0, 0});
    // The pelvis lies pitched forward, so the tail must swing down by as much to rest
    // on the ground behind.
    lying.Turn(TailRoot, {88, 25, 0}).Turn(TailMiddle, {5, 15, 0}).Turn(TailEnd, {5, 10, 0});
    // The lying pose is keyed at both 0.85 and 1, so the body stays down through the end of the
    // clip.
    return {1.3f, false, {{0, Hunched(0, 0)}, {0.18f, reel}, {0.5f, kneel}, {0.85f, lying}, {1, lying}}};
}

// A raking swipe of the right claws from high on the right down across the front.
ClipDesc Attack() {
    // The wind-up and the strike take opposite tail sways, so the tail whips across with the blow.
    Pose windUp = Hunched(0, 1);
    windUp.Turn(Spine, {4, 20, 0}).Turn(Chest, {4, 15, 0}).Turn(Head, {-6, -25, 0});
    windUp.Turn(RightClavicle, {0, 0, -10}).Turn(RightUpperArm, {130, 20, -25}).Turn(RightForearm, {30, 0, 0});
    windUp.Turn(LeftUpperArm, {30, 0, 10});

    Pose strike = Hunched(0, -1);
    strike.Turn(LeftThigh, {16, 0, 0}).Turn(RightThigh, {-12, 0, 0});
    strike.Turn(Spine, {-12, -20, 0}).Turn(Chest, {-6, -15, 0}).Turn(Head, {8, 25, 0});
    strike.Turn(RightUpperArm, {66, -25, 0}).Turn(RightForearm, {-10, 0, 0}).Turn(RightHand, {-20, 0, 0});
    strike.Turn(LeftUpperArm, {-20, 0, 10});

    // follow starts as a copy of strike, so its turns add onto strike's turns.
    Pose follow = strike;
    follow.Turn(RightUpperArm, {-20, -20, 10}).Turn(Spine, {0, -8, 0});
    // The attack starts and ends on Hunched(0, 0), the same pose as the start of the dying clip.
    return {0.8f, false, {{0, Hunched(0, 0)}, {0.3f, windUp}, {0.5f, strike}, {0.66f, follow}, {1, Hunched(0, 0)}}};
}
} // namespace

std::vector<ClipDesc> DevilClips() { return {Idle(), Walk(), Dying(), Attack()}; }
