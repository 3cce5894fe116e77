// Ground textures of the locations. Each atlas has four quadrants, each a picture that
// tiles with itself: top left the ground (meadow grass; location 1: woodland floor),
// bottom left the ground below height zero (swamp), top right the overlay (forest floor);
// the bottom right is unused and repeats the ground. The alpha channel holds the
// transition tiles the terrain addresses with its third texture coordinate, in units of
// 1/128 of the atlas: alpha is the weight of the overlay. The normal map has the same
// quadrants, derived from the heights that shaded the pictures.
#include "tools/bake/BakeStep.h"
#include "tools/bake/Painting.h"

#include <cmath>

namespace {
const int kAtlas = 1024;
const int kQuadrant = kAtlas / 2;
const float kPi = 3.14159265f;

struct Surface {
    Rgba color;
    float height; // in texels of the quadrant, for the normal map
};

Surface Meadow(float s, float t) {
    // The quadrant repeats every two cells: no single feature may stand out, or the
    // repetition shows as a pattern.
    float patches = Fbm(s * 10.0f, t * 10.0f, 10, 4, 201);
    float tufts = Fbm(s * 40.0f, t * 40.0f, 40, 2, 202);
    float blades = ValueNoise(s * 160.0f, t * 40.0f, 160, 40, 203) * ValueNoise(s * 50.0f, t * 170.0f, 50, 170, 204);
    Rgba c = Mix(Shade(Palette::grass, 0.88f), Mix(Palette::grass, Palette::grassDry, 0.3f), SmoothStep(0.4f, 0.7f, patches));
    c = Shade(c, 0.72f + 0.35f * tufts + 0.35f * (blades - 0.25f));
    float flowers = ValueNoise(s * 90.0f, t * 90.0f, 90, 205);
    c = Mix(c, Palette::yellow, SmoothStep(0.93f, 0.96f, flowers) * 0.7f);
    return {c, 6.0f * tufts + 3.0f * blades};
}

Surface Swamp(float s, float t) {
    float mud = Fbm(s * 5.0f, t * 5.0f, 5, 4, 211);
    float moss = Fbm(s * 14.0f, t * 14.0f, 14, 3, 212);
    float fine = ValueNoise(s * 120.0f, t * 120.0f, 120, 213);
    Rgba c = Mix({0.27f, 0.24f, 0.15f, 1}, {0.33f, 0.40f, 0.18f, 1}, SmoothStep(0.4f, 0.65f, moss));
    c = Shade(c, 0.8f + 0.3f * fine);
    // Still water fills the hollows: dark, smooth and slightly blue.
    float water = SmoothStep(0.40f, 0.34f, mud);
    c = Mix(c, {0.14f, 0.20f, 0.20f, 1}, water);
    float height = (1.0f - water) * (8.0f * mud + 2.0f * moss + 1.5f * fine) + water * 8.0f * 0.37f;
    return {c, height};
}

Surface ForestFloor(float s, float t) {
    float litter = Fbm(s * 8.0f, t * 8.0f, 8, 4, 221);
    // Needles lie in two crossing directions: noise stretched along the diagonals.
    float needlesA = ValueNoise((s + t) * 160.0f, t * 24.0f, 160, 24, 222);
    float needlesB = ValueNoise((s - t) * 160.0f, s * 24.0f, 160, 24, 223);
    float needles = std::max(SmoothStep(0.6f, 0.8f, needlesA), SmoothStep(0.6f, 0.8f, needlesB));
    float moss = Fbm(s * 18.0f, t * 18.0f, 18, 3, 224);
    Rgba c = Mix({0.30f, 0.22f, 0.14f, 1}, {0.44f, 0.33f, 0.20f, 1}, litter);
    c = Mix(c, {0.52f, 0.38f, 0.22f, 1}, needles * 0.35f);
    c = Mix(c, {0.28f, 0.36f, 0.16f, 1}, SmoothStep(0.45f, 0.7f, moss) * 0.7f);
    return {c, 5.0f * litter + 2.0f * needles + 2.0f * moss};
}

// Location 1: the meadow's ground under fallen autumn leaves; same heights as the meadow,
// since both locations share one normal map.
Surface Woodland(float s, float t) {
    Surface meadow = Meadow(s, t);
    float leaves = ValueNoise(s * 36.0f, t * 36.0f, 36, 231);
    float drifts = Fbm(s * 4.0f, t * 4.0f, 4, 3, 232);
    Rgba leaf = Mix(Palette::leavesAutumn, {0.62f, 0.24f, 0.10f, 1}, ValueNoise(s * 140, t * 140, 140, 233));
    float cover = SmoothStep(0.6f, 0.75f, leaves + 0.35f * (drifts - 0.5f));
    meadow.color = Mix(Mix(meadow.color, Palette::grassDry, 0.3f), leaf, cover * 0.85f);
    return meadow;
}

// Overlay weight of the transition tiles at atlas position (u, v) in units of 1/128.
// Tiles are 32 units square; a cell's four corners sit half a unit inside its tile.
// Corners inside the forest band get the overlay; the border between overlay and ground
// meets every tile edge at its middle, so neighbouring cells join without seams, and
// wanders inside the tile.
float TransitionAlpha(float u, float v) {
    const int tx = int(u / 32.0f), ty = int(v / 32.0f);
    const float s = Clamp01((u - 32.0f * float(tx) - 0.5f) / 31.0f);
    const float t = Clamp01((v - 32.0f * float(ty) - 0.5f) / 31.0f);
    const float window = std::sin(kPi * s) * std::sin(kPi * t);
    const float wobble = window * (0.22f * (Fbm(s * 4.0f, t * 4.0f, 4, 3, 241) - 0.5f) +
                                   0.08f * (ValueNoise(s * 24.0f, t * 24.0f, 24, 242) - 0.5f));
    auto overlayFrom = [&](float distanceFromOutside) {
        return SmoothStep(0.42f, 0.58f, distanceFromOutside + wobble);
    };
    const float toCorner = std::sqrt((1.0f - s) * (1.0f - s) + t * t); // distance to (s 1, t 0)
    if (ty == 0 && tx == 0) return 1.0f;                             // no corner outside
    if (ty == 0 && tx == 1) return 0.0f;                             // every corner outside
    if (ty == 0 && tx == 2) return 1.0f - overlayFrom(toCorner);     // one corner inside
    if (ty == 1 && tx == 0) return overlayFrom(s);                   // the s = 0 side outside
    if (ty == 1 && tx == 1) return overlayFrom(toCorner);            // one corner outside
    return 1.0f;
}

// One quadrant's picture and heights.
struct Quadrant {
    Image color;
    std::vector<float> heights;
};

Quadrant BuildQuadrant(Surface (*surface)(float, float)) {
    Quadrant q{Image(kQuadrant, kQuadrant, {0, 0, 0, 1}), std::vector<float>(size_t(kQuadrant) * kQuadrant)};
    for (int y = 0; y < kQuadrant; ++y) {
        for (int x = 0; x < kQuadrant; ++x) {
            Surface here = surface((float(x) + 0.5f) / kQuadrant, (float(y) + 0.5f) / kQuadrant);
            q.color.At(x, y) = here.color;
            q.heights[size_t(y) * kQuadrant + x] = here.height;
        }
    }
    return q;
}

// The quadrants in their places (the ground also in the unused one) with the transition
// tiles in alpha.
Image BuildAtlas(const Quadrant& ground, const Quadrant& swamp, const Quadrant& forest) {
    Image atlas(kAtlas, kAtlas, {0, 0, 0, 1});
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            const bool right = x >= kQuadrant, bottom = y >= kQuadrant;
            const Quadrant& q = right && !bottom ? forest : (!right && bottom ? swamp : ground);
            Rgba c = q.color.At(x % kQuadrant, y % kQuadrant);
            c.a = TransitionAlpha((float(x) + 0.5f) * 128.0f / kAtlas, (float(y) + 0.5f) * 128.0f / kAtlas);
            atlas.At(x, y) = c;
        }
    }
    return atlas;
}

// Each quadrant's normals from its own heights, wrapping inside the quadrant.
Image AtlasNormals(const Quadrant& ground, const Quadrant& swamp, const Quadrant& forest) {
    const Image parts[3] = {NormalMapFromHeights(ground.heights, kQuadrant, kQuadrant, 0.35f),
                            NormalMapFromHeights(swamp.heights, kQuadrant, kQuadrant, 0.35f),
                            NormalMapFromHeights(forest.heights, kQuadrant, kQuadrant, 0.35f)};
    Image normals(kAtlas, kAtlas, {0.5f, 0.5f, 1, 1});
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            const bool right = x >= kQuadrant, bottom = y >= kQuadrant;
            const Image& part = right && !bottom ? parts[2] : (!right && bottom ? parts[1] : parts[0]);
            normals.At(x, y) = part.At(x % kQuadrant, y % kQuadrant);
        }
    }
    return normals;
}

// The simple tile: one picture per cell whose outer 3 % shows only at region edges, as
// a darker rim with a light bevel.
const int kSimple = 256;
float SimpleRim(float s, float t) {
    float edge = std::min(std::min(s, 1.0f - s), std::min(t, 1.0f - t));
    return 1.0f - SmoothStep(0.015f, 0.03f, edge);
}
} // namespace

static bool BakeLocations(const std::string& root) {
    const std::string folder = root + "/locations/";
    const Quadrant meadow = BuildQuadrant(Meadow), woodland = BuildQuadrant(Woodland);
    const Quadrant swamp = BuildQuadrant(Swamp), forest = BuildQuadrant(ForestFloor);

    Image simple(kSimple, kSimple, Palette::grass);
    std::vector<float> simpleHeights(size_t(kSimple) * kSimple);
    Paint(&simple, {0, 0, kSimple, kSimple}, [&](float s, float t) {
        Surface meadow = Meadow(s, t);
        float rim = SimpleRim(s, t);
        simpleHeights[size_t(t * kSimple) * kSimple + size_t(s * kSimple)] = meadow.height * (1.0f - rim) - 6.0f * rim;
        return Mix(meadow.color, Shade(Palette::bark, 0.8f), rim);
    });

    return WriteDds(folder + "location0.dds", BuildAtlas(meadow, swamp, forest), false) &&
           WriteDds(folder + "location1.dds", BuildAtlas(woodland, swamp, forest), false) &&
           WriteDds(folder + "location0normals.dds", AtlasNormals(meadow, swamp, forest)) &&
           WritePng(folder + "simpleTiles.png", simple) &&
           WriteDds(folder + "simpleNormals.dds", NormalMapFromHeights(simpleHeights, kSimple, kSimple, 0.35f));
}
VELL_BAKE_STEP("locations", BakeLocations);
