/*
 * A reusable terrain region. Fill gives it an address, rebuilds its vertices in the shared scratch
 * grids and uploads them. It then either restores saved content or generates content with the
 * rules, spawning one model instance per occupied cell. All regions share the static height,
 * normal, tangent and vertex scratch and the per-model instance counter, so regions must be filled
 * one after another, and the statics must be set before the first construction or Fill. Each
 * content build clears the counter, spawns its instances and closes them into one run per model
 * with AddDescriptions.
 */
#include "world/DynamicRegion.h"

#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/BufferDesc.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "world/ContentRules.h"
#include "world/SuperFunct.h"

#include <cstring>
#include <string>

// These are shared by every region and are null until assigned. Fill, BuildVertices and the
// content builders read them without a check.
HeightGrid* DynamicRegion::heights = nullptr;
VectorGrid* DynamicRegion::normals = nullptr;
VectorGrid* DynamicRegion::tangents = nullptr;
std::vector<TerrainVertex>* DynamicRegion::vertexScratch = nullptr;
UINT DynamicRegion::location = 0;
std::vector<InstanceRuns*>* DynamicRegion::models = nullptr;
std::vector<UINT>* DynamicRegion::vectInstanceAmount = nullptr;
ContentStore* DynamicRegion::contentStore = nullptr;

DynamicRegion::DynamicRegion()
    : inUse(false),
      regionAdress(0, 0),
      center(0.0f, 0.0f, 0.0f),
      pVB(nullptr),
      content(size_t(Const::regionCellSize), std::vector<ContentCell>(size_t(Const::regionCellSize))) {
    // The content builder is chosen once per object, so the location and the test setting must
    // hold their final values before any region is constructed.
    if (Const::testFileName)
        BuildContent = &DynamicRegion::GenerateContentTest;
    else if (location == 1)
        BuildContent = &DynamicRegion::GenerateContentLocation1;
    else
        BuildContent = &DynamicRegion::GenerateContentLocation0;
}

DynamicRegion::~DynamicRegion() {
    if (pVB) {
        pVB->Release();
        pVB = nullptr;
    }
}

bool DynamicRegion::CreateVertexBuffer() {
    std::vector<TerrainVertex> zeros(size_t(Const::regionVertsAmount));
    // The buffer starts zeroed and is rewritten by BuildVertices on every Fill.
    std::memset(static_cast<void*>(zeros.data()), 0, zeros.size() * sizeof(TerrainVertex));
    D3D11_BUFFER_DESC bufferVertDesc = DynamicBufferDesc(UINT(zeros.size() * sizeof(TerrainVertex)),
                                                         D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = zeros.data();
    return SUCCEEDED(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVB));
}

bool DynamicRegion::Fill(NumXY<int> regionAdress, DirectX::XMFLOAT3 regCenter) {
    this->regionAdress = regionAdress;
    center = regCenter;
    inUse = true;

    // Failures of the build and the rules are recorded on the error stack only.
    BuildVertices();
    // Saved content takes priority: a region the hero changed is rebuilt from the store, never
    // regenerated.
    const ContentGrid* saved = contentStore->Find(regionAdress);
    if (saved) {
        if (!RestoreContent(*saved)) return false;
    } else {
        (this->*BuildContent)();
    }
    // The map page paints the region the next time it paints.
    if (Mediator::map) Mediator::SendEventNewRegion(this);
    return true;
}

// The height grid has a one-vertex border, so cell corner (i, j) is entry (i + 1, j + 1).
float DynamicRegion::VertexHeight(int i, int j) const { return (*heights)[size_t(i + 1)][size_t(j + 1)]; }

bool DynamicRegion::BuildVertices() {
    BuildHeights(regionAdress, heights);
    BuildNormalsAndTangents(*heights, normals, tangents);
    BuildRegionVertices(regionAdress, location, *heights, *normals, *tangents, vertexScratch);

    // An element whose buffer could not be created has nothing to upload into.
    if (!pVB) return true;
    D3D11_MAPPED_SUBRESOURCE mappedData;
    if (FAILED(Mediator::pDevContext->Map(pVB, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData))) {
        Mediator::errors->Push(L"Mediator::pDevContext->Map(pVB, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)");
        return false;
    }
    // WRITE_DISCARD replaces the whole buffer, and the copy takes the scratch's full size, so the
    // scratch must never hold more than regionVertsAmount vertices.
    std::memcpy(mappedData.pData, vertexScratch->data(), vertexScratch->size() * sizeof(TerrainVertex));
    Mediator::pDevContext->Unmap(pVB, 0);
    return true;
}

bool DynamicRegion::Draw() {
    if (!pVB) return true;
    const UINT stride = sizeof(TerrainVertex);
    const UINT offset = 0;
    Mediator::pDevContext->IASetVertexBuffers(0, 1, &pVB, &stride, &offset);
    const DirectX::XMFLOAT3 camPosition = Mediator::camera->GetCamPosition();
    const float rcs = float(Const::regionCellSize);
    // Vertices are region-local. The region's origin is moved by regionAdress × regionCellSize and
    // the camera position is subtracted, so the region is drawn relative to the camera.
    const DirectX::XMMATRIX translation = DirectX::XMMatrixTranslation(
        float(regionAdress.x) * rcs - camPosition.x, -camPosition.y, float(regionAdress.y) * rcs - camPosition.z);
    Mediator::shader->SetObjectBuffer(&translation);
    // Only the vertex buffer is bound here; the index buffer, the input layout and the shaders
    // must already be bound when Draw is called.
    Mediator::pDevContext->DrawIndexed(UINT(Const::regionIndicesAmount), 0, 0);
    return true;
}

bool DynamicRegion::GenerateItem(NumXY<int> regionAdress, NumXY<UINT> cell, int item) {
    const int i = int(cell.x), j = int(cell.y);
    const int rcs = Const::regionCellSize;
    // Content values come from the rules or from the store; one without a model cannot
    // be placed.
    if (item < 0 || size_t(item) >= models->size()) {
        Mediator::errors->Push(L"TerrainVectorModels[cellItem]->Spawn(&position)");
        return false;
    }
    content[cell.x][cell.y].item = item;
    // The item stands at the cell centre, at the mean height of the cell's two diagonal corners (i
    // + 1, j) and (i, j + 1). Cell (3, 4) of region (2, −1) sits at x = 2 × regionCellSize + 3.5
    // and z = −regionCellSize + 4.5.
    DirectX::XMFLOAT3 position(float(regionAdress.x * rcs + i) + 0.5f,
                               (VertexHeight(i + 1, j) + VertexHeight(i, j + 1)) / 2.0f,
                               float(regionAdress.y * rcs + j) + 0.5f);
    if (!(*models)[size_t(item)]->Spawn(&position)) {
        Mediator::errors->Push(L"TerrainVectorModels[cellItem]->Spawn(&position)");
        return false;
    }
    content[cell.x][cell.y].itemPosition = NumXY<float>(position.x, position.z);
    (*vectInstanceAmount)[size_t(item)] += 1;
    return true;
}

bool DynamicRegion::AddDescriptions() {
    for (size_t i = 0; i < models->size(); ++i) {
        const UINT amount = (*vectInstanceAmount)[i];
        // A model with no instances in this region gets no run.
        if (amount == 0) continue;
        if (!(*models)[i]->AddDescription(regionAdress, amount)) {
            Mediator::errors->Push(L"TerrainVectorModels[i]->AddDescription(regionAdress, vectInstanceAmount[i])");
            return false;
        }
    }
    return true;
}

bool DynamicRegion::CloseRunsAndFail() {
    // Instances placed before the failure still get their runs, so that the runs keep
    // partitioning every model's instances.
    AddDescriptions();
    return false;
}

bool DynamicRegion::PlaceRuleItem(UINT i, UINT j, int item) {
    if (item == CI_NONE) return true;
    if (!GenerateItem(regionAdress, NumXY<UINT>(i, j), item)) {
        const std::wstring text = std::wstring(L"GenerateItem(regionAdress, NumXY<UINT>(i, j), ") + ItemName(item) + L")";
        Mediator::errors->Push(text.c_str());
        return false;
    }
    // Only location 0's solid items take hits; a cell otherwise keeps its default of not solid
    // with 0 hits.
    if (SolidItem(item)) {
        content[i][j].solid = true;
        content[i][j].hits = SOLID_ITEM_HITS;
    }
    return true;
}

bool DynamicRegion::SolveMeadowContent(UINT i, UINT j, float random, float treeFunction) {
    content[i][j].biome = BT_MEADOW;
    return PlaceRuleItem(i, j, MeadowItem(random, treeFunction));
}

bool DynamicRegion::SolveSwampContent(UINT i, UINT j, float random, float treeFunction) {
    content[i][j].biome = BT_SWAMP;
    return PlaceRuleItem(i, j, SwampItem(random));
}

bool DynamicRegion::SolveForestContent(UINT i, UINT j, float random, float treeFunction) {
    content[i][j].biome = BT_FOREST;
    return PlaceRuleItem(i, j, ForestItem(random, treeFunction));
}

bool DynamicRegion::GenerateContentLocation0() {
    // The counter is shared, so it is cleared before each build; otherwise counts left from the
    // previous region would enter this region's runs.
    std::fill(vectInstanceAmount->begin(), vectInstanceAmount->end(), 0u);
    const int rcs = Const::regionCellSize;
    const SuperFunct* noise = Mediator::superFunct;
    for (UINT i = 0; i < UINT(rcs); ++i) {
        for (UINT j = 0; j < UINT(rcs); ++j) {
            // Each cell is reset first, because the object is reused and the grid still holds the
            // previous region's items.
            content[i][j] = ContentCell();
            // Noise is sampled at global cell coordinates, so a cell gets the same item every time
            // its region is generated.
            const float gx = float(regionAdress.x * rcs + int(i));
            const float gz = float(regionAdress.y * rcs + int(j));
            const float treeFunction = noise->GetTreeFunction(gx, gz);
            const float random = noise->GetRandom0(gx, gz);
            // The biome comes from the cell's own corner (i, j), while the item's height uses the
            // two other corners.
            switch (BiomeOf(VertexHeight(int(i), int(j)))) {
            case BT_MEADOW:
                if (!SolveMeadowContent(i, j, random, treeFunction)) {
                    Mediator::errors->Push(L"SolveMeadowContent(i, j, random, treeFunction)");
                    return CloseRunsAndFail();
                }
                break;
            case BT_SWAMP:
                if (!SolveSwampContent(i, j, random, treeFunction)) {
                    Mediator::errors->Push(L"SolveSwampContent(i, j, random, treeFunction)");
                    return CloseRunsAndFail();
                }
                break;
            // BiomeOf returns only three kinds, so this default case is BT_FOREST.
            default:
                if (!SolveForestContent(i, j, random, treeFunction)) {
                    Mediator::errors->Push(L"SolveForestContent(i, j, random, treeFunction)");
                    return CloseRunsAndFail();
                }
                break;
            }
        }
    }
    return AddDescriptions();
}

bool DynamicRegion::GenerateContentLocation1() {
    std::fill(vectInstanceAmount->begin(), vectInstanceAmount->end(), 0u);
    const int rcs = Const::regionCellSize;
    const SuperFunct* noise = Mediator::superFunct;
    static const wchar_t* const texts[] = {
        L"GenerateItem(regionAdress, NumXY<UINT>(i, j), CI_TT1)",
        L"GenerateItem(regionAdress, NumXY<UINT>(i, j), CI_TT2)",
        L"GenerateItem(regionAdress, NumXY<UINT>(i, j), CI_TT3)",
    };
    for (UINT i = 0; i < UINT(rcs); ++i) {
        for (UINT j = 0; j < UINT(rcs); ++j) {
            content[i][j] = ContentCell();
            // Location 1 has one ground kind: every cell is woodland, whether or not it gets a
            // tree.
            content[i][j].biome = BT_WOODLAND;
            const float gx = float(regionAdress.x * rcs + int(i));
            const float gz = float(regionAdress.y * rcs + int(j));
            const int item = WoodlandItem(noise->GetRandom0(gx, gz), noise->GetTreeFunction(gx, gz));
            if (item == CI_NONE) continue;
            if (!GenerateItem(regionAdress, NumXY<UINT>(i, j), item)) {
                // WoodlandItem returns only CI_TT1 to CI_TT3 when it places an item, so item −
                // CI_TT1 indexes the three texts.
                Mediator::errors->Push(texts[item - CI_TT1]);
                return CloseRunsAndFail();
            }
        }
    }
    return AddDescriptions();
}

bool DynamicRegion::GenerateContentTest() {
    std::fill(vectInstanceAmount->begin(), vectInstanceAmount->end(), 0u);
    const int rcs = Const::regionCellSize;
    for (UINT i = 0; i < UINT(rcs); ++i) {
        for (UINT j = 0; j < UINT(rcs); ++j) {
            content[i][j] = ContentCell();
            content[i][j].biome = BT_NONE;
            // Every test cell gets item 0, the model at index 0.
            if (!GenerateItem(regionAdress, NumXY<UINT>(i, j), 0)) {
                Mediator::errors->Push(L"GenerateItem(regionAdress, NumXY<UINT>(i, j), 0)");
                return CloseRunsAndFail();
            }
        }
    }
    return AddDescriptions();
}

bool DynamicRegion::RestoreContent(const ContentGrid& saved) {
    std::fill(vectInstanceAmount->begin(), vectInstanceAmount->end(), 0u);
    // The saved cells, including their solidity, hits and biome, replace the grid as a whole; only
    // the model instances are rebuilt.
    content = saved;
    const UINT rcs = UINT(Const::regionCellSize);
    for (UINT i = 0; i < rcs; ++i) {
        for (UINT j = 0; j < rcs; ++j) {
            if (content[i][j].item == CI_NONE) continue;
            // GenerateItem recomputes itemPosition from the current heights.
            if (!GenerateItem(regionAdress, NumXY<UINT>(i, j), content[i][j].item)) {
                Mediator::errors->Push(L"GenerateItem(regionAdress, NumXY<UINT>(i, j), content[i][j].item)");
                return CloseRunsAndFail();
            }
        }
    }
    return AddDescriptions();
}
