#include "ui/Map.h"

#include "characters/Hero.h"
#include "core/Check.h"
#include "core/Const.h"
#include "render/BufferDesc.h"
#include "render/Shader.h"
#include "ui/MapGrid.h"
#include "ui/ScreenSpace.h"

bool Mediator::SendEventMapOpen() { return Mediator::map->UpdatePatches(); }

bool Mediator::SendEventNewRegion(DynamicRegion* region) { return Mediator::map->AddRegion(region); }

namespace {

// The patch grid fits the vertex grid of a patch, and whole regions tile a patch.
bool CheckGrid() {
    VELL_CHECK(Const::regionCellSize > 0 && Const::patchCellSize > 0 && Const::patchCellSize < patchVertsPerSide);
    VELL_CHECK(Const::patchCellSize % Const::regionCellSize == 0);
    return true;
}

} // namespace

Map::Map(bool* result) : pIndexBuffer(nullptr) {
    *result = false;
    if (!CheckGrid()) return;
    const std::vector<UINT> indices = PatchIndices();
    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(UINT(indices.size() * sizeof(UINT)), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = indices.data();
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer)");
        return;
    }
    Mediator::map = this;
    *result = true;
}

Map::~Map() {
    if (pIndexBuffer) pIndexBuffer->Release();
}

bool Map::AddRegion(DynamicRegion* region) {
    field.AddRegion(region);
    return true;
}

bool Map::PaintRegions() {
    field.PaintRegions();
    return true;
}

bool Map::UpdatePatches() {
    // A patch whose upload failed keeps its old buffer (or none, and is not drawn); the
    // others still go up.
    for (MapPatch* patch : field.changedPatches) patch->UpdateVertexBuffer();
    field.changedPatches.clear();
    return true;
}

bool Map::Draw() { return DrawAround(Mediator::hero->GetPosition()); }

bool Map::DrawAround(DirectX::XMFLOAT3 centre) {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutPosCol);
    context->VSSetShader(Mediator::pVSPosCol, NULL, 0);
    context->PSSetShader(Mediator::pPSPosCol, NULL, 0);
    const DirectX::XMFLOAT2 shift = MapTranslation(*Mediator::winDimentions, centre);
    const DirectX::XMFLOAT4X4 translation = TranslationMatrix(shift.x, shift.y, 0.0f);
    Mediator::shader->SetObjectBuffer(&translation);

    const NumXY<int> here = Mediator::PatchOfPosition(centre);
    for (int i = here.x - 1; i <= here.x + 1; ++i)
        for (int j = here.y - 1; j <= here.y + 1; ++j) {
            MapPatch* patch = field.PatchAt(NumXY<int>(i, j));
            if (!patch || !patch->HasVertexBuffer()) continue;
            if (!patch->Draw()) {
                Mediator::errors->Push(L"patchField[i][j]->Draw()");
                return false;
            }
        }
    return true;
}
