// Flowers of the meadow and the swamp: sunflower, dandelion and camomile. A flower head
// is a disc seen from both sides whose petals are cut out by alpha; stems and leaves are
// thin strips.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Painting.h"

#include <cmath>

namespace {
const int kSize = 256;
const float kPi = 3.14159265f;
const PixelRect kPetals = {0, 0, 128, 128};
const PixelRect kLeaf = {128, 0, 256, 128};
const PixelRect kStem = {0, 128, 64, 256};
const PixelRect kPuff = {64, 128, 128, 192};
const PixelRect kBack = {128, 128, 256, 256};

// A blossom on the disc's inscribed circle: `petals` petals of colour `petal` around a
// centre of colour `centre` and radius `centreRadius` (1 = the whole disc).
Rgba Blossom(float s, float t, Rgba petal, Rgba centre, int petals, float centreRadius) {
    float dx = s - 0.5f, dy = t - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2.0f, a = std::atan2(dy, dx);
    float wave = std::fabs(std::cos(a * float(petals) * 0.5f));
    float petalEnd = 0.55f + 0.43f * std::pow(wave, 0.6f);
    if (r < centreRadius) {
        float seeds = ValueNoise(s * 40.0f, t * 40.0f, 40, 91);
        return Shade(centre, 0.7f + 0.5f * seeds - 0.3f * r / centreRadius);
    }
    Rgba c = Shade(petal, 0.8f + 0.3f * wave - 0.15f * (r - centreRadius));
    c.a = r < petalEnd ? 1.0f : 0.0f;
    return c;
}

// The back of a head: green sepals, cut like the petals but a little smaller.
Rgba HeadBack(float s, float t) {
    Rgba c = Blossom(s, t, Palette::leaves, Palette::leavesDark, 14, 0.3f);
    float dx = s - 0.5f, dy = t - 0.5f;
    c.a = std::sqrt(dx * dx + dy * dy) * 2.0f < 0.9f ? 1.0f : 0.0f;
    return c;
}

Rgba Puff(float s, float t) {
    float dx = s - 0.5f, dy = t - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    float fluff = ValueNoise(std::atan2(dy, dx) * 6.0f, 0.0f, 37, 92);
    Rgba c = Shade(Palette::white, 0.85f + 0.15f * (1.0f - r));
    c.a = r < 0.75f + 0.25f * fluff ? 1.0f : 0.0f;
    return c;
}

Image FlowerTexture(Rgba petal, Rgba centre, int petals, float centreRadius) {
    Image image(kSize, kSize, Palette::leaves);
    Paint(&image, kPetals, [&](float s, float t) { return Blossom(s, t, petal, centre, petals, centreRadius); });
    Paint(&image, kLeaf, [](float s, float t) { return Leaf(s, t, Palette::leaves, 1.0f); });
    Paint(&image, kStem, [](float s, float t) { return Shade(Palette::leaves, 0.75f + 0.25f * s); });
    Paint(&image, kPuff, Puff);
    Paint(&image, kBack, HeadBack);
    return image;
}

// A two-sided head of radius r: petals on the face that looks along +y before the tilt.
Mesh Head(const Image& tex, float r, int segments, const PixelRect& front, const PixelRect& back) {
    Mesh head = Disc(r, 0.0f, segments, UvOf(tex, front), true);
    head.Append(Disc(r, -0.004f, segments, UvOf(tex, back), false));
    return head;
}

// A leaf from `at` outwards along `angle`, drooping at its tip.
Mesh FlowerLeaf(const Image& tex, Vec3 at, float angle, float length, float width) {
    Vec3 out{std::cos(angle), 0, std::sin(angle)}, side{-std::sin(angle), 0, std::cos(angle)};
    std::vector<Vec3> points = {at, at + out * (length * 0.5f) + Vec3{0, length * 0.12f, 0},
                                at + out * length - Vec3{0, length * 0.1f, 0}};
    return Strip(points, {width * 0.2f, width, 0.0f}, side, UvOf(tex, kLeaf), 0.7f);
}

// A straight thin stem from `base` to `top`, as a strip that faces the viewer's side.
Mesh Stem(const Image& tex, Vec3 base, Vec3 top, float width, float angle) {
    return Strip({base, top}, {width, width * 0.7f}, {-std::sin(angle), 0, std::cos(angle)}, UvOf(tex, kStem), 0.5f);
}

Mesh Sunflower(const Image& tex) {
    Mesh mesh = Tube(0.022f, 0.0f, 0.016f, 0.95f, 4, UvOf(tex, kStem), 1.0f);
    mesh.Append(FlowerLeaf(tex, {0, 0.42f, 0}, 0.4f, 0.26f, 0.09f));
    mesh.Append(FlowerLeaf(tex, {0, 0.6f, 0}, 0.4f + kPi, 0.24f, 0.085f));
    Mesh head = RotatedX(Head(tex, 0.17f, 10, kPetals, kBack), -1.0f);
    mesh.Append(Translated(head, {0, 0.98f, -0.03f}));
    return mesh;
}

Mesh Dandelion(const Image& tex) {
    Mesh mesh;
    for (int k = 0; k < 5; ++k) {
        float a = 2.0f * kPi * float(k) / 5.0f + 0.3f;
        mesh.Append(FlowerLeaf(tex, {0, 0.01f, 0}, a, 0.2f, 0.05f));
    }
    const Vec3 tops[3] = {{0.03f, 0.27f, 0.02f}, {-0.04f, 0.22f, 0.01f}, {0.0f, 0.33f, -0.04f}};
    for (int k = 0; k < 3; ++k) {
        mesh.Append(Stem(tex, {0, 0, 0}, tops[k], 0.008f, 1.1f * float(k)));
        const PixelRect& face = k == 2 ? kPuff : kPetals;
        Mesh head = RotatedX(Head(tex, k == 2 ? 0.06f : 0.045f, 6, face, k == 2 ? kPuff : kBack), -0.5f);
        mesh.Append(Translated(RotatedY(head, 2.0f * float(k)), tops[k]));
    }
    return mesh;
}

Mesh Camomile(const Image& tex) {
    Mesh mesh;
    for (int k = 0; k < 5; ++k) {
        float a = 2.0f * kPi * float(k) / 5.0f + 0.6f * HashUnit(uint32_t(k), 93);
        float h = 0.26f + 0.12f * HashUnit(uint32_t(k), 94);
        Vec3 top{0.07f * std::cos(a), h, 0.07f * std::sin(a)};
        mesh.Append(Stem(tex, {0.02f * std::cos(a), 0, 0.02f * std::sin(a)}, top, 0.007f, a));
        Mesh head = RotatedZ(Head(tex, 0.05f, 6, kPetals, kBack), 0.3f);
        mesh.Append(Translated(RotatedY(head, a), top));
    }
    return mesh;
}
} // namespace

static bool BakeFlowers(const std::string& root) {
    // The small flowers are drawn larger than life so that they read from the camera.
    const Vec3 readable = {1.4f, 1.4f, 1.4f};
    const Image sunflower = FlowerTexture(Palette::yellow, {0.30f, 0.18f, 0.08f, 1}, 18, 0.5f);
    const Image dandelion = FlowerTexture(Shade(Palette::yellow, 1.05f), {0.95f, 0.65f, 0.1f, 1}, 30, 0.25f);
    const Image camomile = FlowerTexture(Palette::white, Palette::yellow, 14, 0.35f);
    return WriteTexture(root, "sunflower", sunflower) && WriteModel(root, "sunflower", Sunflower(sunflower)) &&
           WriteTexture(root, "dandelion", dandelion) && WriteModel(root, "dandelion", Scaled(Dandelion(dandelion), readable)) &&
           WriteTexture(root, "camomile", camomile) && WriteModel(root, "camomile", Scaled(Camomile(camomile), readable));
}
VELL_BAKE_STEP("flowers", BakeFlowers);
