// Procedural mesh primitives for the content baker. Meshes are triangle lists in the
// game's static model layout (position, normal, texture coordinate), left-handed, y up.
// Every triangle is wound clockwise as seen from the side its normal points to, which
// is the front face the rasteriser keeps with back-face culling.
#pragma once
#include "world/StaticModelFile.h"

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of a model's texture: u0, v0 top-left, u1, v1 bottom-right.
struct UvRect {
    float u0, v0, u1, v1;
    float U(float s) const { return u0 + (u1 - u0) * s; }
    float V(float t) const { return v0 + (v1 - v0) * t; }
};

struct Vec3 {
    float x, y, z;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 Cross(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Normalize(Vec3 v);

struct Mesh {
    std::vector<StaticModelVertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t AddVertex(Vec3 position, Vec3 normal, float u, float v);
    // Adds triangle (a, b, c), swapping two corners when needed so that the face is
    // front-facing from the side `outside` points to.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outside);
    void Append(const Mesh& other);
};

// Transforms applied to positions and normals.
Mesh Translated(Mesh mesh, Vec3 offset);
Mesh Scaled(Mesh mesh, Vec3 factors);
Mesh RotatedY(Mesh mesh, float angle); // turns +x towards +z
Mesh RotatedX(Mesh mesh, float angle); // turns +y towards +z
Mesh RotatedZ(Mesh mesh, float angle); // turns +x towards +y

// Side of a truncated cone around the y axis from radius r0 at y0 to r1 at y1, with
// `segments` sides. The texture rectangle is wrapped `uRepeat` times around it, v running
// from the top (t = 0 at y1) to the bottom (t = 1 at y0). Normals follow the slope,
// tilted up by `lift` (0 = true surface normals) for softer lighting of foliage.
Mesh Tube(float r0, float y0, float r1, float y1, int segments, const UvRect& uv, float uRepeat,
          float lift = 0.0f);

// A cone from its apex at yApex down to its rim (radius r at height yRim), with a ring
// halfway down the slant whose radius is scaled by 1 + `bulge` (below 0 the sides sag,
// above 0 they dome). The rim's radius varies a little, seeded by `seed`. v runs from
// the apex (v0) to the rim (v1); normals are tilted up by `lift`.
Mesh Cone(float r, float yRim, float yApex, int segments, const UvRect& uv, float uRepeat, float lift,
          float bulge = 0.0f, uint32_t seed = 0);

// A flat disc at height y facing up (or down), mapped to the inscribed circle of `uv`.
Mesh Disc(float r, float y, int segments, const UvRect& uv, bool faceUp);

// A sphere of radius r with `rings` latitude bands and `segments` longitude sides whose
// radius varies by up to `lump` (a fraction) with a seeded smooth noise; normals are
// averaged from the displaced faces. The texture rectangle wraps `uRepeat` times.
Mesh LumpySphere(float r, int rings, int segments, float lump, uint32_t seed, const UvRect& uv,
                 float uRepeat);

// A flat strip along `points` (a centre line) with half-widths `halfWidths`, spread
// along `side` (a unit vector across the strip). Texture: u across (0 at -side, 1 at
// +side), v along the line (v0 at the first point, v1 at the last). Both faces are
// emitted, each with its face normal tilted up by `lift`, so that leaves and blades are
// seen and lit from either side.
Mesh Strip(const std::vector<Vec3>& points, const std::vector<float>& halfWidths, Vec3 side,
           const UvRect& uv, float lift);

// A box between the corners `lo` and `hi`; every face is mapped to the whole of `uv`.
Mesh Box(Vec3 lo, Vec3 hi, const UvRect& uv);

// One cross-section of a Loft: an ellipse around `centre` with half-width `side` along
// the loft's side axis and half-depth `depth` along its depth axis.
struct LoftRing {
    Vec3 centre;
    float side, depth;
};

// Which ends of a Loft get a flat cap; an end buried inside another part needs none.
enum LoftCaps { kOpenEnds = 0, kCapFirst = 1, kCapLast = 2, kCapBoth = 3 };

// A tube through `rings` (two or more), each an ellipse of `segments` corners, with flat
// caps on the ends `caps` names. The side axis is world x made perpendicular to the line
// from the first to the last centre (world z when that line runs along x); the depth
// axis completes the frame. Texture: u wraps once around, starting on +depth; v runs
// from v0 at the first ring to v1 at the last; the caps take the middle of `uv`.
Mesh Loft(const std::vector<LoftRing>& rings, int segments, const UvRect& uv, int caps = kCapBoth);

// A two-ring Loft from `a` to `b`: the simplest limb or handle.
Mesh Segment(Vec3 a, Vec3 b, float sideA, float depthA, float sideB, float depthB, int segments,
             const UvRect& uv);

// An ellipsoid with the given radii: a smooth LumpySphere scaled. u runs around from +x
// towards +z, so the -z side (the front of a character) sits at u = 0.75; v runs from
// the top (v0) to the bottom (v1).
Mesh Ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments, const UvRect& uv);

// Writes the mesh as a static model file "static_models/<name>.bin" under `root`.
bool WriteModel(const std::string& root, const std::string& name, const Mesh& mesh);
