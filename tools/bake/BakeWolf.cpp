// The wolf: a lean grey hunter on long legs, with a dark saddle, a pale belly and
// throat, pointed ears, amber eyes and a bushy tail with a dark tip.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Character.h"
#include "tools/bake/CharacterPainting.h"
#include "tools/bake/QuadrupedClips.h"
#include "tools/bake/QuadrupedRig.h"

#include <cmath>

namespace {
const Rgba kGrey = {0.58f, 0.58f, 0.56f, 1};
const Rgba kSaddle = {0.33f, 0.32f, 0.30f, 1};
const Rgba kPale = {0.82f, 0.79f, 0.72f, 1};

// Around the trunk s = 0 is under the belly and 0.5 along the spine.
float Belly(float s) { return 1.0f - SmoothStep(0.12f, 0.25f, std::min(s, 1.0f - s)); }
// The weight is 1 within 0.06 of the spine and fades to 0 beyond 0.2 of it.
float Spine(float s) { return 1.0f - SmoothStep(0.06f, 0.2f, std::fabs(s - 0.5f)); }

Image WolfTexture() {
    using namespace QuadAtlas;
    // Grey fills any atlas pixel that no region below paints.
    Image image(256, 256, kGrey);
    Paint(&image, body, [](float s, float t) {
        // The saddle is half strength up to t = 0.2 and full from t = 0.6. For example, at s = 0.5
        // and t = 0.1 the colour is half grey and half saddle.
        Rgba c = Mix(kGrey, kSaddle, Spine(s) * (0.5f + 0.5f * SmoothStep(0.2f, 0.6f, t)));
        // The belly mix comes after the saddle, so pale wins underneath. Each region gets its own
        // seed (31 to 38), so the patterns never repeat.
        return Fur(s, t, Mix(c, kPale, Belly(s)), 16, 31);
    });
    Paint(&image, coat, [](float s, float t) { return Fur(s, t, kGrey, 12, 32); });
    // The legs pale from 0.3 at t = 0 to 0.8 at t = 1.
    Paint(&image, legs, [](float s, float t) { return Fur(s, t, Mix(kGrey, kPale, 0.3f + 0.5f * t), 10, 33); });
    Paint(&image, muzzle, [](float s, float t) {
        // Darker along the top of the snout (around s = 0.5), pale below.
        return Fur(s, t, Mix(kPale, Shade(kGrey, 0.8f), Spine(s)), 10, 34);
    });
    Paint(&image, nose, [](float s, float t) { return Skin(s, t, {0.08f, 0.07f, 0.07f, 1}, 35); });
    Paint(&image, eye, [](float s, float t) { return Eyeball(s, t, {0.86f, 0.6f, 0.14f, 1}); });
    Paint(&image, mouth, [](float s, float t) { return Skin(s, t, {0.45f, 0.12f, 0.12f, 1}, 36); });
    Paint(&image, tail, [](float s, float t) {
        // The tail turns near black between t = 0.7 and t = 0.9, which gives it a dark tip.
        return Fur(s, t, Mix(Mix(kGrey, kSaddle, 0.3f), {0.1f, 0.1f, 0.1f, 1}, SmoothStep(0.7f, 0.9f, t)), 12, 37);
    });
    Paint(&image, ear, [](float s, float t) { return Fur(s, t, Mix(kSaddle, kGrey, t), 8, 38); });
    return image;
}

QuadrupedShape WolfShape() {
    QuadrupedShape s;
    s.shoulderY = 0.52f, s.shoulderZ = -0.27f, s.hipY = 0.5f, s.hipZ = 0.27f, s.legX = 0.09f;
    s.frontLegR = 0.055f, s.backLegR = 0.068f, s.pawR = 0.045f;
    // The trunk sections run from the rump at z = 0.43 to the chest at z = -0.41, since the model
    // faces -z. The widest section sits at z = -0.28, near the shoulders.
    s.trunk = {{{0, 0.59f, 0.43f}, 0.06f, 0.06f},  {{0, 0.59f, 0.34f}, 0.11f, 0.125f},
               {{0, 0.6f, 0.14f}, 0.1f, 0.11f},    {{0, 0.59f, -0.08f}, 0.125f, 0.17f},
               {{0, 0.6f, -0.28f}, 0.13f, 0.185f}, {{0, 0.62f, -0.41f}, 0.08f, 0.11f}};
    s.neckBase = {0, 0.64f, -0.33f}, s.headJoint = {0, 0.8f, -0.5f}, s.neckR = 0.085f;
    s.skull = {0, 0.02f, -0.04f}, s.skullR = {0.085f, 0.078f, 0.1f};
    s.snoutLength = 0.19f, s.snoutR = 0.048f;
    s.earSize = 0.085f, s.pointedEars = true;
    s.tailBase = {0, 0.63f, 0.42f}, s.tailLength = 0.46f, s.tailR = 0.045f, s.tailDrop = 0.9f;
    return s;
}
} // namespace

static bool BakeWolf(const std::string& root) {
    const Image texture = WolfTexture();
    const QuadrupedShape shape = WolfShape();
    Character wolf;
    wolf.skeleton = QuadrupedSkeleton(shape);
    // The mesh is built against the skeleton, so the skeleton has to be set first.
    wolf.mesh = QuadrupedMesh(shape, wolf.skeleton, texture);
    wolf.clips = QuadrupedClips({0.6f, 32, QuadAttack::Bite});
    return WriteCharacter(root, "wolf", wolf, texture);
}
VELL_BAKE_STEP("wolf", BakeWolf);
