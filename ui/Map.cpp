/*
 * Draws the explored-ground map page. The constructor builds the index buffer shared by every
 * patch and a dynamic four-vertex quad buffer, then registers the map with the mediator, through
 * which new regions and page openings arrive. UpdatePatches uploads the painted patches and marks
 * the cached picture stale. DrawAround renders up to nine patches around the centre into a
 * window-sized texture only when that picture is stale or the window size, the pixel translation
 * or the centre patch has changed, and then draws the texture as one quad. RenderPicture saves and
 * restores the frame's render targets around the patch drawing.
 */
#include "ui/Map.h"

#include "characters/Hero.h"
#include "core/Check.h"
#include "core/Const.h"
#include "render/BufferDesc.h"
#include "render/Shader.h"
#include "ui/MapGrid.h"
#include "ui/ScreenSpace.h"

#include <algorithm>
#include <cmath>

// Dereferences Mediator::map, so a Map must have been constructed successfully before the page
// opens.
bool Mediator::SendEventMapOpen() { return Mediator::map->UpdatePatches(); }

bool Mediator::SendEventNewRegion(DynamicRegion* region) { return Mediator::map->AddRegion(region); }

namespace {

// The patch grid fits the vertex grid of a patch, and whole regions tile a patch.
bool CheckGrid() {
    // At least one more vertex than cells per side is needed for the closing row and column that
    // MapPatch::Paint colours.
    VELL_CHECK(Const::regionCellSize > 0 && Const::patchCellSize > 0 && Const::patchCellSize < patchVertsPerSide);
    // With whole regions per patch, a region never straddles two patches, so PaintRegions finds
    // one patch per region.
    VELL_CHECK(Const::patchCellSize % Const::regionCellSize == 0);
    return true;
}

} // namespace

Map::Map(bool* result)
    : pIndexBuffer(nullptr), pPictureTexture(nullptr), pPictureTarget(nullptr), pPictureView(nullptr),
      pQuadBuffer(nullptr), pictureSize(0, 0), mapWindow(0, 0), pictureShift(0.0f, 0.0f), pictureHere(0, 0),
      pictureStale(true) {
    *result = false;
    // On any early return *result stays false and Mediator::map is left unset.
    if (!CheckGrid()) return;
    // Every patch has the same vertex grid layout, so these indices are built once and serve all
    // patches.
    const std::vector<UINT> indices = PatchIndices();
    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(UINT(indices.size() * sizeof(UINT)), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = indices.data();
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer)");
        return;
    }
    // Created without data: pictureStale starts true, so the first DrawAround fills it through
    // WriteQuad before drawing with it.
    D3D11_BUFFER_DESC bufferQuadDesc = DynamicBufferDesc(4 * sizeof(VertexPos3Tex2), D3D11_BIND_VERTEX_BUFFER);
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferQuadDesc, NULL, &pQuadBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferQuadDesc, NULL, &pQuadBuffer)");
        return;
    }
    Mediator::map = this;
    *result = true;
}

Map::~Map() {
    // Regions filled once the map has gone (a world built again) must not reach it.
    if (Mediator::map == this) Mediator::map = nullptr;
    ReleasePicture();
    if (pQuadBuffer) pQuadBuffer->Release();
    if (pIndexBuffer) pIndexBuffer->Release();
}

// Zeroing pictureSize makes the next DrawAround see a size mismatch and create the picture again.
void Map::ReleasePicture() {
    if (pPictureView) pPictureView->Release();
    if (pPictureTarget) pPictureTarget->Release();
    if (pPictureTexture) pPictureTexture->Release();
    pPictureView = nullptr;
    pPictureTarget = nullptr;
    pPictureTexture = nullptr;
    pictureSize = NumXY<UINT>(0, 0);
}

bool Map::CreatePicture(NumXY<UINT> win) {
    ReleasePicture();
    D3D11_TEXTURE2D_DESC textureDesc = {};
    textureDesc.Width = win.x;
    textureDesc.Height = win.y;
    textureDesc.MipLevels = 1;
    textureDesc.ArraySize = 1;
    textureDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    textureDesc.SampleDesc.Count = 1;
    textureDesc.Usage = D3D11_USAGE_DEFAULT;
    // Render target for RenderPicture, shader resource for the quad that DrawAround draws.
    textureDesc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    VELL_CHECK_HR(Mediator::pDev->CreateTexture2D(&textureDesc, NULL, &pPictureTexture));
    VELL_CHECK_HR(Mediator::pDev->CreateRenderTargetView(pPictureTexture, NULL, &pPictureTarget));
    VELL_CHECK_HR(Mediator::pDev->CreateShaderResourceView(pPictureTexture, NULL, &pPictureView));
    // Recorded only once the texture and both views have been made.
    pictureSize = win;
    return true;
}

bool Map::AddRegion(DynamicRegion* region) {
    // Only the pointer is kept; colouring waits for PaintRegions.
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
    // Each patch cleared its queued flag in UpdateVertexBuffer, so the next paint can queue it
    // again.
    field.changedPatches.clear();
    // The new colours must reach the cached picture on the next draw.
    pictureStale = true;
    return true;
}

void Map::SetWindow(NumXY<UINT> area) {
    // Only a change of size invalidates the picture; setting the same size keeps it.
    if (!(area == mapWindow)) pictureStale = true;
    mapWindow = area;
}

bool Map::Draw() { return DrawAround(Mediator::hero->GetPosition()); }

bool Map::DrawAround(DirectX::XMFLOAT3 centre) {
    const NumXY<UINT> win = *Mediator::winDimentions;
    // The translation is truncated to whole pixels, so moving within one cell keeps the picture:
    // for a 1200 × 900 window and centre x 10.7, z −3.2, the shift is (600 − 10, 450 − (−3)) =
    // (590, 453).
    const DirectX::XMFLOAT2 shift = MapTranslation(win, centre);
    const NumXY<int> here = Mediator::PatchOfPosition(centre);
    if (pictureStale || !(win == pictureSize) || shift.x != pictureShift.x || shift.y != pictureShift.y ||
        !(here == pictureHere)) {
        // Created before WriteQuad, whose texture coordinates divide by this same window size.
        if (!(win == pictureSize)) VELL_CHECK(CreatePicture(win));
        VELL_CHECK(RenderPicture(centre));
        VELL_CHECK(WriteQuad(win));
        pictureShift = shift;
        pictureHere = here;
        pictureStale = false;
    }
    // Every frame, stale or not, draws the cached picture as one quad.
    ID3D11DeviceContext* context = Mediator::pDevContext;
    const UINT stride = sizeof(VertexPos3Tex2), offset = 0;
    context->IASetVertexBuffers(0, 1, &pQuadBuffer, &stride, &offset);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Tex2);
    context->VSSetShader(Mediator::pVSPosTex, NULL, 0);
    context->PSSetShader(Mediator::pPSPosTex, NULL, 0);
    context->PSSetShaderResources(0, 1, &pPictureView);
    // The quad's vertices are already in window pixels, so the object transform is the identity.
    const DirectX::XMFLOAT4X4 identity = TranslationMatrix(0.0f, 0.0f, 0.0f);
    Mediator::shader->SetObjectBuffer(&identity);
    context->Draw(4, 0);
    return true;
}

bool Map::RenderPicture(DirectX::XMFLOAT3 centre) {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    ID3D11RenderTargetView* frameTarget = nullptr;
    ID3D11DepthStencilView* frameDepth = nullptr;
    // OMGetRenderTargets adds a reference to each view it returns; these are released after they
    // are bound again.
    context->OMGetRenderTargets(1, &frameTarget, &frameDepth);
    // Cleared transparent: where no patch lies, the page behind the map shows through.
    const FLOAT transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // No depth view: the patches are drawn into the picture without depth testing.
    context->OMSetRenderTargets(1, &pPictureTarget, NULL);
    // Each patch's hundred thousand triangles are drawn and finished on their own (see
    // DrawPatches), starting after the frame so far is finished.
    context->Flush();
    context->ClearRenderTargetView(pPictureTarget, transparent);
    const bool drawn = DrawPatches(centre);
    // Restored even when DrawPatches failed, so the rest of the frame draws into its own targets.
    context->OMSetRenderTargets(1, &frameTarget, frameDepth);
    if (frameTarget) frameTarget->Release();
    if (frameDepth) frameDepth->Release();
    return drawn;
}

bool Map::WriteQuad(NumXY<UINT> win) {
    // The pixels whose centres the patch programs keep: those of the map window centred in
    // the window, whose edges may fall on half pixels.
    const float left = float(win.x) * 0.5f - float(mapWindow.x) * 0.5f;
    const float top = float(win.y) * 0.5f - float(mapWindow.y) * 0.5f;
    // For a 1200-wide window and an 860-wide map window, left is 170, x0 = ceil(169.5) = 170 and
    // x1 = floor(1029.5) + 1 = 1030: 860 whole pixels.
    const float x0 = std::max(0.0f, std::ceil(left - 0.5f)), y0 = std::max(0.0f, std::ceil(top - 0.5f));
    const float x1 = std::min(float(win.x), std::floor(left + float(mapWindow.x) - 0.5f) + 1.0f);
    const float y1 = std::min(float(win.y), std::floor(top + float(mapWindow.y) - 0.5f) + 1.0f);
    // Texture coordinates are pixel positions over the window size, and the picture is
    // window-sized, so each texel lands on its own pixel.
    const float w = float(win.x), h = float(win.y), z = Const::mapDepth;
    const VertexPos3Tex2 vertices[4] = {
        {DirectX::XMFLOAT3(x0, y0, z), DirectX::XMFLOAT2(x0 / w, y0 / h)},
        {DirectX::XMFLOAT3(x1, y0, z), DirectX::XMFLOAT2(x1 / w, y0 / h)},
        {DirectX::XMFLOAT3(x0, y1, z), DirectX::XMFLOAT2(x0 / w, y1 / h)},
        {DirectX::XMFLOAT3(x1, y1, z), DirectX::XMFLOAT2(x1 / w, y1 / h)},
    };
    D3D11_MAPPED_SUBRESOURCE mappedData;
    // WRITE_DISCARD replaces the whole buffer, and all four vertices are written.
    VELL_CHECK_HR(Mediator::pDevContext->Map(pQuadBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData));
    std::copy(vertices, vertices + 4, static_cast<VertexPos3Tex2*>(mappedData.pData));
    Mediator::pDevContext->Unmap(pQuadBuffer, 0);
    return true;
}

bool Map::DrawPatches(DirectX::XMFLOAT3 centre) {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    // State shared by all patches is bound once; each patch binds only its vertex buffer.
    context->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutPosCol);
    context->VSSetShader(Mediator::pVSPosCol, NULL, 0);
    context->PSSetShader(Mediator::pPSPosCol, NULL, 0);
    // The same translation DrawAround compared against pictureShift.
    const DirectX::XMFLOAT2 shift = MapTranslation(*Mediator::winDimentions, centre);
    const DirectX::XMFLOAT4X4 translation = TranslationMatrix(shift.x, shift.y, 0.0f);
    Mediator::shader->SetObjectBuffer(&translation);

    const NumXY<int> here = Mediator::PatchOfPosition(centre);
    // The centre patch and its eight neighbours; PatchAt gives null for those beyond the field.
    for (int i = here.x - 1; i <= here.x + 1; ++i)
        for (int j = here.y - 1; j <= here.y + 1; ++j) {
            MapPatch* patch = field.PatchAt(NumXY<int>(i, j));
            // Patches never painted, or never uploaded, are skipped.
            if (!patch || !patch->HasVertexBuffer()) continue;
            if (!patch->Draw()) {
                Mediator::errors->Push(L"patchField[i][j]->Draw()");
                // The remaining patches are not drawn; RenderPicture still restores the frame's
                // targets.
                return false;
            }
            // Finished patch by patch, the rasteriser bins one patch at a time into the same
            // scene, which the next frame takes up again and so frees; the nine patches at
            // once would fill several scenes, and those it keeps until it needs them again.
            context->Flush();
        }
    return true;
}
