// Firs and the stump they leave. All four meshes share one texture (the location set-up
// gives the bold fir and the stump the fir's texture): green needles, grey-blue needles,
// bark and the cut face of the trunk, one quarter each.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Painting.h"

#include <cmath>

namespace {
const int kSize = 512;
const PixelRect kNeedles = {0, 0, 256, 256};
const PixelRect kNeedlesGray = {256, 0, 512, 256};
const PixelRect kBark = {0, 256, 256, 512};
const PixelRect kCut = {256, 256, 512, 512};

// A skirt of branches seen from outside: s runs around the tier, t from the apex (0)
// to the rim (1). Drooping branch tips cut the rim into teeth.
Rgba Needles(float s, float t, Rgba base, uint32_t seed) {
    const int branches = 14;
    float phase = s * branches;
    float across = phase - std::floor(phase);
    float branchLight = 0.75f + 0.35f * std::sin(3.14159265f * across);
    float strokes = ValueNoise(s * 96.0f + t * 20.0f, t * 24.0f, 96, seed);
    float clumps = Fbm(s * 8.0f, t * 4.0f, 8, 3, seed + 5);
    float light = (0.45f + 0.55f * t) * branchLight * (0.75f + 0.5f * clumps) + 0.25f * (strokes - 0.5f);
    Rgba c = Shade(base, light);
    float tooth = 1.0f - std::fabs(across - 0.5f) * 2.0f; // 1 at a branch tip, 0 between
    float rim = 0.80f + 0.17f * tooth + 0.05f * (ValueNoise(s * 64.0f, 0.0f, 64, seed + 9) - 0.5f);
    c.a = t < rim ? 1.0f : 0.0f;
    return c;
}

// The sawn face: growth rings, a darker heart and a rim of bark.
Rgba CutFace(float s, float t) {
    float dx = s - 0.5f, dy = t - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    float wobble = 0.04f * (ValueNoise(s * 8.0f, t * 8.0f, 8, 31) - 0.5f);
    float rings = 0.5f + 0.5f * std::sin((r + wobble) * 70.0f);
    Rgba c = Shade(Palette::wood, 0.85f + 0.2f * rings - 0.25f * (1.0f - SmoothStep(0.0f, 0.35f, r)));
    return Mix(c, Shade(Palette::bark, 0.8f), SmoothStep(0.86f, 0.92f, r));
}

Image FirTexture() {
    Image image(kSize, kSize, Palette::needles);
    Paint(&image, kNeedles, [](float s, float t) { return Needles(s, t, Palette::needles, 11); });
    Paint(&image, kNeedlesGray, [](float s, float t) { return Needles(s, t, Palette::needlesGray, 12); });
    Paint(&image, kBark, [](float s, float t) { return Bark(s, t, Shade(Palette::bark, 0.9f), 13); });
    Paint(&image, kCut, CutFace);
    return image;
}

struct FirShape {
    float height;      // apex of the top tier
    float firstRim;    // height of the lowest tier's rim
    float radius;      // rim radius of the lowest tier
    int tiers;
    int segments;
    PixelRect needles;
};

Mesh Fir(const Image& texture, const FirShape& f) {
    Mesh mesh = Tube(0.10f, -0.08f, 0.03f, f.height * 0.85f, f.segments > 8 ? 6 : 5, UvOf(texture, kBark), 1.0f);
    const float step = (f.height - 0.55f - f.firstRim) / float(f.tiers - 1);
    for (int k = 0; k < f.tiers; ++k) {
        float rimY = f.firstRim + step * float(k);
        float apexY = k + 1 == f.tiers ? f.height : rimY + step * 1.9f;
        float radius = f.radius * (1.0f - 0.72f * float(k) / float(f.tiers));
        Mesh tier = Cone(radius, rimY, apexY, f.segments, UvOf(texture, f.needles), 1.0f, 0.45f, -0.12f,
                         uint32_t(k) + 40u);
        mesh.Append(RotatedY(tier, 0.9f * float(k)));
    }
    return mesh;
}
} // namespace

static bool BakeFirs(const std::string& root) {
    const Image texture = FirTexture();
    // Content is culled by a sphere of radius 1 around its foot: the taller a model, the
    // more its top can pop at the screen's edges, so firs stay below three units.
    const FirShape high = {2.6f, 0.4f, 0.85f, 5, 10, kNeedles};
    const FirShape low = {2.6f, 0.4f, 0.85f, 3, 6, kNeedles};
    const FirShape gray = {2.8f, 0.35f, 0.95f, 4, 9, kNeedlesGray};
    Mesh stump = Tube(0.21f, -0.05f, 0.17f, 0.28f, 8, UvOf(texture, kBark), 1.0f);
    stump.Append(Disc(0.17f, 0.28f, 8, UvOf(texture, kCut), true));
    return WriteTexture(root, "fir_bold_highpoly", texture) && WriteTexture(root, "fir_bold_lowpoly", texture) &&
           WriteModel(root, "fir_bold_highpoly", Fir(texture, high)) &&
           WriteModel(root, "fir_bold_lowpoly", Fir(texture, low)) &&
           WriteModel(root, "fir_gray", Fir(texture, gray)) && WriteModel(root, "stump", stump);
}
VELL_BAKE_STEP("firs", BakeFirs);
