// One kind of terrain content (a fir, a boulder, a fern ...): its textured mesh and the
// instances of it in the shown regions, grouped by region. Drawn instanced from the
// terrain's shared instance buffer.
#pragma once
#include "world/InstanceRuns.h"
#include "world/StaticModel.h"

class TerrainVectorModel : public StaticModel, public InstanceRuns {
public:
    // Loads the mesh and texture; on failure the reason is on the error stack.
    TerrainVectorModel(const wchar_t* textureFilePath, const wchar_t* binFilePath, bool* result);

    // Draws instanceCount instances from startInstance of instanceBuffer (slot 1). The
    // caller has set topology, input layout and programs. Always true.
    bool DrawInstanced(bool toShadowMap, ID3D11Buffer* instanceBuffer, UINT startInstance, UINT instanceCount);
};
