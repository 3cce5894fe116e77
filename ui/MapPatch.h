// A square of the map, patchCellSize cells a side: one coloured vertex per cell centre in
// system memory, painted as regions arrive, and a vertex buffer brought up to date from
// it only when the map page opens.
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"

#include <vector>

struct VertexPos3Col3 {
    DirectX::XMFLOAT3 pos;
    DirectX::XMFLOAT3 col;
};
static_assert(sizeof(VertexPos3Col3) == 24, "a map vertex is 24 bytes");

class MapPatch {
public:
    // All vertices black at the map's depth; (x0, z0) is the patch's first cell.
    MapPatch(int x0, int z0);
    ~MapPatch();
    MapPatch(const MapPatch&) = delete;
    MapPatch& operator=(const MapPatch&) = delete;

    // Colours vertex (m, n), the centre of the patch's cell (m, n); the last cells' colours
    // also go to the closing row and column.
    void Paint(int m, int n, DirectX::XMFLOAT3 colour);
    // Copies the vertices into the vertex buffer, creating it the first time.
    bool UpdateVertexBuffer();
    // Binds the vertex buffer and draws the patch; the map has bound everything else.
    bool Draw();

    const VertexPos3Col3& Vertex(int m, int n) const;
    bool HasVertexBuffer() const { return vbCreated; }

    bool queued; // in the map's list of patches painted since the last upload

private:
    std::vector<VertexPos3Col3> vertices; // vertex (m, n) at m × patchVertsPerSide + n
    ID3D11Buffer* pVertexBuffer;
    bool vbCreated;
};
