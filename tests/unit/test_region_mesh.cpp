/*
 * Checks the terrain-mesh helpers: the transition case from four corner heights, the atlas corners
 * of each transition tile, the ground, overlay, woodland and simple tile rectangles, and the
 * building of region vertices from a heights grid. That grid has one border row and column on
 * every side; BuildNormalsAndTangents fills the normal and tangent grids, and BuildRegionVertices
 * then reads all three to write four vertices per cell into a scratch vector.
 */
#include "core/Const.h"
#include "world/RegionMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Corners h00, h10, h01 and h11 add 1, 2, 4 and 8 when their height lies at or beyond 0.7 in
// either direction; 0.69 and -0.69 add nothing, and {1, 0, 0, 1} gives 1 + 8 = 9.
TEST(RegionMesh, TransitionCaseCountsCornersOutsideTheOpenBand) {
    const struct {
        float h00, h10, h01, h11;
        int tileCase;
    } cases[] = {
        {0.0f, 0.69f, -0.69f, 0.0f, 0}, {0.7f, 0.0f, 0.0f, 0.0f, 1},  {0.0f, -0.7f, 0.0f, 0.0f, 2},
        {0.0f, 0.0f, 3.0f, 0.0f, 4},    {0.0f, 0.0f, 0.0f, -2.0f, 8}, {1.0f, 0.0f, 0.0f, 1.0f, 9},
        {-1.0f, -1.0f, 1.0f, 1.0f, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(TransitionCase(c.h00, c.h10, c.h01, c.h11), c.tileCase);
}

// Each tile spans 31 of the atlas's 128 units and starts at 0.5 past a multiple of 32, so it sits
// inside one 32-unit cell with half a unit kept clear on each side.
TEST(RegionMesh, EveryTransitionTileIsAnInsetQuarterSquare) {
    for (int tileCase = 0; tileCase < 16; ++tileCase) {
        DirectX::XMFLOAT2 corners[4];
        TransitionTile(tileCase, corners);
        std::set<float> us, vs;
        for (const auto& c : corners) {
            // Scaling by 128, a power of two, is exact, so set membership and differences can be
            // compared without tolerance.
            us.insert(c.x * 128.0f);
            vs.insert(c.y * 128.0f);
        }
        ASSERT_EQ(us.size(), 2u) << tileCase;
        ASSERT_EQ(vs.size(), 2u) << tileCase;
        EXPECT_EQ(*us.rbegin() - *us.begin(), 31.0f) << tileCase;
        EXPECT_EQ(*vs.rbegin() - *vs.begin(), 31.0f) << tileCase;
        EXPECT_EQ(std::fmod(*us.begin(), 32.0f), 0.5f) << tileCase;
        EXPECT_EQ(std::fmod(*vs.begin(), 32.0f), 0.5f) << tileCase;
        // The four corners are the four combinations of the two u and two v values.
        std::set<std::pair<float, float>> distinct;
        for (const auto& c : corners) distinct.insert({c.x, c.y});
        EXPECT_EQ(distinct.size(), 4u) << tileCase;
    }
}

// The corner order changes between cases, so a tile is placed turned or mirrored: in case 1, V00
// takes the tile's high-u, low-v corner.
TEST(RegionMesh, TransitionTilesOfSelectedCases) {
    const struct {
        int tileCase;
        float corners[4][2]; // V00, V01, V10, V11 in 1/128 units
    } cases[] = {
        {0, {{0.5f, 0.5f}, {31.5f, 0.5f}, {0.5f, 31.5f}, {31.5f, 31.5f}}},
        {6, {{0.5f, 0.5f}, {31.5f, 0.5f}, {0.5f, 31.5f}, {31.5f, 31.5f}}},
        {9, {{0.5f, 0.5f}, {31.5f, 0.5f}, {0.5f, 31.5f}, {31.5f, 31.5f}}},
        {1, {{63.5f, 32.5f}, {63.5f, 63.5f}, {32.5f, 32.5f}, {32.5f, 63.5f}}},
        {7, {{64.5f, 31.5f}, {64.5f, 0.5f}, {95.5f, 31.5f}, {95.5f, 0.5f}}},
        {12, {{31.5f, 32.5f}, {0.5f, 32.5f}, {31.5f, 63.5f}, {0.5f, 63.5f}}},
        {15, {{32.5f, 0.5f}, {63.5f, 0.5f}, {32.5f, 31.5f}, {63.5f, 31.5f}}},
    };
    for (const auto& c : cases) {
        DirectX::XMFLOAT2 corners[4];
        TransitionTile(c.tileCase, corners);
        for (int k = 0; k < 4; ++k) {
            // Dividing by 128 is exact, so the expected coordinates are compared with plain
            // equality.
            EXPECT_EQ(corners[k].x, c.corners[k][0] / 128.0f) << c.tileCase << " corner " << k;
            EXPECT_EQ(corners[k].y, c.corners[k][1] / 128.0f) << c.tileCase << " corner " << k;
        }
    }
}

struct TileCase {
    const char* name;
    TileRect rect;
    float uLo, uHi, vLo, vHi;
};

// 0.0078125 is 1/128. With a repeat of 2 a tile covers half of its 0.5-wide quadrant, chosen by
// the index modulo the repeat, and only edges on the quadrant's border are pulled in by 1/128.
// UINT(-1) is odd, so it picks the second half, as -1 would.
TEST(RegionMesh, AtlasTilesRepeatAndStayInsideTheirQuadrant) {
    const UINT minusOne = UINT(-1);
    const TileCase cases[] = {
        {"ground even", GroundTile(0, 2, 0.0f, 2, 2), 0.0078125f, 0.25f, 0.0078125f, 0.25f},
        {"ground odd", GroundTile(1, 3, 0.3f, 2, 2), 0.25f, 0.4921875f, 0.25f, 0.4921875f},
        {"ground left of 0", GroundTile(minusOne, 0, 0.3f, 2, 2), 0.25f, 0.4921875f, 0.0078125f, 0.25f},
        {"ground repeat 4", GroundTile(5, 6, 1.0f, 4, 2), 0.125f, 0.25f, 0.25f, 0.375f},
        {"below zero even", GroundTile(0, 0, -0.01f, 2, 2), 0.0078125f, 0.25f, 0.5078125f, 0.75f},
        {"below zero odd", GroundTile(1, 1, -3.0f, 2, 2), 0.25f, 0.4921875f, 0.75f, 0.9921875f},
        {"overlay even", OverlayTile(0, 0, 2), 0.5078125f, 0.75f, 0.0078125f, 0.25f},
        {"overlay odd", OverlayTile(3, 1, 2), 0.75f, 0.9921875f, 0.25f, 0.4921875f},
        {"woodland even", WoodlandTile(2, 0, 2), 0.0078125f, 0.25f, 0.0078125f, 0.25f},
        {"woodland odd", WoodlandTile(1, 1, 2), 0.25f, 0.4921875f, 0.25f, 0.4921875f},
        {"simple inner", SimpleTile(5, 6, 4), 0.03f, 0.97f, 0.97f, 0.03f},
        {"simple low edges", SimpleTile(4, 8, 4), 0.0f, 0.97f, 1.0f, 0.03f},
        {"simple high edges", SimpleTile(3, 7, 4), 0.03f, 1.0f, 0.97f, 0.0f},
        {"simple negative", SimpleTile(UINT(-4), UINT(-1), 4), 0.0f, 0.97f, 0.97f, 0.0f},
    };
    for (const TileCase& c : cases) {
        EXPECT_EQ(c.rect.uLo, c.uLo) << c.name;
        EXPECT_EQ(c.rect.uHi, c.uHi) << c.name;
        EXPECT_EQ(c.rect.vLo, c.vLo) << c.name;
        EXPECT_EQ(c.rect.vHi, c.vHi) << c.name;
    }
}

// A heights grid of the plane h = a·x + b·z over region-local vertex coordinates.
HeightGrid Plane(float a, float b, float offset = 0.0f) {
    // regionCellSize + 1 vertices per side plus one border entry on each side; entry i holds local
    // coordinate i - 1.
    const int n = Const::regionCellSize + 3;
    HeightGrid heights(n, std::vector<float>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) heights[i][j] = a * float(i - 1) + b * float(j - 1) + offset;
    return heights;
}

class RegionVertices : public ::testing::Test {
protected:
    // Sizes all grids and the scratch vector before a test fills them.
    void SetUp() override { AllocateRegionGrids(&heights, &normals, &tangents, &scratch); }
    // simpleTiles is a shared global that one test sets, so it is cleared for the tests that run
    // after it.
    void TearDown() override { Const::simpleTiles = false; }
    // Normals and tangents are built first because the vertex builder reads them.
    void Build(NumXY<int> region, UINT location) {
        BuildNormalsAndTangents(heights, &normals, &tangents);
        BuildRegionVertices(region, location, heights, normals, tangents, &scratch);
    }
    HeightGrid heights;
    VectorGrid normals, tangents;
    std::vector<TerrainVertex> scratch;
};

TEST_F(RegionVertices, NormalsAndTangentsFollowTheSlope) {
    const float a = 0.3f, b = -0.2f;
    heights = Plane(a, b);
    BuildNormalsAndTangents(heights, &normals, &tangents);
    // Central differences over two cells, not halved: the normal leans twice the slope.
    const float length = std::sqrt(4.0f * a * a + 1.0f + 4.0f * b * b);
    // Every vertex, including the last row and column, gets a normal and a tangent.
    for (int k = 0; k <= Const::regionCellSize; ++k)
        for (int l = 0; l <= Const::regionCellSize; ++l) {
            EXPECT_NEAR(normals[k][l].x, -2.0f * a / length, 1e-6f);
            EXPECT_NEAR(normals[k][l].y, 1.0f / length, 1e-6f);
            EXPECT_NEAR(normals[k][l].z, -2.0f * b / length, 1e-6f);
            EXPECT_EQ(tangents[k][l].x, 1.0f);
            EXPECT_NEAR(tangents[k][l].y, a, 1e-6f);
            EXPECT_EQ(tangents[k][l].z, 0.0f);
        }
}

TEST_F(RegionVertices, FourVerticesPerCellInCornerOrder) {
    heights = Plane(0.1f, 0.05f, 0.2f);
    Build(NumXY<int>(3, -2), 0);
    const int rcs = Const::regionCellSize;
    // Four vertices per cell, with no sharing between neighbouring cells.
    ASSERT_EQ(int(scratch.size()), rcs * rcs * 4);
    const int di[4] = {0, 0, 1, 1}, dj[4] = {0, 1, 0, 1};
    for (int i = 0; i < rcs; ++i)
        for (int j = 0; j < rcs; ++j)
            for (int k = 0; k < 4; ++k) {
                // Cells follow row by row, and within a cell the corners come in the order (0,0),
                // (0,1), (1,0), (1,1).
                const TerrainVertex& v = scratch[(i * rcs + j) * 4 + k];
                const int vi = i + di[k], vj = j + dj[k];
                EXPECT_EQ(v.position.x, float(vi));
                EXPECT_EQ(v.position.z, float(vj));
                // Heights carry the border offset of one; normals and tangents are indexed by the
                // vertex directly.
                EXPECT_EQ(v.position.y, heights[vi + 1][vj + 1]);
                EXPECT_EQ(v.normal.x, normals[vi][vj].x);
                EXPECT_EQ(v.tangent.y, tangents[vi][vj].y);
            }
}

TEST_F(RegionVertices, TextureCoordinatesOfLocationZero) {
    // Corner (0, 0) of cell (0, 0) below zero, all others in the flat band except the
    // far corner, which rises out of it: cell (0, 0) is case 8.
    heights = Plane(0.0f, 0.0f, 0.1f);
    // heights[1][1] is vertex (0, 0): below zero but inside the band, so it adds no bit.
    // heights[2][2] is vertex (1, 1) at 0.9, which adds 8.
    heights[1][1] = -0.2f;
    heights[2][2] = 0.9f;
    Build(NumXY<int>(-1, 0), 0);
    const TerrainVertex* cell = &scratch[0];
    // The expected world cell index of region -1's first cell is -4, passed as an unsigned value.
    const UINT gx = UINT(-4);
    // The height -0.2 of the cell's first corner selects the below-zero half.
    const TileRect ground = GroundTile(gx, 0, -0.2f, Const::tileRepeatGround, Const::tileRepeatBelowZero);
    const TileRect overlay = OverlayTile(gx, 0, Const::tileRepeatOverlay);
    DirectX::XMFLOAT2 tile[4];
    TransitionTile(8, tile);
    // Corners k = 0 and 1 take low u and corners 0 and 2 take low v, following the vertex order.
    const float u[4] = {ground.uLo, ground.uLo, ground.uHi, ground.uHi};
    const float v[4] = {ground.vLo, ground.vHi, ground.vLo, ground.vHi};
    const float ou[4] = {overlay.uLo, overlay.uLo, overlay.uHi, overlay.uHi};
    const float ov[4] = {overlay.vLo, overlay.vHi, overlay.vLo, overlay.vHi};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cell[k].tex0.x, u[k]) << k;
        EXPECT_EQ(cell[k].tex0.y, v[k]) << k;
        EXPECT_EQ(cell[k].tex1.x, ou[k]) << k;
        EXPECT_EQ(cell[k].tex1.y, ov[k]) << k;
        EXPECT_EQ(cell[k].tex2.x, tile[k].x) << k;
        EXPECT_EQ(cell[k].tex2.y, tile[k].y) << k;
    }
    // The below-zero quadrant is chosen by the cell's own corner only.
    EXPECT_LT(scratch[4].tex0.y, 0.5f);
}

// On a flat plane the heights alone give case 0, so case 15 here comes from location 1 itself.
TEST_F(RegionVertices, LocationOneUsesTheWoodlandTileAndTheFullTransition) {
    heights = Plane(0.0f, 0.0f, 0.0f);
    Build(NumXY<int>(0, 0), 1);
    DirectX::XMFLOAT2 full[4];
    TransitionTile(15, full);
    for (size_t n = 0; n < scratch.size(); ++n) {
        EXPECT_EQ(scratch[n].tex2.x, full[n % 4].x);
        EXPECT_EQ(scratch[n].tex2.y, full[n % 4].y);
    }
    EXPECT_EQ(scratch[0].tex0.x, 0.0078125f);
    // u runs from 1/128 to 0.25 across cell 0, as in the even woodland tile.
    EXPECT_EQ(scratch[2].tex0.x, 0.25f);
}

// The region's first cell starts at the tile's low-u, high-v corner, and its last cell ends at the
// opposite corner; cells inside the region keep the 0.03 margin.
TEST_F(RegionVertices, SimpleTilesShowTheBorderAtRegionEdges) {
    Const::simpleTiles = true;
    heights = Plane(0.0f, 0.0f, 0.0f);
    Build(NumXY<int>(2, 2), 0);
    const int rcs = Const::regionCellSize;
    const TerrainVertex* first = &scratch[0];
    const TerrainVertex* last = &scratch[size_t((rcs - 1) * rcs + rcs - 1) * 4];
    EXPECT_EQ(first[0].tex0.x, 0.0f);
    EXPECT_EQ(first[0].tex0.y, 1.0f);
    EXPECT_EQ(first[0].tex1.x, 0.0f);
    EXPECT_EQ(last[3].tex0.x, 1.0f);
    EXPECT_EQ(last[3].tex0.y, 0.0f);
    // Corner 0 of the last cell is not on the region's low edge.
    EXPECT_EQ(last[0].tex0.x, 0.03f);
    // The transition coordinate still follows the location.
    DirectX::XMFLOAT2 tile[4];
    TransitionTile(0, tile);
    EXPECT_EQ(first[1].tex2.x, tile[1].x);
}

} // namespace
