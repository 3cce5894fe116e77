/*
 * Builds a terrain region's mesh in steps that must run in order. AllocateRegionGrids sizes the
 * grids, BuildHeights samples the ground function over the region plus a one-vertex border,
 * BuildNormalsAndTangents differences those heights, and BuildRegionVertices writes four vertices
 * per cell. Each cell's texture rectangles come from the tile functions. Each tile function picks
 * an atlas quadrant and pulls the quadrant's outer edges in by half a texel.
 */
#include "world/RegionMesh.h"

#include "core/Const.h"
#include "core/Mediator.h"
#include "world/SuperFunct.h"

#include <cmath>

namespace {

// Transition tiles: (u, v) of V00, V01, V10 and V11 in units of 1/128 of the texture.
// Quarter-size squares inset by half a unit; the diagonal cases 6 and 9 use the case-0 tile.
const float kTransitionTiles[16][4][2] = {
    /* 0 */ {{0.5f, 0.5f}, {31.5f, 0.5f}, {0.5f, 31.5f}, {31.5f, 31.5f}},
    /* 1 */ {{63.5f, 32.5f}, {63.5f, 63.5f}, {32.5f, 32.5f}, {32.5f, 63.5f}},
    /* 2 */ {{32.5f, 32.5f}, {32.5f, 63.5f}, {63.5f, 32.5f}, {63.5f, 63.5f}},
    /* 3 */ {{0.5f, 32.5f}, {31.5f, 32.5f}, {0.5f, 63.5f}, {31.5f, 63.5f}},
    /* 4 */ {{63.5f, 63.5f}, {63.5f, 32.5f}, {32.5f, 63.5f}, {32.5f, 32.5f}},
    /* 5 */ {{0.5f, 63.5f}, {0.5f, 32.5f}, {31.5f, 63.5f}, {31.5f, 32.5f}},
    /* 6 */ {{0.5f, 0.5f}, {31.5f, 0.5f}, {0.5f, 31.5f}, {31.5f, 31.5f}},
    /* 7 */ {{64.5f, 31.5f}, {64.5f, 0.5f}, {95.5f, 31.5f}, {95.5f, 0.5f}},
    /* 8 */ {{32.5f, 63.5f}, {32.5f, 32.5f}, {63.5f, 63.5f}, {63.5f, 32.5f}},
    /* 9 */ {{0.5f, 0.5f}, {31.5f, 0.5f}, {0.5f, 31.5f}, {31.5f, 31.5f}},
    /* 10 */ {{31.5f, 63.5f}, {31.5f, 32.5f}, {0.5f, 63.5f}, {0.5f, 32.5f}},
    /* 11 */ {{95.5f, 31.5f}, {95.5f, 0.5f}, {64.5f, 31.5f}, {64.5f, 0.5f}},
    /* 12 */ {{31.5f, 32.5f}, {0.5f, 32.5f}, {31.5f, 63.5f}, {0.5f, 63.5f}},
    /* 13 */ {{64.5f, 0.5f}, {64.5f, 31.5f}, {95.5f, 0.5f}, {95.5f, 31.5f}},
    /* 14 */ {{95.5f, 0.5f}, {95.5f, 31.5f}, {64.5f, 0.5f}, {64.5f, 31.5f}},
    /* 15 */ {{32.5f, 0.5f}, {63.5f, 0.5f}, {32.5f, 31.5f}, {63.5f, 31.5f}},
};

// All four corner bits of TransitionCase set (1 | 2 | 4 | 8); location 1 gives every cell this
// case.
const int kAllCornersOutside = 15;

// Half a texel of a 64-texel quadrant: keeps bilinear filtering inside the quadrant.
const float kInsetLow = 0.0078125f;
// These are 0.5 and 1 moved inward by 1/128, for quadrant edges that meet the atlas middle or far
// side.
const float kInsetMidLow = 0.4921875f;
const float kInsetMidHigh = 0.5078125f;
const float kInsetHigh = 0.9921875f;

bool OutsideBand(float h) { return !(h > -0.7f && h < 0.7f); }

// The comparison is exact: only an edge that lands exactly on a quadrant boundary moves to its
// inset, and edges between repeats inside a quadrant stay as computed.
void Replace(float* value, float from, float to) {
    if (*value == from) *value = to;
}

} // namespace

// Example: heights 0.8, 0.2, −0.9 and 0.0 set bits 1 and 4, giving case 5.
int TransitionCase(float h00, float h10, float h01, float h11) {
    return (OutsideBand(h00) ? 1 : 0) | (OutsideBand(h10) ? 2 : 0) | (OutsideBand(h01) ? 4 : 0) |
           (OutsideBand(h11) ? 8 : 0);
}

void TransitionTile(int tileCase, DirectX::XMFLOAT2 corners[4]) {
    for (int k = 0; k < 4; ++k)
        corners[k] = DirectX::XMFLOAT2(kTransitionTiles[tileCase][k][0] / 128.0f,
                                       kTransitionTiles[tileCase][k][1] / 128.0f);
}

TileRect OverlayTile(UINT gx, UINT gz, UINT repeat) {
    // The overlay splits the quadrant with u from 0.5 to 1 and v from 0 to 0.5 into repeat steps.
    // With repeat 4, t = 0.125 and gx = 5 gives u from 0.625 to 0.75, while gx = 4 starts at 0.5,
    // which moves to kInsetMidHigh.
    const float t = 0.5f / float(repeat);
    TileRect r;
    r.uLo = float(gx % repeat) * t + 0.5f;
    r.uHi = r.uLo + t;
    r.vLo = float(gz % repeat) * t;
    r.vHi = r.vLo + t;
    Replace(&r.uLo, 0.5f, kInsetMidHigh);
    Replace(&r.uHi, 1.0f, kInsetHigh);
    Replace(&r.vLo, 0.0f, kInsetLow);
    Replace(&r.vHi, 0.5f, kInsetMidLow);
    return r;
}

TileRect GroundTile(UINT gx, UINT gz, float height, UINT repeatGround, UINT repeatBelowZero) {
    TileRect r;
    // The V00 corner height picks the quadrant: zero and above use u and v from 0 to 0.5, while
    // negative heights use u from 0 to 0.5 and v from 0.5 to 1.
    if (height >= 0.0f) {
        const float t = 0.5f / float(repeatGround);
        r.uLo = float(gx % repeatGround) * t;
        r.uHi = r.uLo + t;
        r.vLo = float(gz % repeatGround) * t;
        r.vHi = r.vLo + t;
        Replace(&r.uLo, 0.0f, kInsetLow);
        Replace(&r.vLo, 0.0f, kInsetLow);
        Replace(&r.uHi, 0.5f, kInsetMidLow);
        Replace(&r.vHi, 0.5f, kInsetMidLow);
    } else {
        const float t = 0.5f / float(repeatBelowZero);
        r.uLo = float(gx % repeatBelowZero) * t;
        r.uHi = r.uLo + t;
        r.vLo = float(gz % repeatBelowZero) * t + 0.5f;
        r.vHi = r.vLo + t;
        Replace(&r.uLo, 0.0f, kInsetLow);
        Replace(&r.uHi, 0.5f, kInsetMidLow);
        Replace(&r.vLo, 0.5f, kInsetMidHigh);
        Replace(&r.vHi, 1.0f, kInsetHigh);
    }
    return r;
}

TileRect WoodlandTile(UINT gx, UINT gz, UINT repeat) {
    TileRect r;
    // The step is a fixed 0.25, so repeat only sets after how many cells the pattern restarts.
    // With repeat 2, even gx give u from 0 to 0.25 with the low edge inset, and odd gx give 0.25
    // to 0.5 with the high edge inset.
    r.uLo = float(gx % repeat) * 0.25f;
    r.uHi = r.uLo + 0.25f;
    r.vLo = float(gz % repeat) * 0.25f;
    r.vHi = r.vLo + 0.25f;
    Replace(&r.uLo, 0.0f, kInsetLow);
    Replace(&r.vLo, 0.0f, kInsetLow);
    Replace(&r.uHi, 0.5f, kInsetMidLow);
    Replace(&r.vHi, 0.5f, kInsetMidLow);
    return r;
}

TileRect SimpleTile(UINT gx, UINT gz, UINT regionCellSize) {
    // v runs from 0.97 down to 0.03; a cell on a region's first or last row or column has that
    // edge pushed out to 0 or 1.
    TileRect r{0.03f, 0.97f, 0.97f, 0.03f};
    if (gx % regionCellSize == 0) r.uLo = 0.0f;
    if ((gx + 1) % regionCellSize == 0) r.uHi = 1.0f;
    if (gz % regionCellSize == 0) r.vLo = 1.0f;
    if ((gz + 1) % regionCellSize == 0) r.vHi = 0.0f;
    return r;
}

void AllocateRegionGrids(HeightGrid* heights, VectorGrid* normals, VectorGrid* tangents,
                         std::vector<TerrainVertex>* vertexScratch) {
    const size_t rcs = size_t(Const::regionCellSize);
    // The three extra rows and columns hold vertices −1 to rcs + 1, which the central differences
    // need at the region's edges.
    heights->assign(rcs + 3, std::vector<float>(rcs + 3, 0.0f));
    normals->assign(rcs + 1, std::vector<DirectX::XMFLOAT3>(rcs + 1, DirectX::XMFLOAT3(0, 1, 0)));
    tangents->assign(rcs + 1, std::vector<DirectX::XMFLOAT3>(rcs + 1, DirectX::XMFLOAT3(1, 0, 0)));
    // BuildRegionVertices writes 4 × rcs × rcs entries, so Const::regionVertsAmount must be at
    // least that.
    vertexScratch->assign(size_t(Const::regionVertsAmount), TerrainVertex());
}

void BuildHeights(NumXY<int> regionAdress, HeightGrid* heights) {
    const int rcs = Const::regionCellSize;
    const SuperFunct* noise = Mediator::superFunct;
    // Index i maps to world x = regionAdress.x × rcs + i − 1. With rcs 16 and region x 2, this
    // covers x 31 to 49, so neighbouring regions sample the same points on their shared edge.
    for (int i = 0; i < rcs + 3; ++i)
        for (int j = 0; j < rcs + 3; ++j)
            (*heights)[i][j] =
                noise->GetHeight(float(regionAdress.x * rcs + i - 1), float(regionAdress.y * rcs + j - 1));
}

void BuildNormalsAndTangents(const HeightGrid& heights, VectorGrid* normals, VectorGrid* tangents) {
    const int rcs = Const::regionCellSize;
    // Each tangent is (1, the next height in x minus this one, 0) and is not normalised.
    for (int k = 0; k <= rcs; ++k) {
        for (int l = 0; l <= rcs; ++l) {
            // dx and dz span two cell widths around vertex (k, l). Example: heights 0.2 and 0.6 on
            // either side in x, with no change in z, give dx 0.4, length √1.16 ≈ 1.077 and a
            // normal of about (−0.371, 0.928, 0).
            const float dx = heights[k + 2][l + 1] - heights[k][l + 1];
            const float dz = heights[k + 1][l + 2] - heights[k + 1][l];
            const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
            (*normals)[k][l] = DirectX::XMFLOAT3(-dx / length, 1.0f / length, -dz / length);
            (*tangents)[k][l] = DirectX::XMFLOAT3(1.0f, heights[k + 2][l + 1] - heights[k + 1][l + 1], 0.0f);
        }
    }
}

void BuildRegionVertices(NumXY<int> regionAdress, UINT location, const HeightGrid& heights,
                         const VectorGrid& normals, const VectorGrid& tangents,
                         std::vector<TerrainVertex>* vertexScratch) {
    const int rcs = Const::regionCellSize;
    // Corner offsets in vertex order V00, V01, V10, V11.
    const int cornerI[4] = {0, 0, 1, 1};
    const int cornerJ[4] = {0, 1, 0, 1};
    auto h = [&heights](int i, int j) { return heights[i + 1][j + 1]; };

    for (int i = 0; i < rcs; ++i) {
        for (int j = 0; j < rcs; ++j) {
            const UINT gx = UINT(regionAdress.x * rcs + i);
            const UINT gz = UINT(regionAdress.y * rcs + j);

            TileRect ground, overlay;
            if (Const::simpleTiles) {
                ground = overlay = SimpleTile(gx, gz, UINT(rcs));
            } else if (location == 1) {
                ground = WoodlandTile(gx, gz, Const::tileRepeatGround);
                overlay = TileRect{0.0f, 0.0f, 0.0f, 0.0f}; // location 1 draws no overlay
            } else {
                ground = GroundTile(gx, gz, h(i, j), Const::tileRepeatGround, Const::tileRepeatBelowZero);
                overlay = OverlayTile(gx, gz, Const::tileRepeatOverlay);
            }
            // The corners go in TransitionCase's bit order: (i, j), (i + 1, j), (i, j + 1), (i +
            // 1, j + 1).
            const int tileCase =
                location == 1 ? kAllCornersOutside : TransitionCase(h(i, j), h(i + 1, j), h(i, j + 1), h(i + 1, j + 1));
            DirectX::XMFLOAT2 transition[4];
            TransitionTile(tileCase, transition);

            // Each cell owns four consecutive vertices starting at (i × rcs + j) × 4, in the order
            // V00, V01, V10, V11 that the transition corners also use.
            TerrainVertex* cell = &(*vertexScratch)[size_t(i * rcs + j) * 4];
            for (int k = 0; k < 4; ++k) {
                const int vi = i + cornerI[k];
                const int vj = j + cornerJ[k];
                TerrainVertex& v = cell[k];
                v.position = DirectX::XMFLOAT3(float(vi), h(vi, vj), float(vj));
                v.normal = normals[vi][vj];
                v.tangent = tangents[vi][vj];
                v.tex0 = DirectX::XMFLOAT2(cornerI[k] ? ground.uHi : ground.uLo, cornerJ[k] ? ground.vHi : ground.vLo);
                v.tex1 = DirectX::XMFLOAT2(cornerI[k] ? overlay.uHi : overlay.uLo,
                                           cornerJ[k] ? overlay.vHi : overlay.vLo);
                v.tex2 = transition[k];
            }
        }
    }
}
