/*
 * Builds the hero's animation clips from poses made by stacking joint turns on a rest pose. Small
 * helpers set the stance, arms and breathing; each returns the pose so calls can chain. Pose
 * builders combine these helpers, and each clip lists key poses at times from 0 to 1 together with
 * a duration and a looping flag. HeroClips gathers the clips in the fixed order of the model file.
 */
#include "tools/bake/HeroClips.h"

#include "tools/bake/HeroRig.h"

#include <cmath>

using namespace HeroBone;

namespace {
// A full turn in radians; it turns a stride phase of 0..1 into an angle.
const float kTau = 6.2831853f;

Pose Rest() { return Pose(Count); }

// Chest rising and falling: `b` from -1 (out) to 1 (in).
Pose& Breathe(Pose& p, float b) {
    // The spine and head each turn against the chest by half its amount. At b = 1 the x turns are
    // -0.8, 1.6 and -0.8, which add to zero.
    p.Turn(Spine, {-0.8f * b, 0, 0}).Turn(Chest, {1.6f * b, 0, 0}).Turn(Head, {-0.8f * b, 0, 0});
    return p.Turn(LeftClavicle, {0, 0, 1.5f * b}).Turn(RightClavicle, {0, 0, -1.5f * b});
}

// Feet apart by `spread` degrees a leg, knees bent by `bend`, soles kept flat.
Pose& Stance(Pose& p, float spread, float bend) {
    // Thigh, shin and foot take bend, -2 × bend and bend about x; for the ready stance that is 8,
    // -16 and 8, which add to zero. The foot's z turn likewise cancels the thigh's spread.
    p.Turn(LeftThigh, {bend, 0, spread}).Turn(LeftShin, {-2 * bend, 0, 0}).Turn(LeftFoot, {bend, 0, -spread});
    return p.Turn(RightThigh, {bend, 0, -spread}).Turn(RightShin, {-2 * bend, 0, 0}).Turn(RightFoot, {bend, 0, spread});
}

Pose& RelaxedArms(Pose& p) {
    p.Turn(LeftUpperArm, {3, 0, 5}).Turn(LeftForearm, {12, 0, 0});
    return p.Turn(RightUpperArm, {3, 0, -5}).Turn(RightForearm, {12, 0, 0});
}

// The weapon held up before the chest, the left fist raised to guard.
Pose& WeaponReady(Pose& p) {
    p.Turn(RightUpperArm, {22, 0, -14}).Turn(RightForearm, {60, 0, 0}).Turn(RightHand, {-5, 0, 0});
    return p.Turn(LeftUpperArm, {12, 0, 10}).Turn(LeftForearm, {50, 0, 0});
}

Pose StandPose(float b) {
    Pose p = Rest();
    // A narrow, nearly straight stance: 4 degrees of spread and 2 of bend. b from -1 to 1 drives
    // the breath.
    Stance(p, 4, 2);
    RelaxedArms(p);
    return Breathe(p, b);
}

Pose ReadyPose(float b) {
    Pose p = Rest();
    Stance(p, 7, 8);
    p.Turn(Spine, {-3, -6, 0}).Turn(Head, {0, 6, 0});
    WeaponReady(p);
    // The weapon forearm rises and falls by up to 3 degrees with the breath.
    p.Turn(RightForearm, {3 * b, 0, 0});
    return Breathe(p, b);
}

// One leg of the run at angle `a` of the stride: the thigh is furthest forward at a
// quarter turn; the knee folds most while the leg swings through.
void RunLeg(Pose& p, int thigh, float a) {
    const float swing = std::cos(a); // above 0 while the leg swings forward
    // The knee folds only during the forward swing, and the power sharpens the fold near its peak.
    // Example: a = 0 gives thigh 10, knee -104 and foot 32.9; a quarter turn gives thigh 50, knee
    // -14 and foot -2.6.
    const float fold = swing > 0 ? std::pow(swing, 1.5f) : 0.0f;
    const float thighAngle = 10 + 40 * std::sin(a);
    const float knee = -(14 + 90 * fold);
    // thigh + 1 and thigh + 2 are taken as the shin and foot, so this relies on the bone numbering
    // keeping that order on both sides.
    p.Turn(thigh, {thighAngle, 0, 0}).Turn(thigh + 1, {knee, 0, 0});
    // The foot counters 35% of the summed thigh and knee turn and adds a push-off of up to 10
    // degrees.
    p.Turn(thigh + 2, {-0.35f * (thighAngle + knee) + 10 * std::sin(a), 0, 0});
}

Pose RunPose(float phase, bool armed) {
    const float a = kTau * phase;
    Pose p = Rest();
    RunLeg(p, LeftThigh, a);
    // The right leg runs half a stride behind the left.
    RunLeg(p, RightThigh, a + kTau / 2);
    // The pelvis twists against the spine and chest with the stride: -8 × sin(a) against +6 ×
    // sin(a).
    p.Turn(Pelvis, {-4, -8 * std::sin(a), 0}).Turn(Spine, {-10, 6 * std::sin(a), 0}).Turn(Chest, {-6, 6 * std::sin(a), 0});
    p.Turn(Head, {16, 0, 0});
    // The arms swing against the legs.
    p.Turn(LeftUpperArm, {-50 * std::sin(a), 0, 8}).Turn(LeftForearm, {70 + 20 * std::sin(a), 0, 0});
    // When armed, the right arm stays near the ready hold with a small bob instead of swinging.
    if (armed) {
        p.Turn(RightUpperArm, {18 + 6 * std::sin(a), 0, -16}).Turn(RightForearm, {55, 0, 0});
    } else {
        p.Turn(RightUpperArm, {50 * std::sin(a), 0, -8}).Turn(RightForearm, {70 - 20 * std::sin(a), 0, 0});
    }
    return p;
}

ClipDesc Loop(float seconds, const std::vector<ClipKey>& keys) { return {seconds, true, keys}; }
ClipDesc Once(float seconds, const std::vector<ClipKey>& keys) { return {seconds, false, keys}; }

// A run cycle sampled at eight points of the stride.
ClipDesc Run(bool armed) {
    std::vector<ClipKey> keys;
    // Eight evenly spaced keys. Key 2, at phase 0.25, puts the left thigh at its furthest forward,
    // 50 degrees.
    for (int k = 0; k < 8; ++k) keys.push_back({float(k) / 8, RunPose(float(k) / 8, armed)});
    return Loop(0.67f, keys);
}

// Breathed out at the start and in at the middle, so the loop returns to breathing out.
ClipDesc BatStand() { return Loop(2.0f, {{0, ReadyPose(-1)}, {0.5f, ReadyPose(1)}}); }

ClipDesc Stand() { return Loop(2.4f, {{0, StandPose(-1)}, {0.5f, StandPose(1)}}); }

// Club swing from the right shoulder across to the left, the blow at the middle.
ClipDesc SwingAcross() {
    Pose windUp = Rest();
    Stance(windUp, 8, 10);
    windUp.Turn(Spine, {-2, 20, 0}).Turn(Chest, {0, 22, 0}).Turn(Head, {0, -30, 0});
    windUp.Turn(RightClavicle, {0, 0, -10}).Turn(RightUpperArm, {60, 45, -70}).Turn(RightForearm, {70, 0, 0});
    windUp.Turn(RightHand, {10, 0, 0});
    windUp.Turn(LeftUpperArm, {40, 0, 12}).Turn(LeftForearm, {50, 0, 0});

    Pose blow = Rest();
    Stance(blow, 8, 14);
    blow.Turn(LeftThigh, {14, 0, 0}).Turn(RightThigh, {-10, 0, 0});
    blow.Turn(Spine, {-8, -18, 0}).Turn(Chest, {-4, -20, 0}).Turn(Head, {6, 36, 0});
    blow.Turn(RightUpperArm, {80, -20, -15}).Turn(RightForearm, {10, 0, 0}).Turn(RightHand, {-60, 0, 0});
    blow.Turn(LeftUpperArm, {-10, 0, 20}).Turn(LeftForearm, {40, 0, 0});

    Pose follow = Rest();
    Stance(follow, 8, 10);
    follow.Turn(Spine, {-6, -30, 0}).Turn(Chest, {-2, -20, 0}).Turn(Head, {4, 45, 0});
    follow.Turn(RightUpperArm, {60, -50, 10}).Turn(RightForearm, {30, 0, 0}).Turn(RightHand, {-50, 0, 0});
    follow.Turn(LeftUpperArm, {-20, 0, 25}).Turn(LeftForearm, {30, 0, 0});

    // Starts and ends in the ready pose so it joins the weapon stand. Keep the blow key at 0.5
    // when retiming.
    return Once(0.7f, {{0, ReadyPose(0)}, {0.3f, windUp}, {0.5f, blow}, {0.68f, follow}, {1, ReadyPose(0)}});
}

// A backhand: from across the body at the left hip out to the right, the blow at the
// middle.
ClipDesc SwingBack() {
    Pose windUp = Rest();
    Stance(windUp, 8, 12);
    windUp.Turn(Spine, {-4, -25, 0}).Turn(Chest, {0, -18, 0}).Turn(Head, {0, 35, 0});
    windUp.Turn(RightUpperArm, {40, -65, 10}).Turn(RightForearm, {70, 0, 0}).Turn(RightHand, {-30, 0, 0});
    windUp.Turn(LeftUpperArm, {-15, 0, 18}).Turn(LeftForearm, {40, 0, 0});

    Pose blow = Rest();
    Stance(blow, 8, 14);
    blow.Turn(RightThigh, {12, 0, 0}).Turn(LeftThigh, {-8, 0, 0});
    blow.Turn(Spine, {-6, 10, 0}).Turn(Chest, {-2, 12, 0}).Turn(Head, {4, -22, 0});
    blow.Turn(RightUpperArm, {80, -5, -10}).Turn(RightForearm, {8, 0, 0}).Turn(RightHand, {-75, 0, 0});
    blow.Turn(LeftUpperArm, {15, 0, 15}).Turn(LeftForearm, {60, 0, 0});

    Pose follow = Rest();
    Stance(follow, 8, 10);
    follow.Turn(Spine, {-4, 22, 0}).Turn(Chest, {0, 18, 0}).Turn(Head, {2, -35, 0});
    follow.Turn(RightUpperArm, {70, 60, -40}).Turn(RightForearm, {15, 0, 0}).Turn(RightHand, {-60, 0, 0});
    follow.Turn(LeftUpperArm, {25, 0, 15}).Turn(LeftForearm, {70, 0, 0});

    // The same key layout as SwingAcross, with the wind-up slightly earlier at 0.28.
    return Once(0.7f, {{0, ReadyPose(0)}, {0.28f, windUp}, {0.5f, blow}, {0.7f, follow}, {1, ReadyPose(0)}});
}

// Raise the tool over the head and bring it down in front, the blow at the middle.
ClipDesc Chop() {
    Pose raised = Rest();
    Stance(raised, 8, 4);
    raised.Turn(Spine, {6, 5, 0}).Turn(Chest, {6, 0, 0}).Turn(Head, {-6, 0, 0});
    raised.Turn(RightClavicle, {0, 0, -12}).Turn(RightUpperArm, {160, 0, -10}).Turn(RightForearm, {70, 0, 0});
    raised.Turn(RightHand, {10, 0, 0});
    raised.Turn(LeftUpperArm, {130, 0, 10}).Turn(LeftForearm, {60, 0, 0});

    Pose blow = Rest();
    Stance(blow, 9, 20);
    blow.Turn(LeftThigh, {10, 0, 0}).Turn(RightThigh, {-6, 0, 0});
    blow.Turn(Spine, {-18, 0, 0}).Turn(Chest, {-14, 0, 0}).Turn(Head, {14, 0, 0});
    blow.Turn(RightUpperArm, {55, 0, -4}).Turn(RightForearm, {10, 0, 0}).Turn(RightHand, {-65, 0, 0});
    blow.Turn(LeftUpperArm, {45, 0, 6}).Turn(LeftForearm, {20, 0, 0});

    // A copy of the blow with the hand and spine eased, holding the tool low before the return.
    Pose settle = blow;
    settle.Turn(RightHand, {15, 0, 0}).Turn(Spine, {6, 0, 0});

    return Once(0.8f, {{0, ReadyPose(0)}, {0.3f, raised}, {0.5f, blow}, {0.65f, settle}, {1, ReadyPose(0)}});
}

// Shifting the weight from foot to foot and rolling the shoulders.
ClipDesc WeightShift() {
    auto pose = [](float side, float b) {
        Pose p = StandPose(b);
        p.Turn(Pelvis, {0, 0, 4 * side}).Turn(Spine, {0, 0, -3 * side}).Turn(Chest, {0, 0, -2 * side});
        p.Turn(LeftThigh, {0, 0, -4 * side}).Turn(RightThigh, {0, 0, -4 * side});
        p.Turn(LeftFoot, {0, 0, 0}).Turn(Head, {0, 8 * side, 2 * side});
        // The whole body slides 0.03 along x, opposite in sign to side.
        p.shift = {-0.03f * side, 0, 0};
        return p;
    };
    // side runs -1, 0, 1, 0, moving the weight to one foot, the centre, the other foot and back. b
    // alternates at each key, so every weight cycle holds two breaths.
    return Loop(3.0f, {{0, pose(-1, -1)}, {0.25f, pose(0, 1)}, {0.5f, pose(1, -1)}, {0.75f, pose(0, 1)}});
}

// Waving with the raised right hand.
ClipDesc Wave() {
    auto pose = [](float side) {
        Pose p = StandPose(0);
        // Assigned rather than turned, so StandPose's relaxed arm turns are replaced instead of
        // combined.
        p.turns[RightUpperArm] = {10, 0, -150};
        p.turns[RightForearm] = {0, 0, 0};
        p.Turn(RightForearm, {0, 0, 25 * side}).Turn(RightHand, {0, 0, 10 * side}).Turn(Head, {0, -10, 0});
        p.Turn(Chest, {0, 0, 3});
        return p;
    };
    return Loop(1.2f, {{0, pose(-1)}, {0.5f, pose(1)}});
}

// Looking over one shoulder, then the other.
ClipDesc LookAround() {
    auto pose = [](float side, float b) {
        Pose p = StandPose(b);
        p.Turn(Spine, {0, 10 * side, 0}).Turn(Chest, {0, 12 * side, 0}).Turn(Head, {-4, 40 * side, 0});
        return p;
    };
    // The head turns to one side, back to the centre, then to the other, with b alternating at
    // every key.
    return Loop(3.2f, {{0, pose(0, -1)}, {0.25f, pose(1, 1)}, {0.5f, pose(0, -1)}, {0.75f, pose(-1, 1)}});
}

// A punch with the right fist straight ahead, the blow at the middle.
ClipDesc Punch() {
    Pose draw = Rest();
    Stance(draw, 7, 10);
    draw.Turn(Spine, {-2, 18, 0}).Turn(Chest, {0, 12, 0}).Turn(Head, {0, -25, 0});
    draw.Turn(RightUpperArm, {-20, 0, -18}).Turn(RightForearm, {120, 0, 0});
    draw.Turn(LeftUpperArm, {40, 0, 10}).Turn(LeftForearm, {90, 0, 0});

    Pose blow = Rest();
    Stance(blow, 7, 14);
    blow.Turn(LeftThigh, {22, 0, 0}).Turn(LeftShin, {-10, 0, 0}).Turn(RightThigh, {-12, 0, 0});
    blow.Turn(Spine, {-8, -20, 0}).Turn(Chest, {-4, -14, 0}).Turn(Head, {8, 32, 0});
    blow.Turn(RightClavicle, {0, 10, 0}).Turn(RightUpperArm, {88, -12, 0}).Turn(RightForearm, {5, 0, 0});
    blow.Turn(LeftUpperArm, {-10, 0, 15}).Turn(LeftForearm, {100, 0, 0});

    // The blow key appears twice, holding the fist out from 0.5 to 0.66. Being unarmed, the punch
    // starts and ends in the plain stand rather than the ready pose.
    return Once(0.6f, {{0, StandPose(0)}, {0.3f, draw}, {0.5f, blow}, {0.66f, blow}, {1, StandPose(0)}});
}

// The knees give, the body falls backwards and lies still.
ClipDesc Die() {
    Pose hit = StandPose(0);
    hit.Turn(Spine, {8, 0, 0}).Turn(Chest, {10, 0, 0}).Turn(Head, {15, 0, 0});
    hit.Turn(LeftUpperArm, {-20, 0, 25}).Turn(RightUpperArm, {-20, 0, -25});

    Pose sag = Rest();
    sag.Turn(Pelvis, {20, 0, 0});
    sag.Turn(LeftThigh, {40, 0, 8}).Turn(LeftShin, {-90, 0, 0}).Turn(RightThigh, {30, 0, -8}).Turn(RightShin, {-75, 0, 0});
    sag.Turn(Spine, {10, 0, 0}).Turn(Chest, {10, 0, 0}).Turn(Head, {20, 0, 0});
    sag.Turn(LeftUpperArm, {-40, 0, 35}).Turn(RightUpperArm, {-40, 0, -35}).Turn(LeftForearm, {20, 0, 0});

    Pose lying = Rest();
    lying.Turn(Pelvis, {86, 0, 0});
    lying.Turn(LeftThigh, {10, 0, 10}).Turn(LeftShin, {-16, 0, 0}).Turn(RightThigh, {4, 0, -12});
    lying.Turn(RightShin, {-6, 0, 0}).Turn(LeftFoot, {-25, 0, 0}).Turn(RightFoot, {-35, 0, 0});
    lying.Turn(Spine, {2, 0, 0}).Turn(Chest, {2, 0, 0}).Turn(Head, {-6, 30, 0});
    lying.Turn(LeftUpperArm, {-10, 0, 70}).Turn(LeftForearm, {30, 0, 0});
    lying.Turn(RightUpperArm, {-15, 0, -60}).Turn(RightForearm, {15, 0, 0});

    // The last two keys are both the lying pose, so the body stays still for the final fifth of
    // the clip.
    return Once(1.2f, {{0, StandPose(0)}, {0.15f, hit}, {0.45f, sag}, {0.8f, lying}, {1, lying}});
}

// Bending down to the ground and rising again; the hand is at the ground before the
// pick-up completes.
ClipDesc PickUp() {
    Pose down = Rest();
    down.Turn(Pelvis, {-58, 0, 0});
    down.Turn(LeftThigh, {100, 0, 6}).Turn(LeftShin, {-85, 0, 0}).Turn(LeftFoot, {43, 0, -6});
    down.Turn(RightThigh, {85, 0, -6}).Turn(RightShin, {-70, 0, 0}).Turn(RightFoot, {43, 0, 6});
    down.Turn(Spine, {-18, 0, 0}).Turn(Chest, {-12, 0, 0}).Turn(Head, {45, 0, 0});
    down.Turn(RightClavicle, {0, 0, -8}).Turn(RightUpperArm, {92, 0, -5}).Turn(RightForearm, {8, 0, 0});
    down.Turn(LeftUpperArm, {45, 0, 10}).Turn(LeftForearm, {30, 0, 0});

    Pose lift = down;
    lift.Turn(RightForearm, {60, 0, 0}).Turn(Spine, {10, 0, 0});

    // The bent pose is held from 0.4 to 0.55 with the hand at the ground; lift then curls the
    // forearm before standing.
    return Once(1.0f, {{0, StandPose(0)}, {0.4f, down}, {0.55f, down}, {0.75f, lift}, {1, StandPose(0)}});
}
} // namespace

// A clip's place in this list is its index in the model file, so add or reorder clips only
// together with the model.
std::vector<ClipDesc> HeroClips() {
    return {BatStand(), SwingAcross(), SwingBack(), Chop(),   WeightShift(), Run(true), Stand(),
            Punch(),    Wave(),        LookAround(), Die(),   Run(false),    PickUp()};
}
