#include "tools/bake/QuadrupedRig.h"

using namespace QuadBone;

namespace {
struct LegJoints {
    Vec3 top, bend, paw;
};

// A leg's three joints on the left side (+x); the right mirrors x. Front legs bend at
// the elbow a little behind the shoulder, hind legs at the hock behind the hip.
LegJoints Leg(const QuadrupedShape& s, bool front) {
    if (front) {
        return {{s.legX, s.shoulderY, s.shoulderZ},
                {s.legX, s.shoulderY * 0.48f, s.shoulderZ + 0.02f},
                {s.legX, s.pawR * 0.9f, s.shoulderZ}};
    }
    return {{s.legX, s.hipY, s.hipZ}, {s.legX, s.hipY * 0.42f, s.hipZ + 0.06f}, {s.legX, s.pawR * 0.9f, s.hipZ}};
}

Vec3 Mirrored(Vec3 v, bool left) { return left ? v : Vec3{-v.x, v.y, v.z}; }

Vec3 TailMiddle(const QuadrupedShape& s) {
    return s.tailBase + Normalize({0, -s.tailDrop, 1}) * (0.5f * s.tailLength);
}

Vec3 TailEnd(const QuadrupedShape& s) {
    return s.tailBase + Normalize({0, -1.4f * s.tailDrop, 1}) * s.tailLength;
}

Vec3 SnoutBase(const QuadrupedShape& s) {
    return s.headJoint + s.skull + Vec3{0, -0.1f * s.skullR.y, -0.55f * s.skullR.z};
}

Vec3 JawHinge(const QuadrupedShape& s) { return s.headJoint + s.skull + Vec3{0, -0.45f * s.skullR.y, 0.1f * s.skullR.z}; }
} // namespace

Vec3 SnoutTip(const QuadrupedShape& s) { return SnoutBase(s) + Vec3{0, -0.25f * s.snoutR, -s.snoutLength}; }

Skeleton QuadrupedSkeleton(const QuadrupedShape& s) {
    Skeleton k(Count);
    k[Hips] = {-1, {0, s.hipY, s.hipZ}};
    k[Chest] = {Hips, {0, 0.5f * (s.hipY + s.shoulderY), 0.5f * (s.hipZ + s.shoulderZ)}};
    k[Neck] = {Chest, s.neckBase};
    k[Head] = {Neck, s.headJoint};
    k[Jaw] = {Head, JawHinge(s)};
    for (int leg = 0; leg < 4; ++leg) {
        const bool front = leg < 2, left = leg % 2 == 0;
        const LegJoints j = Leg(s, front);
        const int upper = FrontLeftUpper + 3 * leg;
        k[size_t(upper)] = {front ? Chest : Hips, Mirrored(j.top, left)};
        k[size_t(upper + 1)] = {upper, Mirrored(j.bend, left)};
        k[size_t(upper + 2)] = {upper + 1, Mirrored(j.paw, left)};
    }
    k[Tail] = {Hips, s.tailBase};
    k[TailTip] = {Tail, TailMiddle(s)};
    return k;
}

SkinnedMesh QuadrupedMesh(const QuadrupedShape& s, const Skeleton& k, const Image& texture) {
    using namespace QuadAtlas;
    const UvRect bodyUv = UvOf(texture, body), coatUv = UvOf(texture, coat), legsUv = UvOf(texture, legs);
    const UvRect muzzleUv = UvOf(texture, muzzle), noseUv = UvOf(texture, nose), eyeUv = UvOf(texture, eye);
    const UvRect mouthUv = UvOf(texture, mouth), tailUv = UvOf(texture, tail), earUv = UvOf(texture, ear);
    // Eleven creatures are skinned and rasterised twice a frame, and each triangle costs: the
    // parts take the fewest sides that keep their outline at the size they are seen (small
    // parts such as eyes, nose, paws and the tail take four).
    SkinnedMesh mesh;
    mesh.Add(Loft(s.trunk, 7, bodyUv), Banded(k, {Hips, Chest}, {0, 0, -1}, 0.12f));
    mesh.Add(Loft({{s.neckBase, s.neckR * 1.1f, s.neckR * 1.15f}, {s.headJoint, s.neckR * 0.85f, s.neckR * 0.9f}}, 5,
                  coatUv, kOpenEnds),
             Spanning(Neck, s.neckBase, Chest, s.headJoint, Head));

    // Head: skull, upper snout with the nose, the hinged lower jaw and the mouth between.
    const Vec3 skull = s.headJoint + s.skull;
    mesh.Add(Ellipsoid(skull, s.skullR, 4, 8, coatUv), Head);
    const Vec3 snoutBase = SnoutBase(s), snoutTip = SnoutTip(s);
    mesh.Add(Loft({{snoutBase, s.snoutR, 0.8f * s.snoutR}, {snoutTip, 0.7f * s.snoutR, 0.55f * s.snoutR}}, 5, muzzleUv,
                  kCapLast),
             Head);
    mesh.Add(Ellipsoid(snoutTip + Vec3{0, 0.1f * s.snoutR, -0.05f * s.snoutR},
                       {0.55f * s.snoutR, 0.4f * s.snoutR, 0.3f * s.snoutR}, 3, 4, noseUv),
             Head);
    const Vec3 jawDrop{0, -0.75f * s.snoutR, 0};
    mesh.Add(Segment(JawHinge(s), snoutTip + jawDrop + Vec3{0, 0, 0.1f * s.snoutLength}, 0.85f * s.snoutR,
                     0.45f * s.snoutR, 0.6f * s.snoutR, 0.32f * s.snoutR, 5, muzzleUv),
             Jaw);
    mesh.Add(Ellipsoid((snoutBase + snoutTip) * 0.5f + jawDrop * 0.55f,
                       {0.6f * s.snoutR, 0.35f * s.snoutR, 0.45f * s.snoutLength}, 3, 4, mouthUv),
             Head);
    for (bool left : {true, false}) {
        const Vec3 eye = skull + Mirrored({0.6f * s.skullR.x, 0.22f * s.skullR.y, -0.7f * s.skullR.z}, left);
        mesh.Add(Ellipsoid(eye, Vec3{1, 1, 1} * (0.15f * s.skullR.x), 2, 4, eyeUv), Head);
        const Vec3 earBase = skull + Mirrored({0.55f * s.skullR.x, 0.7f * s.skullR.y, 0.15f * s.skullR.z}, left);
        if (s.pointedEars) {
            const Vec3 tip = earBase + Mirrored({0.25f * s.earSize, s.earSize, 0.1f * s.earSize}, left);
            mesh.Add(Loft({{earBase, 0.5f * s.earSize, 0.18f * s.earSize}, {tip, 0.02f * s.earSize, 0.02f * s.earSize}},
                          4, earUv, kOpenEnds),
                     Head);
        } else {
            mesh.Add(Ellipsoid(earBase + Vec3{0, 0.3f * s.earSize, 0},
                               {0.5f * s.earSize, 0.45f * s.earSize, 0.22f * s.earSize}, 3, 4, earUv),
                     Head);
        }
    }

    // Legs: the upper leg in the coat, the lower leg and paw in the leg colour.
    for (int leg = 0; leg < 4; ++leg) {
        const bool front = leg < 2, left = leg % 2 == 0;
        const int upper = FrontLeftUpper + 3 * leg, lower = upper + 1, paw = upper + 2;
        const LegJoints j = Leg(s, front);
        const Vec3 top = Mirrored(j.top, left), bend = Mirrored(j.bend, left), foot = Mirrored(j.paw, left);
        const float r = front ? s.frontLegR : s.backLegR;
        // Both pieces are closed at the bend, so that no gap opens there when it folds.
        mesh.Add(Loft({{top + Vec3{0, 0.06f, 0}, r, 1.2f * r}, {bend, 0.62f * r, 0.7f * r}}, 5, coatUv, kCapLast),
                 Spanning(upper, top, front ? Chest : Hips, bend, lower));
        mesh.Add(Loft({{bend, 0.6f * r, 0.66f * r}, {foot, 0.45f * r, 0.48f * r}}, 5, legsUv, kCapFirst),
                 Spanning(lower, bend, upper, foot, paw));
        mesh.Add(Ellipsoid({foot.x, 0.7f * s.pawR, foot.z - 0.35f * s.pawR}, {s.pawR, 0.7f * s.pawR, 1.25f * s.pawR}, 2,
                           4, legsUv),
                 paw);
    }

    // The tail, thickest in its middle.
    const Vec3 middle = TailMiddle(s), end = TailEnd(s);
    const UvRect tailBaseUv = {tailUv.u0, tailUv.v0, tailUv.u1, tailUv.V(0.5f)};
    const UvRect tailEndUv = {tailUv.u0, tailUv.V(0.5f), tailUv.u1, tailUv.v1};
    mesh.Add(Loft({{s.tailBase, s.tailR, s.tailR}, {middle, 1.15f * s.tailR, 1.15f * s.tailR}}, 4, tailBaseUv, kOpenEnds),
             Spanning(Tail, s.tailBase, Hips, middle, TailTip));
    mesh.Add(Loft({{middle, 1.15f * s.tailR, 1.15f * s.tailR},
                   {middle + (end - middle) * 0.6f, 0.8f * s.tailR, 0.8f * s.tailR},
                   {end, 0.15f * s.tailR, 0.15f * s.tailR}},
                  4, tailEndUv, kOpenEnds),
             Spanning(TailTip, middle, Tail, end, -1));
    return mesh;
}
