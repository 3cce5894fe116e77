// Small things on the ground: the brush (a low leafy shrub), the mushroom pair and the
// boulder.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Painting.h"

#include <cmath>

namespace {
// Paints three 256-pixel textures and builds the meshes mapped onto them: a shrub of three
// flattened lumpy spheres, a pair of mushrooms, and a squashed boulder. The mushroom texture is
// split into cap, gills and stalk regions that each mesh part reads through UvOf. Each image is
// painted before its mesh takes UVs from it, and the && chain stops writing at the first failed
// write.
const int kSize = 256;

Mesh Brush(const Image& tex) {
    // The rect is written as 256 by 256, so it covers the whole brush image only while kSize stays
    // 256.
    const UvRect leaves = UvOf(tex, {0, 0, 256, 256});
    Mesh mesh;
    const Vec3 centres[3] = {{0.0f, 0.2f, 0.0f}, {0.16f, 0.13f, 0.08f}, {-0.12f, 0.12f, 0.12f}};
    const float radii[3] = {0.22f, 0.16f, 0.15f};
    for (int k = 0; k < 3; ++k) {
        Mesh lump = LumpySphere(radii[k], 3, 6, 0.45f, 101 + uint32_t(k), leaves, 1.0f);
        // Scaling y by 0.85 before translating flattens each lump about its own centre, so the
        // centres listed above stay where they are.
        mesh.Append(Translated(Scaled(lump, {1.0f, 0.85f, 1.0f}), centres[k]));
    }
    return mesh;
}

// Fly agaric: red cap with white warts above, cream gills below, a white stem.
const PixelRect kCap = {0, 0, 256, 128};
const PixelRect kGills = {0, 128, 128, 256};
const PixelRect kStalk = {128, 128, 256, 256};

Rgba Cap(float s, float t) {
    float warts = ValueNoise(s * 16.0f, t * 6.0f, 16, 111);
    Rgba c = Shade(Palette::red, 0.75f + 0.35f * (1.0f - t));
    // Warts show where the noise passes about 0.7, and SmoothStep on t keeps every row with t
    // below 0.05 plain red.
    return Mix(c, Palette::white, SmoothStep(0.7f, 0.76f, warts) * SmoothStep(0.05f, 0.2f, t));
}

Rgba Gills(float s, float t) {
    float a = std::atan2(t - 0.5f, s - 0.5f);
    // The angle is taken around the rect's centre, so sin(a * 48) draws 48 light and dark stripes
    // radiating from the middle.
    float lines = 0.5f + 0.5f * std::sin(a * 48.0f);
    return Shade({0.92f, 0.86f, 0.72f, 1}, 0.8f + 0.2f * lines);
}

Mesh Mushroom(const Image& tex, float scale, int segments) {
    Mesh m = Tube(0.035f, 0.0f, 0.027f, 0.25f, segments, UvOf(tex, kStalk), 1.0f);
    m.Append(Cone(0.15f, 0.23f, 0.34f, segments + 2, UvOf(tex, kCap), 1.0f, 0.1f, 0.5f, 112));
    // The disc has the cap's radius 0.15 and rim height 0.23, so it closes the cone's open
    // underside.
    m.Append(Disc(0.15f, 0.23f, segments + 2, UvOf(tex, kGills), false));
    // Scaling about the origin keeps the stalk's foot at y = 0.
    return Scaled(m, {scale, scale, scale});
}

Rgba Stone(float s, float t) {
    float grain = Fbm(s * 8.0f, t * 4.0f, 8, 4, 121);
    float speck = ValueNoise(s * 64.0f, t * 32.0f, 64, 122);
    Rgba c = Shade(Palette::stone, 0.6f + 0.6f * grain + 0.15f * (speck - 0.5f));
    // Lichen grows on the upper half (t runs from the top pole down).
    float patches = Fbm(s * 6.0f, t * 3.0f, 6, 3, 123);
    // Lichen needs patch noise above roughly 0.55 and fades to nothing once t reaches 0.6.
    float lichen = SmoothStep(0.55f, 0.62f, patches) * (1.0f - SmoothStep(0.35f, 0.6f, t));
    return Mix(c, Shade(Palette::lichen, 0.8f + 0.3f * speck), lichen);
}
} // namespace

static bool BakeForestFloor(const std::string& root) {
    Image brush(kSize, kSize, Palette::leavesDark);
    Paint(&brush, {0, 0, kSize, kSize}, [](float s, float t) {
        Rgba c = LeafMass(s, t, Shade(Palette::leaves, 0.8f), 102);
        float berries = ValueNoise(s * 24.0f, t * 24.0f, 24, 103);
        return Mix(c, Palette::red, SmoothStep(0.86f, 0.9f, berries));
    });

    Image mushroom(kSize, kSize, Palette::white);
    Paint(&mushroom, kCap, Cap);
    Paint(&mushroom, kGills, Gills);
    Paint(&mushroom, kStalk, [](float s, float t) { return Shade(Palette::white, 0.85f + 0.1f * t); });
    // Larger than life, so that the pair reads from the camera.
    Mesh pair = Mushroom(mushroom, 1.3f, 6);
    // Rotating before translating turns the small mushroom about its own foot and then sets it
    // 0.18 along x and 0.1 along z from the large one.
    pair.Append(Translated(RotatedY(Mushroom(mushroom, 0.8f, 5), 1.0f), {0.18f, 0.0f, 0.1f}));

    Image stone(kSize, kSize, Palette::stone);
    Paint(&stone, {0, 0, kSize, kSize}, Stone);
    Mesh boulder = LumpySphere(0.42f, 5, 9, 0.3f, 124, UvOf(stone, {0, 0, kSize, kSize}), 1.0f);
    // A nominal radius of 0.42 shrinks to about 0.29 tall after the 0.7 scale; lifting it by 0.17
    // leaves roughly 0.12 below the ground.
    boulder = Translated(Scaled(boulder, {1.15f, 0.7f, 1.0f}), {0, 0.17f, 0});

    return WriteTexture(root, "brush", brush) && WriteModel(root, "brush", Brush(brush)) &&
           WriteTexture(root, "mushroom", mushroom) && WriteModel(root, "mushroom", pair) &&
           WriteTexture(root, "boulder", stone) && WriteModel(root, "boulder", boulder);
}
VELL_BAKE_STEP("forest floor", BakeForestFloor);
