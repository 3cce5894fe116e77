#include "characters/Tool.h"

#include "core/Check.h"

using namespace DirectX;

Tool::Tool(const wchar_t* textureFilePath, const wchar_t* binFilePath, float damage, int standClip, int attackClip,
           bool* result)
    : StaticModel(textureFilePath, binFilePath, XMFLOAT3(0.0f, 3.0f, 0.0f), result), working(nullptr),
      damage(damage), standClip(standClip), attackClip(attackClip) {}

bool Tool::SetPosition(XMFLOAT3 position) {
    this->position = position;
    return true;
}

// The mesh lies in the hero's hand in his bind pose; W carries it with the hand.
bool Tool::Draw(const XMMATRIX& W) { return StaticModel::Draw(W); }

bool Tool::WorkPickaxe(XMFLOAT3 actionPoint) {
    VELL_CHECK(Mediator::SendEventWorking(E_PICKAXE, actionPoint));
    return true;
}

bool Tool::WorkChop(XMFLOAT3 actionPoint) {
    VELL_CHECK(Mediator::SendEventWorking(E_CHOP, actionPoint));
    return true;
}
