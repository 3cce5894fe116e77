/*
 * Builds and owns the in-world visual aids: a fixed octagonal prism in GPU buffers, a font whose
 * texts act as rising labels, and a box model. The constructor creates the box model, the font and
 * the prism in that order, and stops at the first failure. ShowText outputs a text and records its
 * label at the matching index. Update raises, ages and re-places the labels, and Draw renders the
 * texts, then the boxes. BindCylinder must come before BoundBox draws.
 */
#include "characters/Helper.h"

#include "app/Errors.h"
#include "characters/SimpleVectorModel.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/BufferDesc.h"
#include "render/Camera.h"
#include "ui/Font.h"

#include <cmath>
#include <cwchar>

using namespace DirectX;

namespace {
struct CylinderVertex {
    XMFLOAT3 position;
    XMFLOAT3 normal;
};
static_assert(sizeof(CylinderVertex) == 24, "a cylinder vertex is 24 bytes");

// 2 centres plus two rims of 8 give 18 vertices. 8 top and 8 bottom triangles plus 8 two-triangle
// sides give (8 + 8 + 16) × 3 = 96 indices.
constexpr UINT cylinderVerticesAmount = 18;
constexpr UINT cylinderIndicesTotal = 96;
constexpr UINT bottomCentre = 9;
constexpr float cylinderHalfHeight = 0.3f;
constexpr float labelLifeTime = 2.0f;
constexpr float labelRiseSpeed = 1.0f; // units per second

// The rim vertex after m (1 ... 8) going round the circle.
UINT NextRim(UINT m) { return m < 8 ? m + 1 : 1; }
} // namespace

// Members start null, so the destructor can delete whatever the constructor made before it failed.
Helper::Helper(bool* result)
    : pVertexCylinderBuffer(nullptr), pIndexCylinderBuffer(nullptr), cylinderIndicesAmount(0), box(nullptr),
      font(nullptr) {
    box = new SimpleVectorModel(result);
    if (!*result) {
        Mediator::errors->Push(L"box = new SimpleVectorModel(result)");
        return;
    }
    font = new Font(XMFLOAT3(0.0f, 1.0f, 0.0f), FT_CONSOLE, Const::helpFontDepth, result);
    if (!*result) {
        Mediator::errors->Push(L"font = new Font(XMFLOAT3(0.0f, 1.0f, 0.0f), FT_CONSOLE, Const::helpFontDepth, result)");
        return;
    }
    if (!CreateCylinder()) {
        Mediator::errors->Push(L"CreateCylinder()");
        *result = false;
        return;
    }
    // Registered in Mediator only after all three parts exist.
    Mediator::helper = this;
}

// Buffers are released only if they were made; deleting a null box or font does nothing.
Helper::~Helper() {
    delete box;
    box = nullptr;
    delete font;
    font = nullptr;
    if (pVertexCylinderBuffer) pVertexCylinderBuffer->Release();
    pVertexCylinderBuffer = nullptr;
    if (pIndexCylinderBuffer) pIndexCylinderBuffer->Release();
    pIndexCylinderBuffer = nullptr;
}

// A unit-radius octagonal prism 0.6 high around the origin: the centre of the top (0),
// its rim (1-8), the centre of the bottom (9) and its rim (10-17). Only positions matter
// to the solid program; the normal slot holds (1, 1, 1).
bool Helper::CreateCylinder() {
    CylinderVertex vertices[cylinderVerticesAmount];
    const XMFLOAT3 normal(1.0f, 1.0f, 1.0f);
    vertices[0] = {XMFLOAT3(0.0f, cylinderHalfHeight, 0.0f), normal};
    vertices[bottomCentre] = {XMFLOAT3(0.0f, -cylinderHalfHeight, 0.0f), normal};
    for (UINT k = 1; k <= 8; ++k) {
        // Rim vertex k sits at angle (k - 1)·π/4: k = 1 lies at (1, 0) and k = 3 at (0, 1) in x
        // and z.
        const float r = float(k - 1) * XM_PIDIV4;
        vertices[k] = {XMFLOAT3(std::cos(r), cylinderHalfHeight, std::sin(r)), normal};
        vertices[bottomCentre + k] = {XMFLOAT3(std::cos(r), -cylinderHalfHeight, std::sin(r)), normal};
    }

    UINT indices[cylinderIndicesTotal];
    UINT n = 0;
    for (UINT k = 0; k < 8; ++k) {
        // Top fan: centre, next rim vertex, this rim vertex. The bottom fan lists its rim the
        // other way round, so the two caps have opposite windings.
        const UINT triangle[3] = {0, NextRim(k + 1), k + 1};
        for (UINT index : triangle) indices[n++] = index;
    }
    for (UINT k = 0; k < 8; ++k) {
        const UINT triangle[3] = {bottomCentre, bottomCentre + k + 1, bottomCentre + NextRim(k + 1)};
        for (UINT index : triangle) indices[n++] = index;
    }
    for (UINT m = 1; m <= 8; ++m) {
        // Each side joins top rim m and its neighbour to the bottom pair beneath them; for m = 8
        // it is 8, 1, 17 and 1, 10, 17, closing the ring.
        const UINT quad[6] = {m, NextRim(m), bottomCentre + m, NextRim(m), bottomCentre + NextRim(m), bottomCentre + m};
        for (UINT index : quad) indices[n++] = index;
    }

    D3D11_BUFFER_DESC bufferVertDesc = ImmutableBufferDesc(sizeof(vertices), D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertices;
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexCylinderBuffer));

    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(sizeof(indices), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = indices;
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexCylinderBuffer));
    // The count is set only after both buffers exist, so it stays 0 if either one fails.
    cylinderIndicesAmount = cylinderIndicesTotal;
    return true;
}

XMFLOAT2 Helper::Project(XMFLOAT3 position) {
    const NumXY<UINT>& window = *Mediator::winDimentions;
    XMFLOAT3 screen;
    // W is forced to 1 so the point is treated as a position; the world matrix is the identity
    // because the input is already in world space.
    XMStoreFloat3(&screen, XMVector3Project(XMVectorSetW(XMLoadFloat3(&position), 1.0f), 0.0f, 0.0f, float(window.x),
                                            float(window.y), 0.0f, 1.0f, Mediator::camera->GetProjMatrix(),
                                            Mediator::camera->GetViewMatrix(), XMMatrixIdentity()));
    return XMFLOAT2(screen.x, screen.y);
}

bool Helper::ShowText(XMFLOAT3 position, const wchar_t* text, bool specialColorB, XMFLOAT3 specialColorF) {
    const XMFLOAT2 pointF2 = Project(position);
    VELL_CHECK(font->TextOutXY(text, pointF2, SA_TOPLEFT, true, specialColorB, specialColorF));
    // Update treats label i and the font's text i as one entry, so each label is appended in step
    // with its text.
    labels.push_back({position, labelLifeTime});
    return true;
}

bool Helper::ShowNumber(XMFLOAT3 position, int number, bool specialColorB, XMFLOAT3 specialColorF) {
    wchar_t text[64];
    // 64 wide characters hold any int.
    std::swprintf(text, 64, L"%d", number);
    return ShowText(position, text, specialColorB, specialColorF);
}

// Labels rise and age from the oldest. All live equally long and are made in time order,
// so an expired label is the oldest one; it leaves, and the labels behind it wait for the
// next update, so at most one label leaves per update.
bool Helper::Update(float dT) {
    for (UINT i = 0; i < UINT(labels.size()); ++i) {
        Label& label = labels[i];
        label.position.y += labelRiseSpeed * dT;
        label.lifeTime -= dT;
        if (label.lifeTime <= 0.0f) {
            // The label and its text leave at the same index, which keeps the two lists aligned.
            labels.erase(labels.begin() + i);
            VELL_CHECK(font->Delete(i));
            return true;
        }
        // Re-projected every update so that the text follows both the rise and the camera.
        const XMFLOAT2 pointF2 = Project(label.position);
        VELL_CHECK(font->SetPosition(i, pointF2));
    }
    return true;
}

// The labels are screen text, drawn over the world.
bool Helper::Draw() {
    VELL_CHECK(font->Draw());
    VELL_CHECK(box->Draw());
    return true;
}

// Both box calls hand the work to the box model and always return true.
bool Helper::AddBox(XMFLOAT3 position, XMFLOAT3 scale, float rotation) {
    box->CreateInstance(position, scale, rotation);
    return true;
}

bool Helper::ShowFlyBox(XMFLOAT3 position, XMFLOAT3 scale, float rotation) {
    box->ShowFlyInstance(position, scale, rotation);
    return true;
}

// The bindings stay in place, so one call serves every BoundBox::Draw after it until other drawing
// rebinds them.
void Helper::BindCylinder() {
    // Matches the 24-byte vertex checked by the static_assert.
    const UINT stride = sizeof(CylinderVertex);
    const UINT offset = 0;
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetVertexBuffers(0, 1, &pVertexCylinderBuffer, &stride, &offset);
    // 32-bit indices, matching the UINT index array.
    context->IASetIndexBuffer(pIndexCylinderBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Nor3);
    context->VSSetShader(Mediator::pVSPosNor, NULL, 0);
    context->PSSetShader(Mediator::pPSSolidModel, NULL, 0);
}
