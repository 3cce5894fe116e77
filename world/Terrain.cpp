/*
 * Builds a location's ground and content and draws them each pass. The constructor picks a model
 * set (the test location, location 1 or location 0). It then loads the textures, builds the index
 * buffer shared by all regions and the instance buffer, and hands the models to the region pool.
 * Next it creates each dynamic region's vertex buffer, shows the first regions, and only then
 * registers as Mediator::terrain. Each Draw call refills the instance buffer with the instances
 * visible to that pass and issues one instanced draw per model. The main pass then draws the
 * visible regions.
 */
#include "world/Terrain.h"

#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "platform/d3dx11.h"
#include "render/Camera.h"
#include "render/BufferDesc.h"
#include "render/Light.h"

#include <cstring>
#include <cwchar>

namespace {
// Paths longer than the buffers are cut short; such a file then fails to load by name.
const wchar_t* BuildPath(wchar_t (&buffer)[256], const wchar_t* head, const wchar_t* name, const wchar_t* tail) {
    // The forced terminator below keeps the buffer a valid string whatever swprintf wrote into it
    // on overflow.
    std::swprintf(buffer, 256, L"%ls%ls%ls", head, name, tail);
    buffer[255] = L'\0';
    return buffer;
}
} // namespace

const wchar_t* MakeDDSAdress(const wchar_t* name) {
    // Each builder has its own static buffer, so a texture path and a mesh path can both stay
    // alive in one call, as they do in CreateModels.
    static wchar_t buffer[256];
    return BuildPath(buffer, L"resources\\textures\\", name, L".dds");
}

const wchar_t* MakeBinAdress(const wchar_t* name) {
    static wchar_t buffer[256];
    return BuildPath(buffer, L"resources\\static_models\\", name, L".bin");
}

bool Mediator::SendEventWorking(int kind, DirectX::XMFLOAT3 actionPoint) {
    // This works only after the Terrain constructor succeeded, because Mediator::terrain is set
    // only at its end.
    return Mediator::terrain->Work(kind, actionPoint);
}

bool Mediator::SendEventPickUp(DirectX::XMFLOAT3 position, int* out) {
    return Mediator::terrain->PickUp(position, out);
}

Terrain::Terrain(UINT location, bool* result)
    : TerrainRegions(location),
      pSRtexture(nullptr),
      pSRnormalMap(nullptr),
      pIndexBuffer(nullptr),
      pInstanceBuffer(nullptr),
      instanceCapacity(0) {
    *result = false;
    // A test file name takes precedence over the location number.
    if (Const::testFileName) {
        if (!GenerateTestLocation()) {
            Mediator::errors->Push(L"GenerateTestLocation()");
            return;
        }
    } else if (location == 1) {
        if (!GenerateLocation1()) {
            Mediator::errors->Push(L"GenerateLocation1()");
            return;
        }
    } else if (!GenerateLocation0()) {
        Mediator::errors->Push(L"GenerateLocation0()");
        return;
    }
    // LoadTextures pushes its own error text, so nothing is pushed here.
    if (!LoadTextures()) return;
    // The normal map stays bound for the whole game.
    Mediator::pDevContext->PSSetShaderResources(2, 1, &pSRnormalMap);

    if (!CreateIndexBuffer()) {
        Mediator::errors->Push(L"CreateIndexBuffer()");
        return;
    }
    if (!CreateInstanceBuffer()) {
        Mediator::errors->Push(L"CreateInstanceBuffer()");
        return;
    }
    // The pool is given the models as InstanceRuns pointers, so the model set must be complete
    // before this call.
    CreatePool(std::vector<InstanceRuns*>(TerrainVectorModels.begin(), TerrainVectorModels.end()));
    bool buffersCreated = true;
    // &= keeps calling CreateVertexBuffer for every region even after one fails. The failure is
    // reported, but construction carries on.
    for (UINT k = 0; k < dynamicRegAmount; ++k) buffersCreated &= dynamicReg[k].CreateVertexBuffer();
    if (!buffersCreated) Mediator::errors->Push(L"dynamic regions creating failed");
    if (!ShowFirstRegions()) return;
    // One offset and one count per model, all zero until the first fill. DrawContent indexes both
    // by model position.
    instanceOffsets.assign(TerrainVectorModels.size(), 0);
    instanceCounts.assign(TerrainVectorModels.size(), 0);

    // Registration happens only on full success, so Mediator's work and pick-up events go to a
    // finished terrain.
    Mediator::terrain = this;
    *result = true;
}

Terrain::~Terrain() {
    // The terrain owns the models created by CreateModels and deletes them here.
    for (TerrainVectorModel* model : TerrainVectorModels) delete model;
    TerrainVectorModels.clear();
    if (pInstanceBuffer) pInstanceBuffer->Release();
    if (pIndexBuffer) pIndexBuffer->Release();
    if (pSRtexture) pSRtexture->Release();
    if (pSRnormalMap) pSRnormalMap->Release();
    pInstanceBuffer = pIndexBuffer = nullptr;
    pSRtexture = pSRnormalMap = nullptr;
}

bool Terrain::LoadTextures() {
    // The simple tile set ignores the location and loads its own pair of textures.
    if (Const::simpleTiles) {
        if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L"resources//locations//simpleTiles.png",
                                                          NULL, NULL, &pSRtexture, NULL))) {
            Mediator::errors->Push(L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, "
                                   L"L\"resources//locations//simpleTiles.png\", NULL, NULL, &pSRtexture, NULL)");
            return false;
        }
        if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L"resources//locations//simpleNormals.dds",
                                                          NULL, NULL, &pSRnormalMap, NULL))) {
            Mediator::errors->Push(L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, "
                                   L"L\"resources//locations//simpleNormals.dds\", NULL, NULL, &pSRnormalMap, NULL)");
            return false;
        }
        return true;
    }
    const wchar_t* locationName =
        location == 1 ? L"resources//locations//location1.dds" : L"resources//locations//location0.dds";
    if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, locationName, NULL, NULL, &pSRtexture, NULL))) {
        Mediator::errors->Push(
            L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, locationName, NULL, NULL, &pSRtexture, NULL)");
        return false;
    }
    // Both locations use the same normal map; only the tile texture depends on location.
    if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L"resources//locations//location0normals.dds",
                                                      NULL, NULL, &pSRnormalMap, NULL))) {
        Mediator::errors->Push(L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, "
                               L"L\"resources//locations//location0normals.dds\", NULL, NULL, &pSRnormalMap, NULL)");
        return false;
    }
    return true;
}

// All or nothing: on the first failure this deletes the failed model and every model already
// loaded in this call, so TerrainVectorModels stays unchanged. names[k] is a texture and mesh
// pair, and failureTexts[k] is the text pushed when model k fails.
bool Terrain::CreateModels(const wchar_t* const (*names)[2], const wchar_t* const* failureTexts, size_t count) {
    std::vector<TerrainVectorModel*> created;
    for (size_t k = 0; k < count; ++k) {
        bool result = false;
        // Both path builders run before the constructor is entered, and each returns its own
        // buffer, so the two paths do not overwrite each other.
        TerrainVectorModel* model = new TerrainVectorModel(MakeDDSAdress(names[k][0]), MakeBinAdress(names[k][1]), &result);
        if (!result) {
            Mediator::errors->Push(failureTexts[k]);
            delete model;
            for (TerrainVectorModel* loaded : created) delete loaded;
            return false;
        }
        created.push_back(model);
    }
    TerrainVectorModels.insert(TerrainVectorModels.end(), created.begin(), created.end());
    return true;
}

bool Terrain::GenerateLocation0() {
    // Each flag picks between the high-poly and low-poly meshes of the same models.
    const bool high = Const::highPolyModels;
    const wchar_t* fernName = high ? L"fern_highpoly" : L"fern_lowpoly";
    const wchar_t* firName = high ? L"fir_bold_highpoly" : L"fir_bold_lowpoly";
    const wchar_t* treeName = high ? L"tree_highpoly" : L"tree_lowpoly";
    // Texture and mesh name of every model, in content item order.
    const wchar_t* const names[][2] = {
        {L"brush", L"brush"},         {fernName, fernName},       {L"mushroom", L"mushroom"},
        {firName, firName},           {firName, L"fir_gray"},     {treeName, treeName},
        {L"boulder", L"boulder"},     {L"reed", L"reed"},         {L"sunflower", L"sunflower"},
        {L"tussock", L"tussock"},     {L"dandelion", L"dandelion"}, {L"wheat", L"wheat"},
        {L"camomile", L"camomile"},   {firName, L"stump"},
    };
    static const wchar_t* const texts[] = {
        L"TerrainVectorModel* brush = new TerrainVectorModel(MakeDDSAdress(brushName), MakeBinAdress(brushName), &result)",
        L"TerrainVectorModel* fern = new TerrainVectorModel(MakeDDSAdress(fernName), MakeBinAdress(fernName), &result)",
        L"TerrainVectorModel* mushroom = new TerrainVectorModel(MakeDDSAdress(mushroomName), MakeBinAdress(mushroomName), &result)",
        L"TerrainVectorModel* fir = new TerrainVectorModel(MakeDDSAdress(firName), MakeBinAdress(firName), &result)",
        L"TerrainVectorModel* boldFir = new TerrainVectorModel(MakeDDSAdress(firName), MakeBinAdress(boldFirName), &result)",
        L"TerrainVectorModel* tree = new TerrainVectorModel(MakeDDSAdress(treeName), MakeBinAdress(treeName), &result)",
        L"TerrainVectorModel* boulder = new TerrainVectorModel(MakeDDSAdress(boulderName), MakeBinAdress(boulderName), &result)",
        L"TerrainVectorModel* reed = new TerrainVectorModel(MakeDDSAdress(reedName), MakeBinAdress(reedName), &result)",
        L"TerrainVectorModel* sunflower = new TerrainVectorModel(MakeDDSAdress(sunflowerName), MakeBinAdress(sunflowerName), &result)",
        L"TerrainVectorModel* tussock = new TerrainVectorModel(MakeDDSAdress(tussockName), MakeBinAdress(tussockName), &result)",
        L"TerrainVectorModel* dandelion = new TerrainVectorModel(MakeDDSAdress(dandelionName), MakeBinAdress(dandelionName), &result)",
        L"TerrainVectorModel* wheat = new TerrainVectorModel(MakeDDSAdress(wheatName), MakeBinAdress(wheatName), &result)",
        L"TerrainVectorModel* camomile = new TerrainVectorModel(MakeDDSAdress(camomileName), MakeBinAdress(camomileName), &result)",
        L"TerrainVectorModel* stump = new TerrainVectorModel(MakeDDSAdress(firName), MakeBinAdress(stumpName), &result)",
    };
    // The count must match the rows of both names and texts; with 14 rows here, a larger count
    // would read past both arrays.
    return CreateModels(names, texts, 14);
}

bool Terrain::GenerateLocation1() {
    const wchar_t* const names[][2] = {
        {L"tree_type1", L"tree_type1"}, {L"tree_type2", L"tree_type2"}, {L"tree_type3", L"tree_type3"}};
    static const wchar_t* const texts[] = {
        L"TerrainVectorModel* tt1 = new TerrainVectorModel(MakeDDSAdress(tree_type1), MakeBinAdress(tree_type1), &result)",
        L"TerrainVectorModel* tt2 = new TerrainVectorModel(MakeDDSAdress(tree_type2), MakeBinAdress(tree_type2), &result)",
        L"TerrainVectorModel* tt3 = new TerrainVectorModel(MakeDDSAdress(tree_type3), MakeBinAdress(tree_type3), &result)",
    };
    return CreateModels(names, texts, 3);
}

bool Terrain::GenerateTestLocation() {
    // The test location is one model whose texture and mesh share Const::testFileName.
    const wchar_t* const names[][2] = {{Const::testFileName, Const::testFileName}};
    static const wchar_t* const texts[] = {
        L"TerrainVectorModel* testedObject = new TerrainVectorModel(MakeDDSAdress(Const::testFileName), "
        L"MakeBinAdress(Const::testFileName), &result)",
    };
    return CreateModels(names, texts, 1);
}

bool Terrain::CreateIndexBuffer() {
    // Every region uses the same index pattern, so one buffer serves them all.
    const UINT cells = UINT(Const::regionCellSize * Const::regionCellSize);
    std::vector<UINT> indices;
    indices.reserve(size_t(Const::regionIndicesAmount));
    // Each cell: (V00, V01, V10) and (V10, V01, V11).
    for (UINT k = 0; k < cells; ++k) {
        // Cell k owns vertices 4k to 4k+3. For example, cell 2 gives 8, 9, 10, 10, 9, 11.
        const UINT first = 4 * k;
        for (UINT corner : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(first + corner);
    }
    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(UINT(indices.size() * sizeof(UINT)), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = indices.data();
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer)");
        return false;
    }
    return true;
}

bool Terrain::CreateInstanceBuffer() {
    // 2000 records, or more when every cell of a full pool could hold an instance.
    const UINT poolCells = dynamicRegAmount * UINT(Const::regionCellSize * Const::regionCellSize);
    // For example, with 9 pool regions of 16 × 16 cells, poolCells is 2304, which exceeds 2000, so
    // the buffer gets 2304 records.
    instanceCapacity = poolCells > 2000 ? poolCells : 2000;
    std::vector<ModelInstance> zeros(instanceCapacity);
    std::memset(static_cast<void*>(zeros.data()), 0, zeros.size() * sizeof(ModelInstance));
    // The buffer is dynamic so that FillInstanceBuffer can rewrite it with Map each pass.
    D3D11_BUFFER_DESC bufferInstDesc = DynamicBufferDesc(UINT(zeros.size() * sizeof(ModelInstance)),
                                                         D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = zeros.data();
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferInstDesc, &subIndData, &pInstanceBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferInstDesc, &subIndData, &pInstanceBuffer)");
        return false;
    }
    return true;
}

bool Terrain::FillInstanceBuffer(float radius, const DirectX::XMMATRIX* lightViewProj) {
    D3D11_MAPPED_SUBRESOURCE mappedData;
    // WRITE_DISCARD drops the old contents, so every fill must write all the ranges the next draws
    // read.
    if (FAILED(Mediator::pDevContext->Map(pInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData))) {
        Mediator::errors->Push(L"Mediator::pDevContext->Map(pInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)");
        return false;
    }
    // The gather is given the capacity and the per-model offset and count arrays. DrawContent
    // reads those arrays after this fill.
    GatherVisibleInstances(contentModels, *Mediator::camera->GetFrustum(), radius,
                           static_cast<ModelInstance*>(mappedData.pData), instanceCapacity, instanceOffsets.data(),
                           instanceCounts.data(), lightViewProj);
    // Unmap must come before any draw that reads the buffer.
    Mediator::pDevContext->Unmap(pInstanceBuffer, 0);
    return true;
}

bool Terrain::DrawContent(bool toShadowMap) {
    for (size_t k = 0; k < TerrainVectorModels.size(); ++k) {
        // Models with no visible instances issue no draw.
        if (instanceCounts[k] == 0) continue;
        TerrainVectorModels[k]->DrawInstanced(toShadowMap, pInstanceBuffer, instanceOffsets[k], instanceCounts[k]);
    }
    return true;
}

bool Terrain::Draw(bool toShadowMap) {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutInstance);
    if (toShadowMap) {
        // Casters just outside the view still throw their shadows into it; those that
        // cannot reach the light's box leave nothing in its map.
        const LightMatrices light = ComputeLight(Mediator::camera->GetCamFocus(), Mediator::camera->GetCamPosition());
        // The view and projection are combined once per shadow pass and passed to the gather as
        // lightViewProj.
        const DirectX::XMMATRIX lightViewProj = light.view * light.proj;
        if (!FillInstanceBuffer(MODEL_RADIUS + 3.0f, &lightViewProj)) {
            // The fill's text names its radius; the light's box is part of this pass.
            Mediator::errors->Push(L"FillInstanceBuffer(MODEL_RADIUS + 3.0f)");
            return false;
        }
        context->VSSetShader(Mediator::pVSShadowInstance, nullptr, 0);
        // Depth only: no pixel program, so the rasteriser runs none per fragment.
        context->PSSetShader(nullptr, nullptr, 0);
        return DrawContent(true);
    }

    // The main pass refills the buffer with the smaller radius and no light box, replacing the
    // shadow pass's instances.
    if (!FillInstanceBuffer(MODEL_RADIUS)) {
        Mediator::errors->Push(L"FillInstanceBuffer(MODEL_RADIUS)");
        return false;
    }
    context->VSSetShader(Mediator::pVSInstance, nullptr, 0);
    context->PSSetShader(Mediator::pPSClipping, nullptr, 0);
    // DrawContent always returns true, so its result is not checked here.
    DrawContent(false);

    // After the content, the pipeline switches to the ground: the shared index buffer, the terrain
    // layout, the atlas in slot 0 and the terrain programs.
    context->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetInputLayout(Mediator::pInputLayoutTerrain);
    context->PSSetShaderResources(0, 1, &pSRtexture);
    context->VSSetShader(Mediator::pVSTerrain, nullptr, 0);
    // The pixel program depends on whether shadows are enabled.
    context->PSSetShader(Const::shadows ? Mediator::pPSTerrain : Mediator::pPSTerrainNoShadow, nullptr, 0);
    const Frustum* frustum = Mediator::camera->GetFrustum();
    // For example, with 16 cells the culling sphere radius is 12.8.
    const float radius = 0.8f * float(Const::regionCellSize);
    for (UINT i = 0; i < dynamicRegAmount; ++i) {
        const DynamicRegion& region = dynamicReg[i];
        // A region is skipped when it is not in use or its sphere lies outside the frustum.
        if (!region.inUse || !frustum->CheckSphere(region.center.x, region.center.y, region.center.z, radius)) continue;
        // The first region that fails to draw ends the pass with an error.
        if (!dynamicReg[i].Draw()) {
            Mediator::errors->Push(L"dynamicReg[i].Draw()");
            return false;
        }
    }
    return true;
}
