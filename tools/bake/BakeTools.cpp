// The hero's four tools: club, axe, sword and pickaxe. The game draws a tool with the
// hero's right-hand bone, so each mesh lies where that hand holds it in his bind pose:
// built around the grip (handle along z, pointing forward to -z, working edge down),
// then moved to the hero's fist.
#include "tools/bake/BakeStep.h"
#include "tools/bake/CharacterPainting.h"
#include "tools/bake/HeroRig.h"

#include <cmath>

namespace {
const int kSize = 128;
const PixelRect kWood = {0, 0, 64, 128};
const PixelRect kWrap = {64, 0, 128, 64};
const PixelRect kMetal = {64, 64, 128, 128};

const Rgba kIron = {0.46f, 0.47f, 0.50f, 1};
const Rgba kSteel = {0.72f, 0.74f, 0.78f, 1};
const Rgba kGrip = {0.28f, 0.17f, 0.10f, 1};

// Wood along the grain (t runs along the handle).
Rgba Wood(float s, float t, Rgba base, uint32_t seed) {
    const float grain = Fbm(s * 4.0f, t * 1.0f, 4, 3, seed);
    const float lines = 0.5f + 0.5f * std::sin((s + 0.15f * grain) * 2 * 3.14159265f * 9.0f);
    return Shade(base, 0.75f + 0.3f * grain + 0.12f * lines);
}

// Forged metal, brighter towards the ground edge at t = 1.
Rgba Metal(float s, float t, Rgba base, uint32_t seed) {
    const float hammer = Fbm(s * 6.0f, t * 6.0f, 6, 3, seed);
    return Shade(base, 0.75f + 0.3f * hammer + 0.35f * SmoothStep(0.75f, 1.0f, t));
}

Image ToolTexture(Rgba wood, Rgba metal, uint32_t seed) {
    Image image(kSize, kSize, wood);
    Paint(&image, kWood, [&](float s, float t) { return Wood(s, t, wood, seed); });
    Paint(&image, kWrap, [&](float s, float t) {
        // Leather strips wound round the grip.
        const float band = 0.5f + 0.5f * std::sin((t * 10.0f + s) * 2 * 3.14159265f);
        return Shade(Leather(s, t, kGrip, seed + 1), 0.8f + 0.3f * band);
    });
    Paint(&image, kMetal, [&](float s, float t) { return Metal(s, t, metal, seed + 2); });
    return image;
}

// A round handle along -z from `back` to `front` (z values), `r` its radius.
Mesh Handle(float back, float front, float r, const UvRect& uv) {
    return Loft({{{0, 0, back}, r * 1.2f, r * 1.2f}, {{0, 0, back - 0.02f}, r, r}, {{0, 0, front}, r, r}}, 7, uv);
}

Mesh Club(const Image& t) {
    const UvRect wood = UvOf(t, kWood), wrap = UvOf(t, kWrap);
    // A cudgel thickening towards a knobbly head.
    Mesh mesh = Loft({{{0, 0, 0.08f}, 0.03f, 0.03f},
                      {{0, 0, 0.05f}, 0.026f, 0.026f},
                      {{0, 0, -0.25f}, 0.03f, 0.03f},
                      {{0, 0, -0.48f}, 0.048f, 0.046f},
                      {{0, 0, -0.62f}, 0.06f, 0.058f},
                      {{0, 0, -0.69f}, 0.036f, 0.036f}},
                     8, wood);
    mesh.Append(Loft({{{0, 0, 0.06f}, 0.03f, 0.03f}, {{0, 0, -0.07f}, 0.03f, 0.03f}}, 8, wrap));
    for (int k = 0; k < 5; ++k) {
        const float a = 2.4f * float(k), z = -0.5f - 0.03f * float(k % 3);
        mesh.Append(Ellipsoid({0.05f * std::cos(a), 0.05f * std::sin(a), z}, {0.018f, 0.018f, 0.022f}, 3, 5, wood));
    }
    return mesh;
}

Mesh Axe(const Image& t) {
    const UvRect wood = UvOf(t, kWood), wrap = UvOf(t, kWrap), metal = UvOf(t, kMetal);
    Mesh mesh = Handle(0.09f, -0.64f, 0.02f, wood);
    mesh.Append(Loft({{{0, 0, 0.05f}, 0.024f, 0.024f}, {{0, 0, -0.07f}, 0.024f, 0.024f}}, 7, wrap));
    // The head: an eye round the handle, a cheek narrowing down, a wide curved bit.
    mesh.Append(Loft({{{0, 0.045f, -0.57f}, 0.026f, 0.04f},
                      {{0, -0.02f, -0.57f}, 0.024f, 0.038f},
                      {{0, -0.08f, -0.565f}, 0.012f, 0.05f},
                      {{0, -0.15f, -0.56f}, 0.004f, 0.09f}},
                     8, metal));
    return mesh;
}

Mesh Sword(const Image& t) {
    const UvRect wrap = UvOf(t, kWrap), metal = UvOf(t, kMetal);
    Mesh mesh = Ellipsoid({0, 0, 0.085f}, {0.026f, 0.026f, 0.026f}, 4, 6, metal);
    mesh.Append(Loft({{{0, 0, 0.07f}, 0.018f, 0.02f}, {{0, 0, -0.065f}, 0.02f, 0.022f}}, 6, wrap));
    mesh.Append(Box({-0.015f, -0.1f, -0.09f}, {0.015f, 0.1f, -0.065f}, metal));
    // The blade: a flat diamond section, edges up and down, narrowing to the point.
    mesh.Append(Loft({{{0, 0, -0.09f}, 0.008f, 0.03f},
                      {{0, 0, -0.62f}, 0.006f, 0.026f},
                      {{0, 0, -0.76f}, 0.004f, 0.014f},
                      {{0, 0, -0.82f}, 0.001f, 0.001f}},
                     4, metal));
    return mesh;
}

Mesh Pickaxe(const Image& t) {
    const UvRect wood = UvOf(t, kWood), wrap = UvOf(t, kWrap), metal = UvOf(t, kMetal);
    Mesh mesh = Handle(0.09f, -0.64f, 0.021f, wood);
    mesh.Append(Loft({{{0, 0, 0.05f}, 0.025f, 0.025f}, {{0, 0, -0.07f}, 0.025f, 0.025f}}, 7, wrap));
    // Two picks curving back from the head, one up and one down.
    for (float up : {1.0f, -1.0f}) {
        mesh.Append(Loft({{{0, 0, -0.58f}, 0.022f, 0.03f},
                          {{0, 0.12f * up, -0.56f}, 0.015f, 0.02f},
                          {{0, 0.21f * up, -0.52f}, 0.006f, 0.008f},
                          {{0, 0.25f * up, -0.49f}, 0.001f, 0.001f}},
                         6, metal));
    }
    return mesh;
}

bool WriteTool(const std::string& root, const std::string& name, const Image& texture, const Mesh& mesh) {
    return WriteTexture(root, name, texture) && WriteModel(root, name, Translated(mesh, HeroGrip()));
}
} // namespace

static bool BakeTools(const std::string& root) {
    const Image club = ToolTexture({0.52f, 0.36f, 0.22f, 1}, kIron, 61);
    const Image axe = ToolTexture(Palette::wood, kIron, 62);
    const Image sword = ToolTexture(Palette::wood, kSteel, 63);
    const Image pickaxe = ToolTexture({0.62f, 0.48f, 0.32f, 1}, kIron, 64);
    return WriteTool(root, "club", club, Club(club)) && WriteTool(root, "axe", axe, Axe(axe)) &&
           WriteTool(root, "sword", sword, Sword(sword)) && WriteTool(root, "pickaxe", pickaxe, Pickaxe(pickaxe));
}
VELL_BAKE_STEP("tools", BakeTools);
