// Grass-like plants: the swamp tussock and reed, the forest wheat and fern. Blades are
// real geometry (tapering strips), so their shadows have the right shape; only the fern's
// leaflets are cut out of its fronds by alpha.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Painting.h"

#include <cmath>

namespace {
const int kSize = 256;
const float kPi = 3.14159265f;

// A blade's colour from its base (t = 1 at the ground when v runs tip to base) up.
Rgba Blade(float s, float t, Rgba tip, Rgba base, uint32_t seed) {
    float streaks = ValueNoise(s * 16.0f, t * 2.0f, 16, seed);
    float rib = 1.0f - std::fabs(s - 0.5f) * 2.0f;
    Rgba c = Mix(tip, base, SmoothStep(0.0f, 1.0f, t));
    return Shade(c, 0.8f + 0.2f * rib + 0.2f * (streaks - 0.5f));
}

// A curved blade rising from `base` along direction `angle` (around y): it leans out by
// `lean` while rising `height`, in `segments` pieces; the strip faces sideways.
Mesh ArchedBlade(Vec3 base, float angle, float height, float lean, float width, int segments, const UvRect& uv) {
    std::vector<Vec3> points;
    std::vector<float> widths;
    Vec3 out{std::cos(angle), 0, std::sin(angle)};
    for (int k = 0; k <= segments; ++k) {
        float f = float(k) / float(segments);
        // Rises fast, then bends over: the lean grows with the square of the height.
        points.push_back(base + out * (lean * f * f) + Vec3{0, height * std::sin(f * kPi * 0.45f) / std::sin(kPi * 0.45f), 0});
        widths.push_back(k == segments ? 0.0f : width * (1.0f - 0.6f * f));
    }
    Vec3 side{-std::sin(angle), 0, std::cos(angle)};
    // Texture v runs from the tip (v0) to the base (v1).
    UvRect flipped = {uv.u0, uv.v1, uv.u1, uv.v0};
    return Strip(points, widths, side, flipped, 0.6f);
}

const PixelRect kGreen = {0, 0, 128, 256};
const PixelRect kSecond = {128, 0, 256, 256};

Mesh Tussock(const Image& tex) {
    Mesh mesh;
    const int blades = 9;
    for (int k = 0; k < blades; ++k) {
        float a = 2.0f * kPi * float(k) / float(blades) + 0.5f * HashUnit(uint32_t(k), 61);
        float h = 0.35f + 0.15f * HashUnit(uint32_t(k), 62);
        mesh.Append(ArchedBlade({0.03f * std::cos(a), 0, 0.03f * std::sin(a)}, a, h, 0.22f, 0.035f, 2,
                                UvOf(tex, k % 3 == 0 ? kSecond : kGreen)));
    }
    return mesh;
}

Mesh Reed(const Image& tex, const PixelRect& stem, const PixelRect& head) {
    Mesh mesh;
    for (int k = 0; k < 6; ++k) {
        float a = 2.0f * kPi * float(k) / 6.0f + 0.3f;
        float h = 0.8f + 0.35f * HashUnit(uint32_t(k), 63);
        mesh.Append(ArchedBlade({0.04f * std::cos(a), 0, 0.04f * std::sin(a)}, a, h, 0.18f, 0.03f, 2,
                                UvOf(tex, kGreen)));
    }
    for (int k = 0; k < 2; ++k) {
        Vec3 at{k == 0 ? 0.05f : -0.06f, 0, k == 0 ? 0.02f : -0.03f};
        float h = k == 0 ? 1.15f : 0.95f;
        Mesh cattail = Tube(0.012f, 0.0f, 0.01f, h, 3, UvOf(tex, stem), 1.0f);
        cattail.Append(Tube(0.035f, h - 0.2f, 0.035f, h, 5, UvOf(tex, head), 1.0f));
        cattail.Append(Disc(0.035f, h, 5, UvOf(tex, head), true));
        mesh.Append(Translated(cattail, at));
    }
    return mesh;
}

Mesh Wheat(const Image& tex, const PixelRect& ear) {
    Mesh mesh;
    for (int k = 0; k < 7; ++k) {
        float a = 2.0f * kPi * float(k) / 7.0f + 0.7f * HashUnit(uint32_t(k), 64);
        float h = 0.6f + 0.15f * HashUnit(uint32_t(k), 65);
        Vec3 base{0.06f * std::cos(a), 0, 0.06f * std::sin(a)};
        Vec3 top = base + Vec3{0.08f * std::cos(a), h, 0.08f * std::sin(a)};
        Vec3 side{-std::sin(a), 0, std::cos(a)};
        mesh.Append(Strip({base, top}, {0.008f, 0.006f}, side, UvOf(tex, kSecond), 0.6f));
        Vec3 earTop = top + Vec3{0.05f * std::cos(a), 0.16f, 0.05f * std::sin(a)};
        mesh.Append(Strip({top, (top + earTop) * 0.5f, earTop}, {0.028f, 0.036f, 0.0f}, side, UvOf(tex, ear), 0.6f));
    }
    return mesh;
}

// A fern frond: a pinnate leaf cut out by alpha, arching out from the centre.
Rgba Frond(float s, float t) {
    // t runs from the stem (0) to the tip (1); leaflets alternate along it.
    float across = std::fabs(s - 0.5f) * 2.0f;
    float reach = 0.95f * std::sin(kPi * std::min(1.0f, t * 1.1f + 0.05f));
    float pinna = t * 14.0f;
    float inLeaflet = std::fabs((pinna - std::floor(pinna)) - 0.5f - across * 0.35f);
    bool leaf = across < reach && inLeaflet < 0.33f * (1.0f - across * 0.5f);
    bool rib = across < 0.05f;
    Rgba c = Shade(Palette::grass, 0.7f + 0.4f * (1.0f - across) + 0.15f * ValueNoise(s * 8, t * 8, 8, 66));
    c = Mix(c, Palette::leavesDark, 0.35f * t);
    c.a = (leaf || rib) ? 1.0f : 0.0f;
    return c;
}

Mesh Fern(const Image& tex, int fronds, int segments) {
    Mesh mesh;
    for (int k = 0; k < fronds; ++k) {
        float a = 2.0f * kPi * float(k) / float(fronds) + 0.4f * HashUnit(uint32_t(k), 67);
        Vec3 out{std::cos(a), 0, std::sin(a)}, side{-std::sin(a), 0, std::cos(a)};
        std::vector<Vec3> points;
        std::vector<float> widths;
        for (int i = 0; i <= segments; ++i) {
            float f = float(i) / float(segments);
            points.push_back(out * (0.55f * f) + Vec3{0, 0.42f * std::sin(f * kPi * 0.8f) + 0.02f, 0});
            widths.push_back(i == segments ? 0.0f : 0.11f * std::sin(kPi * (0.15f + 0.7f * f)));
        }
        // The frond lies nearly flat: its strip spreads sideways and faces up.
        mesh.Append(Strip(points, widths, side, UvOf(tex, kSecond), 0.8f));
    }
    return mesh;
}
} // namespace

static bool BakeGrasses(const std::string& root) {
    Image tussock(kSize, kSize, Palette::grass);
    Paint(&tussock, kGreen, [](float s, float t) { return Blade(s, t, Palette::grassDry, Palette::grass, 81); });
    Paint(&tussock, kSecond, [](float s, float t) { return Blade(s, t, Palette::straw, Palette::grassDry, 82); });

    Image reed(kSize, kSize, Palette::grass);
    const PixelRect reedStem = {128, 0, 192, 256}, reedHead = {192, 0, 256, 256};
    Paint(&reed, kGreen, [](float s, float t) { return Blade(s, t, Palette::grassDry, Palette::leavesDark, 83); });
    Paint(&reed, reedStem, [](float s, float t) { return Shade(Palette::grassDry, 0.8f + 0.2f * t); });
    Paint(&reed, reedHead, [](float s, float t) {
        return Shade({0.36f, 0.22f, 0.12f, 1}, 0.8f + 0.4f * ValueNoise(s * 16, t * 32, 16, 84));
    });

    Image wheat(kSize, kSize, Palette::straw);
    const PixelRect wheatEar = {0, 0, 128, 256};
    Paint(&wheat, wheatEar, [](float s, float t) {
        // Grains in two rows with a light awn edge.
        float grain = std::fabs(std::sin(t * 40.0f + (s > 0.5f ? 1.5f : 0.0f)));
        return Shade(Palette::straw, 0.75f + 0.35f * grain);
    });
    Paint(&wheat, kSecond, [](float s, float t) { return Blade(s, t, Palette::straw, Palette::grassDry, 85); });

    Image fern(kSize, kSize, Palette::grass);
    Paint(&fern, kSecond, Frond);

    return WriteTexture(root, "tussock", tussock) && WriteModel(root, "tussock", Scaled(Tussock(tussock), {1.25f, 1.25f, 1.25f})) &&
           WriteTexture(root, "reed", reed) && WriteModel(root, "reed", Reed(reed, reedStem, reedHead)) &&
           WriteTexture(root, "wheat", wheat) && WriteModel(root, "wheat", Wheat(wheat, wheatEar)) &&
           WriteTexture(root, "fern_highpoly", fern) && WriteTexture(root, "fern_lowpoly", fern) &&
           WriteModel(root, "fern_highpoly", Fern(fern, 8, 3)) && WriteModel(root, "fern_lowpoly", Fern(fern, 5, 2));
}
VELL_BAKE_STEP("grasses", BakeGrasses);
