/*
 * Defines the shared service pointers, all null until their owners set them, and helpers that map
 * ground positions (x and z) to regions, cells within a region, patches and location cells. These
 * lookups read the current Const values, and ShownRegion also dereferences regionsOrigin and reads
 * showRegionsAmount, which the terrain sets when built. Random numbers come from one process-wide
 * generator.
 */
#include "core/Mediator.h"

#include "characters/BoundBox.h"
#include "core/Const.h"

#include <cmath>

namespace Mediator {

Errors* errors = nullptr;
Timer* timer = nullptr;
Application* application = nullptr;
ID3D11Device* pDev = nullptr;
ID3D11DeviceContext* pDevContext = nullptr;
D3D_FEATURE_LEVEL featureLevel = D3D_FEATURE_LEVEL(0);
NumXY<UINT>* winDimentions = nullptr;
KeyboardState* keyboard = nullptr;
MouseState* mouse = nullptr;

Shader* shader = nullptr;
ID3D11InputLayout *pInputLayoutPos3Tex2 = nullptr, *pInputLayoutSpriteInstance = nullptr,
    *pInputLayoutPos3Nor3 = nullptr, *pInputLayoutPos3Nor3Tex2 = nullptr, *pInputLayoutTerrain = nullptr,
    *pInputLayoutPos3Nor3Tex2W1Bone2 = nullptr, *pInputLayoutInstance = nullptr, *pInputLayoutPosCol = nullptr;
ID3D11VertexShader *pVSPos = nullptr, *pVSPosTex = nullptr, *pVSSpriteInstance = nullptr, *pVSPosNor = nullptr,
    *pVSPosNorTex = nullptr, *pVSTerrain = nullptr, *pVSPosNorTexWBone = nullptr, *pVSShadow = nullptr,
    *pVSInstance = nullptr, *pVSShadowInstance = nullptr, *pVSPosCol = nullptr;
ID3D11PixelShader *pPSPos = nullptr, *pPSPosTex = nullptr, *pPSFont = nullptr, *pPSSolidModel = nullptr,
    *pPSPosNor = nullptr, *pPSPosNorTex = nullptr, *pPSClipping = nullptr, *pPSTerrain = nullptr,
    *pPSTerrainNoShadow = nullptr, *pPSEmpty = nullptr, *pPSPosCol = nullptr;
ID3D11Buffer *cbufAnimModel = nullptr, *cbufReset = nullptr, *cbufObject = nullptr, *cbufFont = nullptr,
    *cbufFrame = nullptr;

Console* console = nullptr;
Camera* camera = nullptr;
SuperFunct* superFunct = nullptr;
Hero* hero = nullptr;
InventorySlot* inventory = nullptr;
BoundBox* heroBoundBox = nullptr;
Helper* helper = nullptr;
ArtInt* artInt = nullptr;
Terrain* terrain = nullptr;
AnimModel* curAnimModel = nullptr;
DynamicRegion*** regions = nullptr;
NumXY<int>* regionsOrigin = nullptr;
HUD* hud = nullptr;
Map* map = nullptr;

namespace {
// Linear congruential generator: 32-bit state from 1, never reseeded, so every run draws
// the same sequence.
uint32_t randState = 1;

// Multiplies and adds modulo 2^32 and returns bits 16 to 30, so draws lie in 0..32767; from state
// 1 the first state is 2745024 and the first draw 41.
int RandDraw() {
    randState = randState * 214013u + 2531011u;
    return int((randState >> 16) & 32767u);
}

// Rounds the quotient down, not toward zero, so -0.5 over 16 gives cell -1 rather than 0.
int FloorDiv(float v, float d) { return int(std::floor(v / d)); }
// C++ % keeps the dividend's sign, so a negative remainder is shifted by d: -3.2 floors to -4, -4
// % 16 is -4, and the result is 12.
int FloorMod(float v, int d) {
    int m = int(std::floor(v)) % d;
    return m < 0 ? m + d : m;
}
} // namespace

float Square(float x) { return x * x; }

float Sqrt(float x) { return float(std::sqrt(double(x))); }

float TruncateTo4(float x) { return float(int(x * 10000.0f)) * 0.0001f; }

float Distance(float x1, float z1, float x2, float z2) { return Sqrt(Square(x1 - x2) + Square(z1 - z2)); }

float DistanceXZ(const DirectX::XMFLOAT3& a, const DirectX::XMFLOAT3& b) { return Distance(a.x, a.z, b.x, b.z); }

// Dividing by 32767, the largest draw, lets both min and max be returned.
float RandFloat(float min, float max) { return float(RandDraw()) / 32767.0f * (max - min) + min; }

DirectX::XMFLOAT2 AngleToVector(float angle, float length) {
    return DirectX::XMFLOAT2(std::cos(angle) * length, std::sin(angle) * length);
}

// Subtracts the sine share of dist from x and the cosine share from z, keeping y, so angle 0 moves
// toward negative z.
DirectX::XMFLOAT3 PointAhead(float angle, DirectX::XMFLOAT3 point, float dist) {
    return DirectX::XMFLOAT3(point.x - std::sin(angle) * dist, point.y, point.z - std::cos(angle) * dist);
}

NumXY<int> RegionOf(const DirectX::XMFLOAT3& p) {
    const float size = float(Const::regionCellSize);
    return NumXY<int>(FloorDiv(p.x, size), FloorDiv(p.z, size));
}

NumXY<int> ShownRegion(float x, float z) {
    const float size = float(Const::regionCellSize);
    // Indices are relative to regionsOrigin: with region size 16, origin (2, 3) and point (40,
    // 50), 2.5 - 2 and 3.125 - 3 floor to (0, 0). Outside 0..showRegionsAmount-1 on either axis
    // the result is (-1, -1).
    int i = int(std::floor(x / size - float(regionsOrigin->x)));
    int j = int(std::floor(z / size - float(regionsOrigin->y)));
    const int amount = int(Const::showRegionsAmount);
    if (i < 0 || j < 0 || i >= amount || j >= amount) return NumXY<int>(-1, -1);
    return NumXY<int>(i, j);
}

NumXY<int> ShownRegion(const DirectX::XMFLOAT3& p) { return ShownRegion(p.x, p.z); }

NumXY<int> CellInRegion(float x, float z) {
    return NumXY<int>(FloorMod(x, Const::regionCellSize), FloorMod(z, Const::regionCellSize));
}

NumXY<int> CellInRegion(const DirectX::XMFLOAT3& p) { return CellInRegion(p.x, p.z); }

NumXY<int> PatchOfRegion(NumXY<int> r) {
    // k is regions per patch side by integer division; with 256 and 16 it is 16, so region -1 lies
    // in patch -1 before the shift. Adding halfPatchFieldSize puts world patch 0 in the middle of
    // the patch field.
    const int k = Const::patchCellSize / Const::regionCellSize;
    const int half = int(Const::halfPatchFieldSize);
    return NumXY<int>(FloorDiv(float(r.x), float(k)) + half, FloorDiv(float(r.y), float(k)) + half);
}

NumXY<int> PatchOfPosition(const DirectX::XMFLOAT3& p) {
    const int half = int(Const::halfPatchFieldSize);
    const float size = float(Const::patchCellSize);
    return NumXY<int>(FloorDiv(p.x, size) + half, FloorDiv(p.z, size) + half);
}

bool BoxesIntersect(const BoundBox& a, const BoundBox& b) {
    // Circles that touch do not overlap. Radii and distances such as 0.3 + 0.4 against 0.7
    // are not exact in float (the sum comes out a little larger), so a touch is anything
    // within a hundred-thousandth of a unit.
    const float touch = 1e-5f;
    return a.solid && b.solid && a.radius + b.radius - Distance(a.x, a.z, b.x, b.z) > touch;
}

void LocationCell(int x, int z, NumXY<int>* cell, NumXY<UINT>* offset) {
    // Cells count from the middle of the locationSize-wide grid. The offset casts to UINT before
    // %, which still gives the floor remainder because 16 divides 2^32: x = -3 gives cell 63 and
    // offset 13.
    const float size = float(Const::locationCellSize);
    *cell = NumXY<int>(FloorDiv(float(x), size) + Const::locationSize / 2,
                       FloorDiv(float(z), size) + Const::locationSize / 2);
    *offset = NumXY<UINT>(UINT(x) % UINT(Const::locationCellSize), UINT(z) % UINT(Const::locationCellSize));
}

} // namespace Mediator
