// The hub through which the subsystems find each other: service pointers set by their
// owners' constructors, event functions that forward to the owning object, and the small
// geometric, grid and random helpers everyone shares.
#pragma once
#include "core/NumXY.h"
#include "platform/d3d11.h"
#include "platform/xmath.h"

class Errors;
class Timer;
class Application;
class Shader;
class Console;
class Camera;
class SuperFunct;
class Hero;
class Helper;
class ArtInt;
class Terrain;
class HUD;
class Map;
class AnimModel;
class DynamicRegion;
struct KeyboardState;
struct MouseState;
struct InventorySlot;
struct BoundBox;

// What a tool does to terrain content, the kind argument of SendEventWorking.
enum WORK_KIND { E_PICKAXE = 0, E_CHOP = 1 };

namespace Mediator {

extern Errors* errors;
extern Timer* timer;
extern Application* application;
extern ID3D11Device* pDev;
extern ID3D11DeviceContext* pDevContext;
extern D3D_FEATURE_LEVEL featureLevel;
extern NumXY<UINT>* winDimentions;
extern KeyboardState* keyboard;
extern MouseState* mouse;

extern Shader* shader;
extern ID3D11InputLayout *pInputLayoutPos3Tex2, *pInputLayoutSpriteInstance, *pInputLayoutPos3Nor3,
    *pInputLayoutPos3Nor3Tex2, *pInputLayoutTerrain, *pInputLayoutPos3Nor3Tex2W1Bone2,
    *pInputLayoutInstance, *pInputLayoutPosCol;
extern ID3D11VertexShader *pVSPos, *pVSPosTex, *pVSSpriteInstance, *pVSPosNor, *pVSPosNorTex,
    *pVSTerrain, *pVSPosNorTexWBone, *pVSShadow, *pVSInstance, *pVSShadowInstance, *pVSPosCol;
extern ID3D11PixelShader *pPSPos, *pPSPosTex, *pPSFont, *pPSSolidModel, *pPSPosNor, *pPSPosNorTex,
    *pPSClipping, *pPSTerrain, *pPSTerrainNoShadow, *pPSEmpty, *pPSPosCol;
extern ID3D11Buffer *cbufAnimModel, *cbufReset, *cbufObject, *cbufFont, *cbufFrame;

extern Console* console;
extern Camera* camera;
extern SuperFunct* superFunct;
extern Hero* hero;
extern InventorySlot* inventory;
extern BoundBox* heroBoundBox;
extern Helper* helper;
extern ArtInt* artInt;
extern Terrain* terrain;
extern AnimModel* curAnimModel;
extern DynamicRegion*** regions; // the terrain's region field, [a][b] by field slot
extern NumXY<int>* regionsOrigin;
extern HUD* hud;
extern Map* map;

// Events: each forwards to one member function of its target and returns its result.
// Each is defined next to the object it forwards to, so that it arrives with that object.
bool SendHeroEventDamage(DirectX::XMFLOAT3 damagePoint, float damage);
bool SendEventWorking(int kind, DirectX::XMFLOAT3 actionPoint);
bool SendEventPickUp(DirectX::XMFLOAT3 position, int* out);
bool SendEventDamageHero(DirectX::XMFLOAT3 point, float damage);
bool SendHeroEventTakeDamage(float damage);
bool SendHeroEventHealth(float ratio);
bool SendEventMenuClose();
bool SendEventMapOpen();
bool SendEventNewRegion(DynamicRegion* region);

// Geometric and numeric helpers.
float Square(float x);
float Sqrt(float x);
float TruncateTo4(float x);
float Distance(float x1, float z1, float x2, float z2);
float DistanceXZ(const DirectX::XMFLOAT3& a, const DirectX::XMFLOAT3& b);
float RandFloat(float min, float max);
DirectX::XMFLOAT2 AngleToVector(float angle, float length);
DirectX::XMFLOAT3 PointAhead(float angle, DirectX::XMFLOAT3 point, float dist);
NumXY<int> RegionOf(const DirectX::XMFLOAT3& p);
NumXY<int> ShownRegion(float x, float z);
NumXY<int> ShownRegion(const DirectX::XMFLOAT3& p);
NumXY<int> CellInRegion(float x, float z);
NumXY<int> CellInRegion(const DirectX::XMFLOAT3& p);
NumXY<int> PatchOfRegion(NumXY<int> r);
NumXY<int> PatchOfPosition(const DirectX::XMFLOAT3& p);
// Two ground circles overlap when both are solid and the sum of their radii exceeds the
// distance of their centres; touching circles do not.
bool BoxesIntersect(const BoundBox& a, const BoundBox& b);
void LocationCell(int x, int z, NumXY<int>* cell, NumXY<UINT>* offset);

} // namespace Mediator
