#include "ui/HUD.h"

#include "core/Check.h"
#include "platform/d3dx11.h"
#include "ui/HudTables.h"

// Health changes before any HUD exists (a hero alone, as in tools and tests) reach no one.
bool Mediator::SendHeroEventHealth(float ratio) { return Mediator::hud != nullptr && Mediator::hud->UpdateHealth(ratio); }

HUD::HUD(MENU_SIZE mSize, bool* result) : pSRtexture(nullptr), menuSize(mSize) {
    Liquid::SetMenuSize(mSize);
    if (!CreateResources()) {
        Mediator::errors->Push(L"CreateResources()");
        *result = false;
        return;
    }
    Mediator::hud = this;
    *result = true;
}

HUD::~HUD() { DestoyResources(); }

bool HUD::CreateResources() {
    VELL_CHECK_HR(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, menuSize == MS_MEDIUM ? L"resources//HUD//HUD_medium.dds" : L"resources//HUD//HUD_low.dds", NULL, NULL, &pSRtexture, NULL));
    const HudLiquid* layout = HudLayout(menuSize);
    Liquid* built[HL_AMOUNT] = {};
    bool result = true;
    for (int i = 0; i < HL_AMOUNT && result; ++i) {
        built[i] = new Liquid(layout[i].table, layout[i].verticesAmount, layout[i].position, layout[i].alignment, &result);
        if (!result) {
            Mediator::errors->Push(layout[i].creationText);
            delete built[i];
            built[i] = nullptr;
        }
    }
    // Back to front, the health gauge first. The panels' transparent windows still write
    // depth, so whatever shows through them (the liquids, the day circle) must be drawn
    // before them. What was built is kept, so that a failed build leaks nothing.
    for (HUD_LIQUID i : {HL_RED, HL_YELLOW, HL_GREEN, HL_DAYCIRCLE, HL_POTS, HL_INVPANEL})
        if (built[i]) liquids.push_back(built[i]);
    return result;
}

bool HUD::DestoyResources() {
    for (Liquid* liquid : liquids) delete liquid;
    liquids.clear();
    if (pSRtexture) pSRtexture->Release();
    pSRtexture = nullptr;
    return true;
}

bool HUD::UpdateHealth(float level) {
    // A HUD whose build failed has no gauge to move.
    VELL_CHECK(!liquids.empty());
    return liquids[0]->SetLevel(level);
}

bool HUD::Draw() {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Tex2);
    context->PSSetShaderResources(0, 1, &pSRtexture);
    context->VSSetShader(Mediator::pVSPosTex, NULL, 0);
    context->PSSetShader(Mediator::pPSPosTex, NULL, 0);
    for (auto iter = liquids.begin(); iter != liquids.end(); ++iter) VELL_CHECK((*iter)->Draw());
    return true;
}

bool HUD::Reset(MENU_SIZE mSize) {
    if (mSize != menuSize) {
        menuSize = mSize;
        Liquid::SetMenuSize(mSize);
        VELL_CHECK(DestoyResources());
        VELL_CHECK(CreateResources());
    }
    for (auto iter = liquids.begin(); iter != liquids.end(); ++iter) VELL_CHECK((*iter)->Reset());
    return true;
}
