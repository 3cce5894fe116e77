/*
 * Builds triangle meshes for static models in code and writes them to disk. Each primitive adds
 * its vertices first and then its triangles through AddTriangle, which fixes the winding from an
 * outside direction, so no caller orders corners by hand. The transforms run every vertex through
 * Mapped and return the changed mesh, and Append joins meshes by shifting the added indices.
 * Ellipsoid and Segment are built from LumpySphere and Loft, and WriteModel stores the finished
 * arrays.
 */
#include "tools/bake/MeshKit.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/TextureKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const float kPi = 3.14159265f;

DirectX::XMFLOAT3 ToFloat3(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromFloat3(const DirectX::XMFLOAT3& v) { return {v.x, v.y, v.z}; }

// Adds `lift` to the normal's y part and renormalises: a horizontal normal (1, 0, 0) with lift 1
// becomes about (0.707, 0.707, 0), so sideways-facing foliage still catches light from above.
Vec3 Lifted(Vec3 normal, float lift) { return Normalize(normal + Vec3{0, lift, 0}); }

// Applies `f` to every position and `g` to every normal (normals renormalised).
Mesh Mapped(Mesh mesh, const std::function<Vec3(Vec3)>& f, const std::function<Vec3(Vec3)>& g) {
    // The mesh is taken by value and changed in place; every caller below moves its argument in.
    for (StaticModelVertex& v : mesh.vertices) {
        v.position = ToFloat3(f(FromFloat3(v.position)));
        // Renormalising after g is needed because g need not keep unit length, as with Scaled
        // dividing by its factors.
        v.normal = ToFloat3(Normalize(g(FromFloat3(v.normal))));
    }
    return mesh;
}

// Quads between consecutive rings of `columns` vertices each, starting at vertex `first`.
void ConnectRings(Mesh* mesh, uint32_t first, int rings, int columns, bool outwardFromAxis) {
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            // a and b are neighbouring vertices of ring i, c and d the same columns on ring i + 1;
            // each quad becomes (a, b, c) and (b, d, c).
            uint32_t a = first + uint32_t(i * columns + j), b = a + 1;
            uint32_t c = a + uint32_t(columns), d = c + 1;
            const StaticModelVertex& va = mesh->vertices[a];
            Vec3 outside = FromFloat3(va.normal);
            // The hint is the vertex's horizontal offset from the y axis, so the quad faces away
            // from the axis; the small share of the normal decides when that offset is zero, as on
            // a ring of radius 0. Vertex a's data serves both triangles.
            if (outwardFromAxis) outside = Vec3{va.position.x, 0, va.position.z} + outside * 0.01f;
            mesh->AddTriangle(a, b, c, outside);
            mesh->AddTriangle(b, d, c, outside);
        }
    }
}
} // namespace

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Vectors shorter than 1e-12 come back as +y instead of dividing by almost zero, so a degenerate
// cross product still yields a unit normal.
Vec3 Normalize(Vec3 v) {
    float len = std::sqrt(Dot(v, v));
    return len > 1e-12f ? v * (1.0f / len) : Vec3{0, 1, 0};
}

// The returned index is the vertex count before the push, which callers keep to name this vertex
// in AddTriangle.
uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, float u, float v) {
    vertices.push_back({ToFloat3(position), ToFloat3(Normalize(normal)), {u, v}});
    return uint32_t(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outside) {
    // Only the sign of the dot product matters, so `outside` need not be unit length; a degenerate
    // triangle gives 0 and keeps its given order.
    Vec3 pa = FromFloat3(vertices[a].position), pb = FromFloat3(vertices[b].position);
    Vec3 pc = FromFloat3(vertices[c].position);
    // With y up and left-handed axes, cross(b - a, c - a) points towards the viewer for
    // whom a, b, c run clockwise.
    if (Dot(Cross(pb - pa, pc - pa), outside) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::Append(const Mesh& other) {
    // Indices of `other` are shifted by the current vertex count: appending to a mesh of 10
    // vertices turns other's index 0 into 10.
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

Mesh Translated(Mesh mesh, Vec3 offset) {
    return Mapped(std::move(mesh), [&](Vec3 p) { return p + offset; }, [](Vec3 n) { return n; });
}

// Scaling by (1, 2, 1) turns the normal (0.707, 0.707, 0) into (0.707, 0.354, 0) before Mapped
// renormalises it, leaning it towards the stretched sides.
Mesh Scaled(Mesh mesh, Vec3 f) {
    // Normals transform with the inverse transpose: divide by the factors.
    return Mapped(std::move(mesh), [&](Vec3 p) { return Vec3{p.x * f.x, p.y * f.y, p.z * f.z}; },
                  [&](Vec3 n) { return Vec3{n.x / f.x, n.y / f.y, n.z / f.z}; });
}

Mesh RotatedY(Mesh mesh, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // A rotation keeps lengths and angles, so one function serves positions and normals; at angle
    // π/2 this one sends (1, 0, 0) to (0, 0, 1).
    auto r = [=](Vec3 p) { return Vec3{p.x * c - p.z * s, p.y, p.x * s + p.z * c}; };
    return Mapped(std::move(mesh), r, r);
}

Mesh RotatedX(Mesh mesh, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    auto r = [=](Vec3 p) { return Vec3{p.x, p.y * c - p.z * s, p.y * s + p.z * c}; };
    return Mapped(std::move(mesh), r, r);
}

Mesh RotatedZ(Mesh mesh, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    auto r = [=](Vec3 p) { return Vec3{p.x * c - p.y * s, p.x * s + p.y * c, p.z}; };
    return Mapped(std::move(mesh), r, r);
}

Mesh Tube(float r0, float y0, float r1, float y1, int segments, const UvRect& uv, float uRepeat, float lift) {
    Mesh mesh;
    const float height = y1 - y0;
    // Ring 0 is the top (r1 at y1) so its row carries v0; ring 1 is the bottom with v1.
    for (int ring = 0; ring < 2; ++ring) {
        const float r = ring == 0 ? r1 : r0, y = ring == 0 ? y1 : y0;
        // j runs to `segments` inclusive: the last vertex repeats the first position with u =
        // uRepeat, giving the texture a seam instead of a jump back to u = 0.
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * float(j) / float(segments);
            // This vector is perpendicular to the slant: a cylinder (r0 = r1) gets horizontal
            // normals, and a tube from r0 = 1 at the bottom to r1 = 0 one unit higher gets normals
            // 45 degrees above horizontal.
            Vec3 normal = Lifted({std::cos(a) * height, r0 - r1, std::sin(a) * height}, lift);
            mesh.AddVertex({std::cos(a) * r, y, std::sin(a) * r}, normal,
                           uv.U(float(j) / float(segments) * uRepeat), ring == 0 ? uv.v0 : uv.v1);
        }
    }
    ConnectRings(&mesh, 0, 2, segments + 1, true);
    return mesh;
}

Mesh Cone(float r, float yRim, float yApex, int segments, const UvRect& uv, float uRepeat, float lift,
          float bulge, uint32_t seed) {
    Mesh mesh;
    const float bend = 0.5f;
    // The middle ring sits halfway between apex and rim with half the rim radius scaled by 1 +
    // bulge: r = 2 and bulge 0.2 give 1.2 instead of the straight-slope 1.0, so the sides dome.
    const float midR = r * bend * (1.0f + bulge), midY = yApex + (yRim - yApex) * bend;
    // Normal of a slant section from (ra, ya) to (rb, yb) at angle a, outward and up.
    auto slant = [](float a, float ra, float ya, float rb, float yb) {
        // For a section running down and out (ya > yb, rb > ra) both the radial and the y parts
        // are positive, so the normal points outward and up.
        return Normalize({std::cos(a) * (ya - yb), rb - ra, std::sin(a) * (ya - yb)});
    };
    // Apex: one vertex per segment so that each side keeps its own normal.
    for (int j = 0; j < segments; ++j) {
        // Apex vertex j sits at the angle of the middle of side j, between columns j and j + 1, so
        // its normal is that side's slope.
        float a = 2.0f * kPi * (float(j) + 0.5f) / float(segments);
        mesh.AddVertex({0, yApex, 0}, Lifted(slant(a, 0, yApex, midR, midY), lift),
                       uv.U((float(j) + 0.5f) / float(segments) * uRepeat), uv.v0);
    }
    const uint32_t midFirst = uint32_t(mesh.vertices.size());
    for (int ring = 0; ring < 2; ++ring) {
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * float(j) / float(segments);
            // A little seeded unevenness of the rim keeps tiers from looking turned.
            float jitter = 1.0f + 0.12f * (HashUnit(uint32_t(j % segments), seed, uint32_t(ring)) - 0.5f);
            float rr = (ring == 0 ? midR : r * jitter), yy = ring == 0 ? midY : yRim;
            // On the middle ring the normals of the slopes above and below are summed and then
            // normalised, averaging the crease; the rim takes only the lower slope.
            Vec3 n = ring == 0 ? slant(a, 0, yApex, midR, midY) + slant(a, midR, midY, r, yRim)
                               : slant(a, midR, midY, r, yRim);
            mesh.AddVertex({std::cos(a) * rr, yy, std::sin(a) * rr}, Lifted(Normalize(n), lift),
                           uv.U(float(j) / float(segments) * uRepeat), ring == 0 ? uv.V(bend) : uv.v1);
        }
    }
    for (int j = 0; j < segments; ++j) {
        const StaticModelVertex& apex = mesh.vertices[uint32_t(j)];
        mesh.AddTriangle(uint32_t(j), midFirst + uint32_t(j), midFirst + uint32_t(j) + 1,
                         FromFloat3(apex.normal));
    }
    ConnectRings(&mesh, midFirst, 2, segments + 1, true);
    return mesh;
}

Mesh Disc(float r, float y, int segments, const UvRect& uv, bool faceUp) {
    Mesh mesh;
    Vec3 normal{0, faceUp ? 1.0f : -1.0f, 0};
    // No seam copy is needed: the texture is a planar projection onto the circle inscribed in
    // `uv`, so u and v follow cos a and sin a.
    uint32_t centre = mesh.AddVertex({0, y, 0}, normal, uv.U(0.5f), uv.V(0.5f));
    for (int j = 0; j < segments; ++j) {
        float a = 2.0f * kPi * float(j) / float(segments);
        mesh.AddVertex({std::cos(a) * r, y, std::sin(a) * r}, normal, uv.U(0.5f + 0.5f * std::cos(a)),
                       uv.V(0.5f + 0.5f * std::sin(a)));
    }
    for (int j = 0; j < segments; ++j) {
        // The fan closes through (j + 1) % segments, and using the fixed normal as outside turns
        // every triangle the same way.
        mesh.AddTriangle(centre, 1 + uint32_t(j), 1 + uint32_t((j + 1) % segments), normal);
    }
    return mesh;
}

Mesh LumpySphere(float r, int rings, int segments, float lump, uint32_t seed, const UvRect& uv, float uRepeat) {
    // Logical grid: rows 0 and `rings` are the poles; columns wrap around.
    auto point = [&](int i, int j) -> Vec3 {
        // Each pole is one point with its own hashed radius, so every column of row 0 or row
        // `rings` lands on the same place.
        if (i <= 0) return {0, r * (1.0f + lump * (HashUnit(seed, 1) - 0.5f)), 0};
        if (i >= rings) return {0, -r * (1.0f + lump * (HashUnit(seed, 2) - 0.5f)), 0};
        // Wrapping lets the central differences below read columns −1 and `segments`, and makes
        // the seam column repeat column 0's point exactly.
        int jw = ((j % segments) + segments) % segments;
        float polar = kPi * float(i) / float(rings), a = 2.0f * kPi * float(jw) / float(segments);
        float rr = r * (1.0f + lump * (HashUnit(uint32_t(i), uint32_t(jw), seed) - 0.5f));
        return {std::sin(polar) * std::cos(a) * rr, std::cos(polar) * rr, std::sin(polar) * std::sin(a) * rr};
    };
    auto normalAt = [&](int i, int j) -> Vec3 {
        if (i <= 0) return {0, 1, 0};
        if (i >= rings) return {0, -1, 0};
        // Central differences across longitude and latitude on the displaced surface; next to a
        // pole the latitude difference reaches the pole point. The sign is then chosen so the
        // normal points away from the centre.
        Vec3 du = point(i, j + 1) - point(i, j - 1), dv = point(i + 1, j) - point(i - 1, j);
        Vec3 n = Normalize(Cross(du, dv));
        return Dot(n, point(i, j)) < 0.0f ? n * -1.0f : n;
    };
    Mesh mesh;
    for (int i = 0; i <= rings; ++i) {
        for (int j = 0; j <= segments; ++j) {
            mesh.AddVertex(point(i, j), normalAt(i, j), uv.U(float(j) / float(segments) * uRepeat),
                           uv.V(float(i) / float(rings)));
        }
    }
    const int columns = segments + 1;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            uint32_t a = uint32_t(i * columns + j), b = a + 1, c = a + uint32_t(columns), d = c + 1;
            // Twice the midpoint of the quad's diagonal, pointing out from the origin the sphere
            // is built around.
            Vec3 centre = point(i, j) + point(i + 1, j + 1);
            // In the top row a and b are both the pole, so (a, b, c) has no area and is skipped;
            // in the bottom row c and d are, and (b, d, c) is skipped.
            if (i > 0) mesh.AddTriangle(a, b, c, centre);
            if (i + 1 < rings) mesh.AddTriangle(b, d, c, centre);
        }
    }
    return mesh;
}

Mesh Strip(const std::vector<Vec3>& points, const std::vector<float>& halfWidths, Vec3 side,
           const UvRect& uv, float lift) {
    Mesh mesh;
    // Needs at least two points and one half-width per point: v divides by n − 1.
    const size_t n = points.size();
    for (int face = 0; face < 2; ++face) {
        // Each face gets its own vertex copies so the two sides carry opposite normals.
        const uint32_t first = uint32_t(mesh.vertices.size());
        for (size_t k = 0; k < n; ++k) {
            // A central difference along the line, one-sided at the two ends.
            Vec3 along = points[std::min(k + 1, n - 1)] - points[k > 0 ? k - 1 : 0];
            Vec3 normal = Normalize(Cross(side, along)) * (face == 0 ? 1.0f : -1.0f);
            normal = Lifted(normal, lift);
            float v = uv.V(float(k) / float(n - 1));
            mesh.AddVertex(points[k] - side * halfWidths[k], normal, uv.u0, v);
            mesh.AddVertex(points[k] + side * halfWidths[k], normal, uv.u1, v);
        }
        for (size_t k = 0; k + 1 < n; ++k) {
            uint32_t a = first + uint32_t(2 * k), b = a + 1, c = a + 2, d = a + 3;
            Vec3 along = points[k + 1] - points[k];
            Vec3 outside = Cross(side, along) * (face == 0 ? 1.0f : -1.0f);
            // A zero half-width collapses a and b (or c and d) onto one point and that triangle is
            // left out: half-widths {0, 0.3, 0} give only (b, d, c) in the first quad and only (a,
            // b, c) in the last.
            if (halfWidths[k] > 0.0f) mesh.AddTriangle(a, b, c, outside);
            if (halfWidths[k + 1] > 0.0f) mesh.AddTriangle(b, d, c, outside);
        }
    }
    return mesh;
}

Mesh Box(Vec3 lo, Vec3 hi, const UvRect& uv) {
    Mesh mesh;
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    // One face per axis and side, each with its own four vertices so the normals stay flat: 24
    // vertices and 12 triangles.
    for (int a = 0; a < 3; ++a) {
        for (int side = 0; side < 2; ++side) {
            float normal[3] = {0, 0, 0};
            normal[a] = side ? 1.0f : -1.0f;
            const Vec3 n{normal[0], normal[1], normal[2]};
            const uint32_t first = uint32_t(mesh.vertices.size());
            for (int k = 0; k < 4; ++k) {
                // k = 0..3 give (s, t) = (0, 0), (1, 0), (1, 1), (0, 1), going round the
                // rectangle, so (0, 1, 2) and (0, 2, 3) cover it.
                const float s = (k == 1 || k == 2) ? 1.0f : 0.0f, t = k >= 2 ? 1.0f : 0.0f;
                float p[3];
                p[a] = side ? high[a] : low[a];
                p[(a + 1) % 3] = s > 0.0f ? high[(a + 1) % 3] : low[(a + 1) % 3];
                p[(a + 2) % 3] = t > 0.0f ? high[(a + 2) % 3] : low[(a + 2) % 3];
                mesh.AddVertex({p[0], p[1], p[2]}, n, uv.U(s), uv.V(t));
            }
            mesh.AddTriangle(first, first + 1, first + 2, n);
            mesh.AddTriangle(first, first + 2, first + 3, n);
        }
    }
    return mesh;
}

Mesh Loft(const std::vector<LoftRing>& rings, int segments, const UvRect& uv, int caps) {
    Mesh mesh;
    // rings needs at least two entries; when the first and last centres coincide, Normalize turns
    // the zero axis into +y.
    const Vec3 axis = Normalize(rings.back().centre - rings.front().centre);
    const Vec3 reference = std::fabs(axis.x) < 0.95f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    // Removing reference's part along the axis makes side perpendicular to it; z replaces x when
    // the axis lies almost along x, where that difference would nearly vanish.
    const Vec3 side = Normalize(reference - axis * Dot(reference, axis));
    const Vec3 depth = Cross(axis, side);
    const int count = int(rings.size());
    for (int i = 0; i < count; ++i) {
        const LoftRing& r = rings[size_t(i)];
        // Slope of the surface along the axis, from the neighbouring rings.
        const LoftRing& before = rings[size_t(std::max(i - 1, 0))];
        const LoftRing& after = rings[size_t(std::min(i + 1, count - 1))];
        const float run = std::sqrt(Dot(after.centre - before.centre, after.centre - before.centre));
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * kPi * float(j) / float(segments);
            const float c = std::cos(a), s = std::sin(a);
            // At a = 0 the offset is r.depth along +depth, where u = 0 starts.
            const Vec3 out = side * (r.side * s) + depth * (r.depth * c);
            // The ellipse's normal, tilted by the change of radius along the axis.
            const float afterR = std::sqrt(after.side * after.side * s * s + after.depth * after.depth * c * c);
            const float beforeR = std::sqrt(before.side * before.side * s * s + before.depth * before.depth * c * c);
            // (s / side, c / depth) is the ellipse's gradient direction at this corner; the max
            // guards a ring of zero size.
            Vec3 n = side * (s / std::max(r.side, 1e-4f)) + depth * (c / std::max(r.depth, 1e-4f));
            // Scaling by run and subtracting the radius change along the axis tilts the normal
            // back against a widening tube: run 2 with growth 2 leans it 45 degrees towards −axis.
            // At the end rings one neighbour is the ring itself.
            n = Normalize(n) * std::max(run, 1e-4f) - axis * (afterR - beforeR);
            mesh.AddVertex(r.centre + out, n, uv.U(float(j) / float(segments)),
                           uv.V(float(i) / float(count - 1)));
        }
    }
    const int columns = segments + 1;
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = uint32_t(i * columns + j), b = a + 1, c = a + uint32_t(columns), d = c + 1;
            const Vec3 mid = (rings[size_t(i)].centre + rings[size_t(i + 1)].centre) * 0.5f;
            auto outside = [&](uint32_t k) {
                const DirectX::XMFLOAT3& p = mesh.vertices[k].position;
                return Vec3{p.x, p.y, p.z} - mid;
            };
            // Corners a and d relative to the midpoint of the two ring centres sum to a vector
            // pointing away from the tube's axis, which picks the outward winding.
            mesh.AddTriangle(a, b, c, outside(a) + outside(d));
            mesh.AddTriangle(b, d, c, outside(a) + outside(d));
        }
    }
    for (int end = 0; end < 2; ++end) {
        if (!(caps & (end == 0 ? kCapFirst : kCapLast))) continue;
        const LoftRing& r = end == 0 ? rings.front() : rings.back();
        const Vec3 n = end == 0 ? axis * -1.0f : axis;
        // Cap vertices are separate from the wall's so the cap keeps the flat ±axis normal; the
        // fan starts from this centre index.
        const uint32_t centre = mesh.AddVertex(r.centre, n, uv.U(0.5f), uv.V(0.5f));
        for (int j = 0; j < segments; ++j) {
            const float a = 2.0f * kPi * float(j) / float(segments);
            mesh.AddVertex(r.centre + side * (r.side * std::sin(a)) + depth * (r.depth * std::cos(a)), n,
                           uv.U(0.5f + 0.5f * std::sin(a)), uv.V(0.5f + 0.5f * std::cos(a)));
        }
        for (int j = 0; j < segments; ++j) {
            mesh.AddTriangle(centre, centre + 1 + uint32_t(j), centre + 1 + uint32_t((j + 1) % segments), n);
        }
    }
    return mesh;
}

Mesh Segment(Vec3 a, Vec3 b, float sideA, float depthA, float sideB, float depthB, int segments,
             const UvRect& uv) {
    return Loft({{a, sideA, depthA}, {b, sideB, depthB}}, segments, uv);
}

Mesh Ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments, const UvRect& uv) {
    // A unit sphere with lump 0 is smooth; Scaled then corrects the normals for unequal radii
    // before the move to `centre`.
    return Translated(Scaled(LumpySphere(1.0f, rings, segments, 0.0f, 0, uv, 1.0f), radii), centre);
}

bool WriteModel(const std::string& root, const std::string& name, const Mesh& mesh) {
    ByteWriter w;
    // The file holds the vertex count, the index count, then the raw in-memory bytes of both
    // arrays.
    w.Put(uint32_t(mesh.vertices.size()));
    w.Put(uint32_t(mesh.indices.size()));
    w.PutBytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(StaticModelVertex));
    w.PutBytes(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    return WriteFileIfChanged(root + "/static_models/" + name + ".bin", w.bytes);
}
