// The ground of a location and everything that grows on it: the location's content models
// and texture atlas, the index buffer all regions share, the instance buffer the content
// is drawn from, and the shadow and main passes. Streaming, content and work are those
// of TerrainRegions.
#pragma once
#include "platform/d3d11.h"
#include "world/TerrainRegions.h"
#include "world/TerrainVectorModel.h"

#include <vector>

// Culling radius of one content instance.
const float MODEL_RADIUS = 1.0f;

// "resources\textures\" + name + ".dds", in a buffer of its own that the next call reuses.
const wchar_t* MakeDDSAdress(const wchar_t* name);
// "resources\static_models\" + name + ".bin", in a buffer of its own that the next call reuses.
const wchar_t* MakeBinAdress(const wchar_t* name);

class Terrain : public TerrainRegions {
public:
    // Builds location 0 or 1, or the test location when Const::testFileName is set, and
    // shows the regions around Const::startPosition.
    Terrain(UINT location, bool* result);
    ~Terrain();

    // Shadow pass: content only. Main pass: content, then the visible regions.
    bool Draw(bool toShadowMap);

    bool GenerateLocation0();
    bool GenerateLocation1();
    bool GenerateTestLocation();
    bool CreateIndexBuffer();
    bool CreateInstanceBuffer();
    // Copies the instances visible with the given culling radius into the instance buffer.
    bool FillInstanceBuffer(float radius, const DirectX::XMMATRIX* lightViewProj = nullptr);

    ID3D11ShaderResourceView* pSRtexture;
    ID3D11ShaderResourceView* pSRnormalMap;
    std::vector<TerrainVectorModel*> TerrainVectorModels;
    ID3D11Buffer* pIndexBuffer;
    ID3D11Buffer* pInstanceBuffer;
    // Records the instance buffer holds: enough for every cell of every pool region.
    UINT instanceCapacity;
    std::vector<UINT> instanceOffsets;
    std::vector<UINT> instanceCounts;

private:
    bool LoadTextures();
    bool DrawContent(bool toShadowMap);
    // Creates the named models in order; appends them only when all of them loaded.
    bool CreateModels(const wchar_t* const (*names)[2], const wchar_t* const* failureTexts, size_t count);
};
