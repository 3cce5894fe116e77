// A hand-held item of the hero: a static mesh placed where it lies in the hero's hand in
// his bind pose, the damage of one hit, the two hero clips of its swing and optionally the
// working event it sends to the terrain when the swing lands.
#pragma once
#include "world/StaticModel.h"

class Tool : public StaticModel {
public:
    Tool(const wchar_t* textureFilePath, const wchar_t* binFilePath, float damage, int standClip, int attackClip,
         bool* result);

    bool SetPosition(DirectX::XMFLOAT3 position);
    // W = the hero's bone-11 palette matrix × his rotation matrix.
    bool Draw(const DirectX::XMMATRIX& W);
    bool WorkPickaxe(DirectX::XMFLOAT3 actionPoint);
    bool WorkChop(DirectX::XMFLOAT3 actionPoint);

    bool (Tool::*working)(DirectX::XMFLOAT3 actionPoint);
    float damage;
    int standClip;
    int attackClip;
};
