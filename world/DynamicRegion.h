// One element of the terrain's region pool: a square of regionCellSize × regionCellSize
// cells with its own dynamic vertex buffer and content cells. Filling it builds the mesh
// from the ground function and the content from the location's rules (or restores
// content the hero changed). The grids used while building, the location, the model runs
// and the content store are shared by all elements and set by the terrain before the
// pool is created; only one region is built at a time.
#pragma once
#include "core/NumXY.h"
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "world/ContentStore.h"
#include "world/InstanceRuns.h"
#include "world/RegionMesh.h"

#include <vector>

class DynamicRegion {
public:
    // A free element without a vertex buffer; its content rule follows the shared
    // location (or the test rule when Const::testFileName is set).
    DynamicRegion();
    ~DynamicRegion();
    DynamicRegion(const DynamicRegion&) = delete;
    DynamicRegion& operator=(const DynamicRegion&) = delete;

    // Creates the zero-filled dynamic vertex buffer of one region.
    bool CreateVertexBuffer();
    // Shows the region at the address: vertices, content (restored or generated), and the
    // map page is told. False only when saved content cannot be restored.
    bool Fill(NumXY<int> regionAdress, DirectX::XMFLOAT3 regCenter);
    // Draws the region's cells; the terrain has bound the index buffer and programs.
    bool Draw();

    // Fills the vertex buffer from the ground function.
    bool BuildVertices();
    bool GenerateContentLocation0();
    bool GenerateContentLocation1();
    bool GenerateContentTest();
    bool SolveMeadowContent(UINT i, UINT j, float random, float treeFunction);
    bool SolveSwampContent(UINT i, UINT j, float random, float treeFunction);
    bool SolveForestContent(UINT i, UINT j, float random, float treeFunction);
    // Places an item in a cell: an instance at the cell centre (shifted by its model)
    // standing at the height of the cell's shared diagonal.
    bool GenerateItem(NumXY<int> regionAdress, NumXY<UINT> cell, int item);

    bool inUse;
    NumXY<int> regionAdress;
    DirectX::XMFLOAT3 center;
    ID3D11Buffer* pVB;
    ContentGrid content;
    // The location's content rule.
    bool (DynamicRegion::*BuildContent)();

    // Shared by every element.
    static HeightGrid* heights;
    static VectorGrid* normals;
    static VectorGrid* tangents;
    static std::vector<TerrainVertex>* vertexScratch;
    static UINT location;
    static std::vector<InstanceRuns*>* models;
    static std::vector<UINT>* vectInstanceAmount;
    static ContentStore* contentStore;

private:
    bool RestoreContent(const ContentGrid& saved);
    // Closes the run of every model that received instances from this region.
    bool AddDescriptions();
    bool CloseRunsAndFail();
    // Places a rule's item (solid ones with their hits) and pushes the rule line's text
    // on failure.
    bool PlaceRuleItem(UINT i, UINT j, int item);
    // Height of region vertex (i, j) from the shared grid.
    float VertexHeight(int i, int j) const;
};
