// The hero: a young man in a blue tunic with a leather belt, linen sleeves, brown trousers
// and tall boots, chestnut hair. One 256 x 256 atlas: the head's wrap-around face and
// hair on top, the materials of the body below.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Character.h"
#include "tools/bake/CharacterPainting.h"
#include "tools/bake/HeroClips.h"
#include "tools/bake/HeroRig.h"

#include <cmath>

namespace {
const int kSize = 256;
const PixelRect kHead = {0, 0, 256, 128};
const PixelRect kHair = {0, 128, 64, 192};
const PixelRect kSkin = {64, 128, 128, 192};
const PixelRect kTunic = {128, 128, 192, 192};
const PixelRect kBelt = {192, 128, 256, 192};
const PixelRect kTrousers = {0, 192, 64, 256};
const PixelRect kBoots = {64, 192, 128, 256};
const PixelRect kLinen = {128, 192, 192, 256};
const PixelRect kBuckle = {192, 192, 256, 256};

const Rgba kSkinTone = {0.87f, 0.66f, 0.52f, 1};
const Rgba kHairTone = {0.42f, 0.23f, 0.11f, 1};
const Rgba kTunicTone = {0.20f, 0.32f, 0.62f, 1};
const Rgba kBeltTone = {0.30f, 0.18f, 0.10f, 1};
const Rgba kTrousersTone = {0.45f, 0.36f, 0.26f, 1};
const Rgba kBootsTone = {0.24f, 0.15f, 0.09f, 1};
const Rgba kLinenTone = {0.86f, 0.82f, 0.70f, 1};
const Rgba kBrass = {0.85f, 0.68f, 0.30f, 1};

// Ellipse mask: 1 inside the ellipse of half-sizes (rx, ry) around (cx, cy), soft edge.
float Blob(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return 1.0f - SmoothStep(0.8f, 1.0f, std::sqrt(dx * dx + dy * dy));
}

// The head wrapped around: s = 0.75 is the middle of the face (the -z side), t runs from
// the crown (0) to under the chin (1).
Rgba HeadWrap(float s, float t) {
    float a = s - 0.75f; // signed angle from the face's middle, in turns
    if (a < -0.5f) a += 1.0f;
    const float across = std::fabs(a);
    Rgba c = Skin(s, t, kSkinTone, 5);
    // Cheeks a little warmer, the chin and sides a little darker.
    c = Mix(c, Rgba{0.92f, 0.55f, 0.45f, 1}, 0.25f * Blob(across, t, 0.07f, 0.58f, 0.05f, 0.06f));
    c = Shade(c, 1.0f - 0.12f * SmoothStep(0.1f, 0.25f, across));
    // Eyes: whites with a brown iris and a dark upper lid.
    const float eye = Blob(across, t, 0.055f, 0.47f, 0.026f, 0.026f);
    const float iris = Blob(across, t, 0.052f, 0.472f, 0.012f, 0.02f);
    c = Mix(c, Rgba{0.95f, 0.94f, 0.9f, 1}, eye);
    c = Mix(c, Rgba{0.25f, 0.15f, 0.08f, 1}, iris);
    c = Mix(c, Rgba{0.05f, 0.03f, 0.02f, 1}, Blob(across, t, 0.052f, 0.472f, 0.006f, 0.009f));
    c = Mix(c, Rgba{0.2f, 0.12f, 0.08f, 1}, Blob(across, t, 0.055f, 0.448f, 0.03f, 0.007f));
    // Brows, nose shadow and mouth.
    c = Mix(c, Shade(kHairTone, 0.7f), Blob(across, t, 0.058f, 0.41f, 0.035f, 0.01f));
    c = Mix(c, Shade(c, 0.8f), 0.6f * Blob(across, t, 0.018f, 0.56f, 0.01f, 0.035f));
    c = Mix(c, Rgba{0.62f, 0.28f, 0.24f, 1}, Blob(across, t, 0.0f, 0.655f, 0.032f, 0.011f));
    // Ears' shadow on the sides.
    c = Mix(c, Shade(c, 0.75f), 0.5f * Blob(across, t, 0.25f, 0.5f, 0.03f, 0.08f));
    // Hair: a fringe over the forehead, falling lower at the sides and the back.
    const float fringe = 0.3f + 0.02f * std::sin(across * 180.0f);
    const float hairline = fringe + 0.42f * SmoothStep(0.12f, 0.4f, across);
    const float hair = 1.0f - SmoothStep(hairline - 0.02f, hairline + 0.01f, t);
    return Mix(c, Strands(s, t, kHairTone, 24, 6), hair);
}

Rgba Buckle(float s, float t) {
    const float ring = std::fabs(std::max(std::fabs(s - 0.5f), std::fabs(t - 0.5f)) - 0.32f);
    Rgba c = Shade(kBrass, 0.85f + 0.3f * (1.0f - t));
    return ring < 0.1f ? c : Leather(s, t, kBeltTone, 21);
}

Image HeroTexture() {
    Image image(kSize, kSize, kSkinTone);
    Paint(&image, kHead, HeadWrap);
    Paint(&image, kHair, [](float s, float t) { return Strands(s, t, kHairTone, 12, 7); });
    Paint(&image, kSkin, [](float s, float t) { return Skin(s, t, kSkinTone, 8); });
    Paint(&image, kTunic, [](float s, float t) { return Cloth(s, t, kTunicTone, 9); });
    Paint(&image, kBelt, [](float s, float t) { return Leather(s, t, kBeltTone, 10); });
    Paint(&image, kTrousers, [](float s, float t) { return Cloth(s, t, kTrousersTone, 11); });
    Paint(&image, kBoots, [](float s, float t) { return Leather(s, t, kBootsTone, 12); });
    Paint(&image, kLinen, [](float s, float t) { return Cloth(s, t, kLinenTone, 13); });
    Paint(&image, kBuckle, Buckle);
    return image;
}

Vec3 Joint(const Skeleton& s, int bone) { return s[size_t(bone)].joint; }

SkinnedMesh HeroMesh(const Skeleton& s, const Image& texture) {
    using namespace HeroBone;
    const UvRect head = UvOf(texture, kHead), hair = UvOf(texture, kHair), skin = UvOf(texture, kSkin);
    const UvRect tunic = UvOf(texture, kTunic), belt = UvOf(texture, kBelt), trousers = UvOf(texture, kTrousers);
    const UvRect boots = UvOf(texture, kBoots), linen = UvOf(texture, kLinen), buckle = UvOf(texture, kBuckle);
    SkinnedMesh mesh;
    const Binding body = Banded(s, {Pelvis, Spine, Chest}, {0, 1, 0}, 0.06f);

    // Torso in the tunic, from the hem up to the base of the neck.
    mesh.Add(Loft({{{0, 0.78f, 0.0f}, 0.2f, 0.135f},
                   {{0, 0.93f, 0.0f}, 0.182f, 0.115f},
                   {{0, 1.05f, 0.0f}, 0.155f, 0.102f},
                   {{0, 1.20f, -0.005f}, 0.170f, 0.112f},
                   {{0, 1.34f, -0.01f}, 0.188f, 0.122f},
                   {{0, 1.44f, 0.0f}, 0.172f, 0.105f},
                   {{0, 1.50f, 0.005f}, 0.07f, 0.06f}},
                  10, tunic),
             body);
    mesh.Add(Loft({{{0, 0.965f, 0}, 0.174f, 0.114f}, {{0, 1.025f, 0}, 0.166f, 0.11f}}, 10, belt), body);
    mesh.Add(Box({-0.035f, 0.968f, -0.127f}, {0.035f, 1.022f, -0.107f}, buckle), Pelvis);
    // Hips in the trousers, seen below the hem.
    mesh.Add(Loft({{{0, 0.74f, 0.01f}, 0.15f, 0.1f}, {{0, 0.9f, 0}, 0.16f, 0.105f}}, 10, trousers), Pelvis);

    // Neck and head.
    const Vec3 neckBase{0, 1.45f, 0.005f}, neckTop{0, 1.6f, 0.01f};
    mesh.Add(Segment(neckBase, neckTop, 0.058f, 0.056f, 0.054f, 0.054f, 8, skin),
             Spanning(Head, neckBase, Chest, neckTop, -1));
    mesh.Add(Ellipsoid({0, 1.665f, -0.005f}, {0.098f, 0.122f, 0.112f}, 8, 12, head), Head);
    mesh.Add(Ellipsoid({0, 1.702f, 0.02f}, {0.106f, 0.104f, 0.118f}, 6, 12, hair), Head);
    mesh.Add(Segment({0, 1.672f, -0.105f}, {0, 1.632f, -0.128f}, 0.012f, 0.006f, 0.016f, 0.012f, 4, skin), Head);
    for (float side : {-1.0f, 1.0f}) {
        mesh.Add(Ellipsoid({side * 0.097f, 1.662f, 0.0f}, {0.016f, 0.032f, 0.022f}, 4, 6, skin), Head);
    }

    // Arms: a round shoulder, the linen sleeve, a leather cuff, and the fist.
    for (int clavicle : {LeftClavicle, RightClavicle}) {
        const int upper = clavicle + 1, fore = clavicle + 2, hand = clavicle + 3;
        const Vec3 shoulder = Joint(s, upper), elbow = Joint(s, fore), wrist = Joint(s, hand);
        mesh.Add(Ellipsoid(shoulder + Vec3{0, -0.01f, 0}, {0.06f, 0.066f, 0.06f}, 5, 8, tunic), upper);
        mesh.Add(Loft({{shoulder, 0.056f, 0.056f}, {elbow, 0.046f, 0.048f}}, 8, linen),
                 Spanning(upper, shoulder, clavicle, elbow, fore));
        mesh.Add(Loft({{elbow, 0.045f, 0.047f}, {wrist, 0.034f, 0.036f}}, 8, linen),
                 Spanning(fore, elbow, upper, wrist, hand));
        const Vec3 cuffTop = elbow + (wrist - elbow) * 0.6f;
        mesh.Add(Loft({{cuffTop, 0.041f, 0.043f}, {wrist, 0.038f, 0.04f}}, 8, belt),
                 Spanning(fore, elbow, upper, wrist, hand));
        mesh.Add(Loft({{wrist + Vec3{0, 0.01f, 0}, 0.028f, 0.036f},
                       {wrist + Vec3{0, -0.06f, -0.005f}, 0.036f, 0.048f},
                       {wrist + Vec3{0, -0.115f, -0.005f}, 0.028f, 0.04f}},
                      6, skin),
                 hand);
    }

    // Legs: trousers to mid-shin, tall boots over them, and the feet.
    for (int thigh : {LeftThigh, RightThigh}) {
        const int shin = thigh + 1, foot = thigh + 2;
        const Vec3 hip = Joint(s, thigh), knee = Joint(s, shin), ankle = Joint(s, foot);
        mesh.Add(Loft({{hip, 0.072f, 0.085f}, {hip + (knee - hip) * 0.5f, 0.07f, 0.075f}, {knee, 0.058f, 0.062f}},
                      8, trousers),
                 Spanning(thigh, hip, Pelvis, knee, shin));
        mesh.Add(Loft({{knee, 0.057f, 0.061f}, {knee + (ankle - knee) * 0.5f, 0.05f, 0.052f}}, 8, trousers),
                 Spanning(shin, knee, thigh, ankle, foot));
        mesh.Add(Loft({{knee + (ankle - knee) * 0.38f, 0.063f, 0.066f}, {ankle, 0.055f, 0.06f}}, 8, boots),
                 Spanning(shin, knee, thigh, ankle, foot));
        const float x = ankle.x;
        mesh.Add(Loft({{{x, 0.06f, 0.075f}, 0.05f, 0.06f},
                       {{x, 0.052f, -0.04f}, 0.056f, 0.052f},
                       {{x, 0.036f, -0.155f}, 0.045f, 0.036f}},
                      8, boots),
                 foot);
    }
    return mesh;
}
} // namespace

static bool BakeHero(const std::string& root) {
    const Image texture = HeroTexture();
    Character hero;
    hero.skeleton = HeroSkeleton();
    hero.mesh = HeroMesh(hero.skeleton, texture);
    hero.clips = HeroClips();
    return WriteCharacter(root, "hero", hero, texture);
}
VELL_BAKE_STEP("hero", BakeHero);
