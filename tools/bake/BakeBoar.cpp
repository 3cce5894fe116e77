// The boar: a low, heavy, dark-bristled body on short legs, a long wedge of a head with a
// pink snout disc, curved ivory tusks and a black mane along the back.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Character.h"
#include "tools/bake/CharacterPainting.h"
#include "tools/bake/QuadrupedClips.h"
#include "tools/bake/QuadrupedRig.h"

namespace {
const Rgba kBristle = {0.32f, 0.25f, 0.19f, 1};
const Rgba kDark = {0.1f, 0.08f, 0.07f, 1};
const Rgba kIvory = {0.93f, 0.89f, 0.78f, 1};

Image BoarTexture() {
    using namespace QuadAtlas;
    Image image(256, 256, kBristle);
    Paint(&image, body, [](float s, float t) { return Strands(s, t, kBristle, 28, 41); });
    Paint(&image, coat, [](float s, float t) { return Strands(s, t, Shade(kBristle, 0.9f), 20, 42); });
    Paint(&image, legs, [](float s, float t) { return Strands(s, t, Mix(kBristle, kDark, t), 16, 43); });
    Paint(&image, muzzle, [](float s, float t) { return Strands(s, t, Shade(kBristle, 0.75f), 16, 44); });
    Paint(&image, nose, [](float s, float t) { return Skin(s, t, {0.62f, 0.42f, 0.4f, 1}, 45); });
    Paint(&image, eye, [](float s, float t) { return Eyeball(s, t, {0.2f, 0.1f, 0.05f, 1}); });
    Paint(&image, mouth, [](float s, float t) { return Skin(s, t, {0.42f, 0.14f, 0.13f, 1}, 46); });
    // Unlike the bear, the boar also paints the horn and mane regions, which AddBoarExtras maps
    // onto the tusks and the crest.
    Paint(&image, horn, [](float s, float t) { return Horn(s, t, kIvory, 47); });
    Paint(&image, tail, [](float s, float t) { return Strands(s, t, kBristle, 8, 48); });
    Paint(&image, ear, [](float s, float t) { return Strands(s, t, Shade(kBristle, 0.8f), 8, 49); });
    Paint(&image, mane, [](float s, float t) { return Strands(s, t, kDark, 24, 50); });
    return image;
}

QuadrupedShape BoarShape() {
    QuadrupedShape s;
    // Shoulder and hip heights of 0.38 and 0.36 sit close under trunk centres of 0.44 to 0.47,
    // which keeps the legs short and the body low.
    s.shoulderY = 0.38f, s.shoulderZ = -0.24f, s.hipY = 0.36f, s.hipZ = 0.24f, s.legX = 0.1f;
    s.frontLegR = 0.055f, s.backLegR = 0.065f, s.pawR = 0.036f;
    s.trunk = {{{0, 0.44f, 0.41f}, 0.08f, 0.08f},   {{0, 0.45f, 0.32f}, 0.16f, 0.17f},
               {{0, 0.45f, 0.1f}, 0.18f, 0.2f},     {{0, 0.47f, -0.12f}, 0.19f, 0.22f},
               {{0, 0.47f, -0.3f}, 0.17f, 0.21f},   {{0, 0.46f, -0.41f}, 0.12f, 0.15f}};
    s.neckBase = {0, 0.48f, -0.33f}, s.headJoint = {0, 0.49f, -0.47f}, s.neckR = 0.13f;
    s.skull = {0, -0.01f, -0.06f}, s.skullR = {0.1f, 0.11f, 0.13f};
    s.snoutLength = 0.2f, s.snoutR = 0.062f;
    s.earSize = 0.065f, s.pointedEars = true;
    s.tailBase = {0, 0.5f, 0.41f}, s.tailLength = 0.2f, s.tailR = 0.018f, s.tailDrop = 1.2f;
    return s;
}

// Tusks curving up and out from the sides of the snout, and a bristly crest along the
// back from the neck to the middle of the spine.
void AddBoarExtras(const QuadrupedShape& shape, const Skeleton& skeleton, const Image& texture, SkinnedMesh* mesh) {
    // UvOf turns the atlas regions into the UV rectangles that the lofts sample.
    const UvRect horn = UvOf(texture, QuadAtlas::horn), mane = UvOf(texture, QuadAtlas::mane);
    const Vec3 tip = SnoutTip(shape);
    for (float side : {-1.0f, 1.0f}) {
        // Each tusk root sits 0.045 to the side, 0.045 below and 0.05 behind the snout tip; for
        // side = -1 that is tip + (-0.045, -0.045, 0.05).
        const Vec3 root = tip + Vec3{side * 0.045f, -0.045f, 0.05f};
        // The rings rise by 0.035 and then by 0.075 while stepping outward by side, and they
        // shrink from 0.014 to 0.002, so each tusk curves up and out to a point; kCapFirst closes
        // only the root, and binding to the head bone makes the tusks follow the head.
        mesh->Add(Loft({{root, 0.014f, 0.014f},
                        {root + Vec3{side * 0.025f, 0.035f, -0.025f}, 0.011f, 0.011f},
                        {root + Vec3{side * 0.035f, 0.075f, -0.005f}, 0.002f, 0.002f}},
                       4, horn, kCapFirst),
                  QuadBone::Head);
    }
    // The crest runs from z = 0.12 forward to z = -0.42 and is weighted by Banded between Hips and
    // Chest along -z rather than bound to a single bone.
    mesh->Add(Loft({{{0, 0.6f, 0.12f}, 0.03f, 0.03f},
                    {{0, 0.655f, -0.08f}, 0.045f, 0.05f},
                    {{0, 0.66f, -0.28f}, 0.045f, 0.05f},
                    {{0, 0.6f, -0.42f}, 0.03f, 0.035f}},
                   4, mane, kOpenEnds),
              Banded(skeleton, {QuadBone::Hips, QuadBone::Chest}, {0, 0, -1}, 0.12f));
}
} // namespace

static bool BakeBoar(const std::string& root) {
    const Image texture = BoarTexture();
    const QuadrupedShape shape = BoarShape();
    Character boar;
    boar.skeleton = QuadrupedSkeleton(shape);
    boar.mesh = QuadrupedMesh(shape, boar.skeleton, texture);
    // This must come after the assignment above, which would otherwise replace the tusks and crest
    // with a fresh mesh.
    AddBoarExtras(shape, boar.skeleton, texture, &boar.mesh);
    // The boar attacks with a toss where the bear swipes.
    boar.clips = QuadrupedClips({0.5f, 34, QuadAttack::Toss});
    return WriteCharacter(root, "boar", boar, texture);
}
VELL_BAKE_STEP("boar", BakeBoar);
