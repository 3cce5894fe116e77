// The devil: a hunched, red-skinned biped with curved black horns, pointed ears, yellow
// eyes and a toothy grin, shaggy goat legs on black hooves, clawed hands and a thin tail
// ending in a spade.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Character.h"
#include "tools/bake/CharacterPainting.h"
#include "tools/bake/DevilClips.h"
#include "tools/bake/DevilRig.h"

#include <cmath>

namespace {
// In the 256 x 256 atlas the face takes the top half, the row from y = 128 holds four 64-pixel
// tiles, and the torso tile starts the last row; the rest of that row keeps the base red.
const PixelRect kFace = {0, 0, 256, 128};
const PixelRect kSkin = {0, 128, 64, 192};
const PixelRect kFur = {64, 128, 128, 192};
const PixelRect kHorn = {128, 128, 192, 192};
const PixelRect kHoof = {192, 128, 256, 192};
const PixelRect kTorso = {0, 192, 64, 256};

const Rgba kRed = {0.62f, 0.12f, 0.08f, 1};
const Rgba kDarkRed = {0.33f, 0.05f, 0.04f, 1};
const Rgba kFurTone = {0.17f, 0.1f, 0.08f, 1};
const Rgba kHornTone = {0.16f, 0.13f, 0.11f, 1};
const Rgba kYellow = {1.0f, 0.85f, 0.1f, 1};

// Returns an elliptical mask: 1 where the radius-normalised distance is under 0.8, fading to 0 at
// 1, so it is 1 at the centre and 0 on the ellipse's edge.
float Blob(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return 1.0f - SmoothStep(0.8f, 1.0f, std::sqrt(dx * dx + dy * dy));
}

// The head wrapped around, the face's middle at s = 0.75, the crown at t = 0.
Rgba DevilFace(float s, float t) {
    // a is s measured from the face's middle and wrapped into [-0.5, 0.5): s = 0.1 gives -0.65,
    // which becomes 0.35.
    float a = s - 0.75f;
    if (a < -0.5f) a += 1.0f;
    // Taking the absolute offset mirrors every feature, so one Blob call paints both eyes or both
    // nostrils.
    const float across = std::fabs(a);
    // The skin darkens by up to 0.6 towards the back of the head (across from 0.12 to 0.4) and by
    // up to 0.3 towards the crown, so the back of the crown gets 0.9.
    Rgba c = Mix(Skin(s, t, kRed, 71), kDarkRed, 0.6f * SmoothStep(0.12f, 0.4f, across) + 0.3f * (1.0f - t) * (1.0f - t));
    // Slanted glowing eyes under a heavy brow that dips towards the nose.
    const float eyeY = 0.47f - 0.25f * (across - 0.05f);
    // The layers go in order: a dark socket, a smaller yellow eye, then a slit pupil 0.006 wide;
    // at across = 0.055 the eye sits near t = 0.469, and it moves to smaller t further out.
    c = Mix(c, kDarkRed, Blob(across, t, 0.055f, eyeY, 0.04f, 0.03f));
    c = Mix(c, kYellow, Blob(across, t, 0.055f, eyeY, 0.03f, 0.016f));
    c = Mix(c, Rgba{0.05f, 0.02f, 0.0f, 1}, Blob(across, t, 0.055f, eyeY, 0.006f, 0.016f));
    // At the brow's centre (across = 0.06) this gives 0.396, and the +0.03 below makes 0.426, just
    // above the eye.
    const float browY = 0.42f - 0.6f * (across - 0.02f);
    c = Mix(c, Rgba{0.08f, 0.02f, 0.02f, 1}, Blob(across, t, 0.06f, browY + 0.03f, 0.045f, 0.012f));
    // Nostrils, and a wide grin full of teeth.
    c = Mix(c, kDarkRed, Blob(across, t, 0.015f, 0.57f, 0.008f, 0.01f));
    // The mouth line is t = 0.65 in the middle and about 0.61 at the blob's edge (across = 0.09),
    // which lifts the corners.
    const float grinY = 0.65f - 0.5f * across * across * 10.0f;
    const float grin = Blob(across, t, 0.0f, grinY, 0.09f, 0.025f);
    // Teeth are 40 stripes per full turn of a, sharpened by SmoothStep and kept to a band about
    // 0.01 either side of the grin line; they show only where the grin mask is also set.
    const float teeth = SmoothStep(0.3f, 0.6f, 0.5f + 0.5f * std::sin(a * 2 * 3.14159265f * 40.0f)) *
                        (1.0f - SmoothStep(-0.01f, 0.012f, std::fabs(t - grinY)));
    c = Mix(c, Rgba{0.1f, 0.0f, 0.0f, 1}, grin);
    c = Mix(c, Rgba{0.95f, 0.92f, 0.8f, 1}, grin * teeth);
    // A pointed black goatee.
    return Mix(c, kFurTone, Blob(across, t, 0.0f, 0.8f, 0.03f, 0.08f));
}

Image DevilTexture() {
    Image image(256, 256, kRed);
    Paint(&image, kFace, DevilFace);
    Paint(&image, kSkin, [](float s, float t) { return Skin(s, t, kRed, 72); });
    Paint(&image, kFur, [](float s, float t) { return Strands(s, t, kFurTone, 14, 73); });
    Paint(&image, kHorn, [](float s, float t) { return Horn(s, t, Mix(kHornTone, {0.5f, 0.45f, 0.38f, 1}, t * t), 74); });
    Paint(&image, kHoof, [](float s, float t) { return Horn(s, t, {0.06f, 0.05f, 0.05f, 1}, 75); });
    Paint(&image, kTorso, [](float s, float t) {
        // Muscles: the chest and belly lighter in front (s = 0 is the front of the
        // loft), the flanks and the back darker.
        const float front = 0.5f + 0.5f * std::cos(s * 2 * 3.14159265f);
        const float ribs = 0.5f + 0.5f * std::sin(t * 2 * 3.14159265f * 5.0f);
        return Shade(Skin(s, t, Mix(kDarkRed, kRed, 0.4f + 0.6f * front), 76), 0.9f + 0.12f * ribs * front);
    });
    return image;
}

Vec3 Joint(const Skeleton& s, int bone) { return s[size_t(bone)].joint; }

SkinnedMesh DevilMesh(const Skeleton& s, const Image& texture) {
    using namespace BipedBone;
    using namespace DevilBone;
    const UvRect face = UvOf(texture, kFace), skin = UvOf(texture, kSkin), fur = UvOf(texture, kFur);
    const UvRect horn = UvOf(texture, kHorn), hoof = UvOf(texture, kHoof), torso = UvOf(texture, kTorso);
    SkinnedMesh mesh;
    // The torso is weighted by Banded across Pelvis, Spine and Chest along +y.
    const Binding body = Banded(s, {Pelvis, Spine, Chest}, {0, 1, 0}, 0.05f);
    // The torso's lower end lies inside the pelvis, which closes the body there.
    mesh.Add(Loft({{{0, 0.76f, 0.03f}, 0.14f, 0.1f},
                   {{0, 0.9f, 0.03f}, 0.13f, 0.095f},
                   {{0, 1.04f, 0.02f}, 0.14f, 0.1f},
                   {{0, 1.18f, 0.0f}, 0.2f, 0.13f},
                   {{0, 1.27f, -0.01f}, 0.18f, 0.11f},
                   {{0, 1.33f, -0.03f}, 0.06f, 0.06f}},
                  8, torso, kOpenEnds),
             body);
    // The fur hips run from y = 0.68 to 0.88 and overlap the torso's bottom ring at 0.76;
    // kCapFirst closes their lower end.
    mesh.Add(Loft({{{0, 0.68f, 0.03f}, 0.14f, 0.105f}, {{0, 0.88f, 0.03f}, 0.145f, 0.105f}}, 8, fur, kCapFirst), Pelvis);

    // Neck, head, horns and ears.
    const Vec3 neckBase{0, 1.27f, -0.02f}, neckTop{0, 1.4f, -0.08f};
    // The neck belongs to Head with Chest at its base; the -1, as on the last tail segment, names
    // no bone past the top.
    mesh.Add(Loft({{neckBase, 0.05f, 0.05f}, {neckTop, 0.045f, 0.045f}}, 6, skin, kOpenEnds),
             Spanning(Head, neckBase, Chest, neckTop, -1));
    const Vec3 head{0, 1.44f, -0.1f};
    mesh.Add(Ellipsoid(head, {0.085f, 0.105f, 0.095f}, 5, 8, face), Head);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 base = head + Vec3{side * 0.045f, 0.075f, -0.03f};
        // Four rings taper to 0.001 while sweeping out, up and towards +z, so each horn curls to a
        // point.
        mesh.Add(Loft({{base, 0.024f, 0.024f},
                       {base + Vec3{side * 0.045f, 0.07f, 0.03f}, 0.016f, 0.016f},
                       {base + Vec3{side * 0.07f, 0.1f, 0.1f}, 0.008f, 0.008f},
                       {base + Vec3{side * 0.06f, 0.08f, 0.15f}, 0.001f, 0.001f}},
                      3, horn, kOpenEnds),
                 Head);
        const Vec3 ear = head + Vec3{side * 0.075f, 0.0f, 0.01f};
        mesh.Add(Loft({{ear, 0.025f, 0.008f}, {ear + Vec3{side * 0.08f, 0.04f, 0.03f}, 0.002f, 0.002f}}, 4, skin,
                      kOpenEnds),
                 Head);
    }

    // Long red arms ending in clawed hands.
    for (int clavicle : {LeftClavicle, RightClavicle}) {
        // This relies on each arm's bones following its clavicle in the order upper arm, forearm,
        // hand.
        const int upper = clavicle + 1, fore = clavicle + 2, hand = clavicle + 3;
        const Vec3 shoulder = Joint(s, upper), elbow = Joint(s, fore), wrist = Joint(s, hand);
        const float side = shoulder.x > 0 ? 1.0f : -1.0f;
        mesh.Add(Ellipsoid(shoulder, {0.06f, 0.06f, 0.06f}, 2, 4, skin), upper);
        // The upper arm caps its elbow end and the forearm caps its elbow start, so both close the
        // joint.
        mesh.Add(Loft({{shoulder, 0.05f, 0.05f}, {elbow, 0.038f, 0.04f}}, 5, skin, kCapLast),
                 Spanning(upper, shoulder, clavicle, elbow, fore));
        mesh.Add(Loft({{elbow, 0.038f, 0.04f}, {wrist, 0.028f, 0.03f}}, 5, skin, kCapFirst),
                 Spanning(fore, elbow, upper, wrist, hand));
        const Vec3 palm = wrist + Vec3{0, -0.07f, -0.01f};
        mesh.Add(Loft({{wrist, 0.026f, 0.032f}, {palm, 0.03f, 0.042f}}, 5, skin, kCapLast), hand);
        for (int claw = 0; claw < 3; ++claw) {
            // Claws 0, 1 and 2 sit at x offsets of -0.008, 0 and 0.008 times side and at z offsets
            // of -0.028, -0.006 and 0.016 from the palm.
            const Vec3 root = palm + Vec3{side * 0.008f * float(claw - 1), 0, -0.028f + 0.022f * float(claw)};
            mesh.Add(Loft({{root, 0.008f, 0.008f}, {root + Vec3{0, -0.06f, -0.02f}, 0.001f, 0.001f}}, 3, horn, kOpenEnds),
                     hand);
        }
    }

    // Shaggy goat legs on black hooves.
    for (int thigh : {LeftThigh, RightThigh}) {
        const int shin = thigh + 1, foot = thigh + 2;
        const Vec3 hip = Joint(s, thigh), knee = Joint(s, shin), ankle = Joint(s, foot);
        // The thigh starts 0.04 above the hip joint, so its top reaches into the fur hips.
        mesh.Add(Loft({{hip + Vec3{0, 0.04f, 0}, 0.09f, 0.1f}, {knee, 0.062f, 0.068f}}, 5, fur, kCapLast),
                 Spanning(thigh, hip, Pelvis, knee, shin));
        mesh.Add(Loft({{knee, 0.062f, 0.068f}, {ankle, 0.042f, 0.045f}}, 5, fur, kCapFirst),
                 Spanning(shin, knee, thigh, ankle, foot));
        // The hoof runs from just above the ankle down to the ground (y = 0) and 0.06 towards -z.
        mesh.Add(Loft({{ankle + Vec3{0, 0.02f, 0}, 0.04f, 0.042f}, {{ankle.x, 0.0f, ankle.z - 0.06f}, 0.045f, 0.06f}}, 5,
                      hoof, kCapLast),
                 foot);
    }

    // The tail through its three bones, and the spade at its end.
    const Vec3 points[4] = {Joint(s, TailRoot), Joint(s, TailMiddle), Joint(s, TailEnd), DevilTailTip()};
    const int bones[3] = {TailRoot, TailMiddle, TailEnd};
    for (int k = 0; k < 3; ++k) {
        // Radii step down by 0.005 per ring (0.024 to 0.019, 0.019 to 0.014, 0.014 to 0.009), so
        // neighbouring segments meet at equal sizes.
        const float r0 = 0.024f - 0.005f * float(k), r1 = r0 - 0.005f;
        mesh.Add(Loft({{points[k], r0, r0}, {points[k + 1], r1, r1}}, 4, skin, kOpenEnds),
                 Spanning(bones[k], points[k], k == 0 ? Pelvis : bones[k - 1], points[k + 1], k < 2 ? bones[k + 1] : -1));
    }
    // The spade follows the last segment's direction: it starts 0.01 before the tip, flattens out
    // to 0.05 by 0.01, and narrows to a point 0.11 past the tip.
    const Vec3 tip = DevilTailTip(), along = Normalize(tip - points[2]);
    mesh.Add(Loft({{tip - along * 0.01f, 0.012f, 0.008f}, {tip + along * 0.05f, 0.05f, 0.01f},
                   {tip + along * 0.11f, 0.001f, 0.001f}},
                  4, skin, kOpenEnds),
             TailEnd);
    return mesh;
}
} // namespace

static bool BakeDevil(const std::string& root) {
    const Image texture = DevilTexture();
    Character devil;
    devil.skeleton = DevilSkeleton();
    devil.mesh = DevilMesh(devil.skeleton, texture);
    devil.clips = DevilClips();
    return WriteCharacter(root, "devil", devil, texture);
}
VELL_BAKE_STEP("devil", BakeDevil);
