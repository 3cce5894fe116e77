// The mesh of one terrain region: heights with a one-vertex border, vertex normals and
// tangents from central differences, and four vertices per cell with three texture
// coordinate sets picked from the location's texture atlas. Pure computation; the region
// uploads the result into its vertex buffer.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <vector>

// 60 bytes, the terrain input layout: position (region-local), normal, tangent, ground,
// overlay and transition-tile texture coordinates.
struct TerrainVertex {
    DirectX::XMFLOAT3 position;
    DirectX::XMFLOAT3 normal;
    DirectX::XMFLOAT3 tangent;
    DirectX::XMFLOAT2 tex0;
    DirectX::XMFLOAT2 tex1;
    DirectX::XMFLOAT2 tex2;
};
static_assert(sizeof(TerrainVertex) == 60, "the terrain layout reads 60-byte vertices");

// heights[i + 1][j + 1] is the height of region vertex (i, j), i and j from −1 to rcs + 1.
typedef std::vector<std::vector<float>> HeightGrid;
// One vector per region vertex (i, j), i and j from 0 to rcs.
typedef std::vector<std::vector<DirectX::XMFLOAT3>> VectorGrid;

// A texture rectangle of one cell: V00 gets (uLo, vLo), V01 (uLo, vHi), V10 (uHi, vLo),
// V11 (uHi, vHi).
struct TileRect {
    float uLo, uHi, vLo, vHi;
};

// The transition case of a cell: 1, 2, 4 and 8 for the corners (i, j), (i + 1, j),
// (i, j + 1) and (i + 1, j + 1) whose height lies outside the band (−0.7, 0.7).
int TransitionCase(float h00, float h10, float h01, float h11);
// The transition tile's coordinates for V00, V01, V10 and V11.
void TransitionTile(int tileCase, DirectX::XMFLOAT2 corners[4]);

// Location 0: the overlay quadrant, repeating every `repeat` cells.
TileRect OverlayTile(UINT gx, UINT gz, UINT repeat);
// Location 0: the ground quadrant, or the below-zero quadrant when the cell's corner
// height is negative.
TileRect GroundTile(UINT gx, UINT gz, float height, UINT repeatGround, UINT repeatBelowZero);
// Location 1: its single ground quadrant.
TileRect WoodlandTile(UINT gx, UINT gz, UINT repeat);
// One whole texture per cell, with the texture's border showing at region edges.
TileRect SimpleTile(UINT gx, UINT gz, UINT regionCellSize);

// Allocates the grids for regions of the current Const::regionCellSize.
void AllocateRegionGrids(HeightGrid* heights, VectorGrid* normals, VectorGrid* tangents,
                         std::vector<TerrainVertex>* vertexScratch);
// Fills the heights of a region from the ground function.
void BuildHeights(NumXY<int> regionAdress, HeightGrid* heights);
// Fills the vertex normals and tangents from the heights.
void BuildNormalsAndTangents(const HeightGrid& heights, VectorGrid* normals, VectorGrid* tangents);
// Writes the region's vertices for a location (0 or 1) into vertexScratch.
void BuildRegionVertices(NumXY<int> regionAdress, UINT location, const HeightGrid& heights,
                         const VectorGrid& normals, const VectorGrid& tangents,
                         std::vector<TerrainVertex>* vertexScratch);
