// The bear: the biggest creature, a massive brown body with a shoulder hump on thick
// legs, a round head with a short tan muzzle and small round ears.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Character.h"
#include "tools/bake/CharacterPainting.h"
#include "tools/bake/QuadrupedClips.h"
#include "tools/bake/QuadrupedRig.h"

namespace {
const Rgba kBrown = {0.42f, 0.27f, 0.15f, 1};
const Rgba kDarkBrown = {0.25f, 0.16f, 0.09f, 1};
const Rgba kTan = {0.62f, 0.47f, 0.31f, 1};

Image BearTexture() {
    using namespace QuadAtlas;
    // Starting the image in the body brown means any texel that no Paint call covers still matches
    // the fur.
    Image image(256, 256, kBrown);
    Paint(&image, body, [](float s, float t) { return Fur(s, t, kBrown, 14, 51); });
    Paint(&image, coat, [](float s, float t) { return Fur(s, t, kBrown, 10, 52); });
    // The leg colour blends along t, from brown at t = 0 to dark brown at t = 1, so t = 0.5 gives
    // an even mix.
    Paint(&image, legs, [](float s, float t) { return Fur(s, t, Mix(kBrown, kDarkBrown, t), 10, 53); });
    Paint(&image, muzzle, [](float s, float t) { return Fur(s, t, kTan, 8, 54); });
    Paint(&image, nose, [](float s, float t) { return Skin(s, t, {0.07f, 0.06f, 0.06f, 1}, 55); });
    Paint(&image, eye, [](float s, float t) { return Eyeball(s, t, {0.12f, 0.07f, 0.04f, 1}); });
    Paint(&image, mouth, [](float s, float t) { return Skin(s, t, {0.45f, 0.13f, 0.13f, 1}, 56); });
    Paint(&image, tail, [](float s, float t) { return Fur(s, t, kBrown, 6, 57); });
    Paint(&image, ear, [](float s, float t) { return Fur(s, t, kDarkBrown, 6, 58); });
    return image;
}

QuadrupedShape BearShape() {
    QuadrupedShape s;
    s.shoulderY = 0.6f, s.shoulderZ = -0.25f, s.hipY = 0.58f, s.hipZ = 0.23f, s.legX = 0.14f;
    s.frontLegR = 0.1f, s.backLegR = 0.11f, s.pawR = 0.07f;
    // Rings run from the rump (z = 0.45) to the chest (z = -0.45), each a centre and two radii;
    // the highest, widest rings at z = -0.15 and -0.33 straddle the shoulders at shoulderZ = -0.25
    // and form the hump.
    s.trunk = {{{0, 0.68f, 0.45f}, 0.12f, 0.12f},  {{0, 0.68f, 0.35f}, 0.25f, 0.27f},
               {{0, 0.69f, 0.1f}, 0.27f, 0.28f},   {{0, 0.73f, -0.15f}, 0.27f, 0.31f},
               {{0, 0.73f, -0.33f}, 0.24f, 0.28f}, {{0, 0.71f, -0.45f}, 0.15f, 0.18f}};
    s.neckBase = {0, 0.8f, -0.38f}, s.headJoint = {0, 0.82f, -0.56f}, s.neckR = 0.15f;
    s.skull = {0, 0.0f, -0.05f}, s.skullR = {0.15f, 0.135f, 0.145f};
    s.snoutLength = 0.13f, s.snoutR = 0.075f;
    s.earSize = 0.085f, s.pointedEars = false;
    s.tailBase = {0, 0.76f, 0.45f}, s.tailLength = 0.1f, s.tailR = 0.04f, s.tailDrop = 0.8f;
    return s;
}
} // namespace

static bool BakeBear(const std::string& root) {
    const Image texture = BearTexture();
    const QuadrupedShape shape = BearShape();
    Character bear;
    // The skeleton has to be built first, because QuadrupedMesh takes it to bind the mesh.
    bear.skeleton = QuadrupedSkeleton(shape);
    bear.mesh = QuadrupedMesh(shape, bear.skeleton, texture);
    bear.clips = QuadrupedClips({0.8f, 28, QuadAttack::Swipe});
    // A false result from writing is passed back to the bake step.
    return WriteCharacter(root, "bear", bear, texture);
}
VELL_BAKE_STEP("bear", BakeBear);
