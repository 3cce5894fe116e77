// Broadleaf trees: the meadow tree of location 0 (high- and low-poly) and the three
// woodland trees of location 1. A tree is a tapering trunk, a few branches and a crown of
// lumpy leaf masses; its texture holds the leaves above and the bark below.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Painting.h"

#include <cmath>

namespace {
// The texture is 512 by 512. The leaves take the whole top half and the bark the lower left
// quarter; any pixel outside both rectangles keeps the leaf colour that TreeTexture fills the
// image with.
const int kSize = 512;
const PixelRect kLeaves = {0, 0, 512, 256};
const PixelRect kBark = {0, 256, 256, 512};

// Birch bark: chalk white with short dark horizontal scars.
Rgba BirchBark(float s, float t) {
    // The noise runs ten times faster along t than along s, so each feature is thin in t and wide
    // in s.
    float scars = ValueNoise(s * 4.0f, t * 40.0f, 4, 71);
    // Only noise above 0.68 starts to darken, and it is fully dark by 0.78, so the scars stay
    // sparse dashes.
    float dash = SmoothStep(0.68f, 0.78f, scars);
    Rgba c = Shade(Palette::barkBirch, 0.9f + 0.15f * Fbm(s * 8.0f, t * 8.0f, 8, 3, 72));
    // Scaling by 0.9 leaves a trace of the lighter bark even in the darkest scar.
    return Mix(c, Palette::barkDark, dash * 0.9f);
}

// A birch look ignores `bark`, because BirchBark has its own colours and seeds. The leaves use
// `seed` and the bark uses `seed + 1`.
struct TreeLook {
    Rgba leaves;
    Rgba bark;
    bool birch;
    uint32_t seed;
};

Image TreeTexture(const TreeLook& look) {
    Image image(kSize, kSize, look.leaves);
    Paint(&image, kLeaves, [&](float s, float t) { return LeafMass(s, t, look.leaves, look.seed); });
    Paint(&image, kBark, [&](float s, float t) {
        return look.birch ? BirchBark(s, t) : Bark(s, t, look.bark, look.seed + 1);
    });
    return image;
}

// BakeTrees fills these fields by aggregate initialisation, so their order here is the order of
// the numbers there.
struct TreeShape {
    float trunkHeight, trunkRadius;
    int trunkSegments;
    int branches;
    int blobs;                // leaf masses in the crown
    int rings, segments;      // of each leaf mass
    float crownY, crownRadius;
    Vec3 stretch;             // scale of each leaf mass
    uint32_t seed;
};

Mesh Tree(const Image& texture, const TreeShape& s) {
    const UvRect bark = UvOf(texture, kBark), leaves = UvOf(texture, kLeaves);
    Mesh mesh = Tube(s.trunkRadius, -0.05f, s.trunkRadius * 0.55f, s.trunkHeight, s.trunkSegments, bark, 1.0f);
    for (int b = 0; b < s.branches; ++b) {
        // Steps of 2.1 radians (about 120 degrees) spread the branches round the trunk: 0.4, 2.5
        // and 4.6 for three branches.
        float angle = 2.1f * float(b) + 0.4f;
        Mesh branch = Tube(s.trunkRadius * 0.5f, 0.0f, s.trunkRadius * 0.2f, s.crownRadius * 0.9f, 5, bark, 1.0f);
        // The branch is tilted about z first and then turned about y. Turning first would lean
        // every branch in one plane.
        branch = RotatedZ(branch, 0.75f);
        // Each branch sits higher than the one before, at 0.65, 0.75 and 0.85 of the trunk height:
        // 0.975, 1.125 and 1.275 for a 1.5 trunk.
        mesh.Append(Translated(RotatedY(branch, angle), {0, s.trunkHeight * (0.65f + 0.1f * float(b)), 0}));
    }
    for (int k = 0; k < s.blobs; ++k) {
        Vec3 centre{0, s.crownY + 0.1f * s.crownRadius, 0};
        float r = s.crownRadius * 0.72f;
        // Mass 0 is the big central one. The others sit evenly on a ring of half the crown radius,
        // dropped and sized by hashes of k. With one mass the division below is never reached.
        if (k > 0) {
            float a = 2.0f * 3.14159265f * float(k) / float(s.blobs - 1) + 0.3f;
            float out = s.crownRadius * 0.5f;
            centre = {std::cos(a) * out, s.crownY - 0.25f * s.crownRadius * HashUnit(uint32_t(k), s.seed),
                      std::sin(a) * out};
            r = s.crownRadius * (0.55f + 0.15f * HashUnit(uint32_t(k), s.seed, 1));
        }
        // Adding k to the seed gives each mass its own lumps.
        Mesh blob = LumpySphere(r, s.rings, s.segments, 0.35f, s.seed + uint32_t(k), leaves, 1.0f);
        // The stretch is applied after the turn, so it scales along the world axes. The poplar's y
        // of 2.0 makes its crown tall whatever k turned it by.
        mesh.Append(Translated(Scaled(RotatedY(blob, float(k)), s.stretch), centre));
    }
    return mesh;
}
} // namespace

static bool BakeTrees(const std::string& root) {
    const Image meadow = TreeTexture({Palette::leaves, Palette::bark, false, 21});
    const TreeShape high = {1.5f, 0.13f, 7, 3, 4, 4, 8, 1.75f, 0.85f, {1, 0.85f, 1}, 23};
    // The low-poly tree shares the meadow texture, height and seed but has no branches, two
    // masses, and fewer trunk and mass segments.
    const TreeShape low = {1.5f, 0.13f, 5, 0, 2, 4, 6, 1.75f, 0.85f, {1.1f, 0.9f, 1.1f}, 23};

    const Image birch = TreeTexture({Palette::leavesLight, Palette::barkBirch, true, 31});
    const TreeShape birchShape = {2.2f, 0.09f, 6, 2, 3, 5, 7, 2.3f, 0.6f, {0.9f, 1.35f, 0.9f}, 33};
    const Image autumn = TreeTexture({Palette::leavesAutumn, Palette::bark, false, 41});
    const TreeShape autumnShape = {1.3f, 0.15f, 7, 3, 4, 4, 8, 1.6f, 0.95f, {1.05f, 0.8f, 1.05f}, 43};
    const Image poplar = TreeTexture({Palette::leavesDark, Palette::bark, false, 51});
    const TreeShape poplarShape = {1.0f, 0.11f, 6, 0, 3, 6, 7, 1.9f, 0.5f, {0.85f, 2.0f, 0.85f}, 53};

    // The && chain stops at the first failure and leaves the later files unwritten. The meadow
    // image is written under both names.
    return WriteTexture(root, "tree_highpoly", meadow) && WriteTexture(root, "tree_lowpoly", meadow) &&
           WriteModel(root, "tree_highpoly", Tree(meadow, high)) &&
           WriteModel(root, "tree_lowpoly", Tree(meadow, low)) && WriteTexture(root, "tree_type1", birch) &&
           WriteModel(root, "tree_type1", Tree(birch, birchShape)) && WriteTexture(root, "tree_type2", autumn) &&
           WriteModel(root, "tree_type2", Tree(autumn, autumnShape)) && WriteTexture(root, "tree_type3", poplar) &&
           WriteModel(root, "tree_type3", Tree(poplar, poplarShape));
}
VELL_BAKE_STEP("trees", BakeTrees);
