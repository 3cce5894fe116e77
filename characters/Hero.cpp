#include "characters/Hero.h"

#include "app/Errors.h"
#include "app/InputState.h"
#include "characters/ArtInt.h"
#include "characters/GroundRay.h"
#include "characters/Helper.h"
#include "characters/HeroInventory.h"
#include "characters/HeroWalk.h"
#include "characters/Tool.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "ui/Console.h"
#include "world/SuperFunct.h"

#include <cmath>

using namespace DirectX;

bool Mediator::SendEventDamageHero(XMFLOAT3 point, float damage) { return Mediator::hero->TakeDamage(point, damage); }

bool Mediator::SendHeroEventTakeDamage(float damage) { return Mediator::hero->TakeDamage(damage); }

bool Mediator::SendEventMenuClose() {
    Mediator::hero->UpdateHand();
    return true;
}

namespace {
const UINT heroClipsAmount = 13;
// The bone of "hero.bin" whose palette matrix carries the tool in hand.
const UINT handBone = 11;
const float heroRadius = 0.3f;
// Blows land within this distance of the hero, and his own land this far ahead.
const float reach = 1.0f;
const float pickUpMark = 0.2f;   // of the pick-up clip left when the item is taken
const float attackHitMark = 0.5f;
const float attackEndMark = 0.25f;
const float swingTurnSpeed = 20.0f;
const float walkTurnSpeed = 5.0f;

struct ToolRecipe {
    const wchar_t* texture;
    const wchar_t* model;
    float damage;
    int standClip;
    int attackClip;
    const wchar_t* creationText;
};

// Club, axe, sword and pickaxe: index = tool item - 128.
const ToolRecipe toolRecipes[4] = {
    {L"resources\\textures\\club.dds", L"resources\\static_models\\club.bin", 5, HC_BATSTAND, HC_BATATTACK0,
     LR"(Tool* club = new Tool(L"resources\\textures\\club.dds", L"resources\\static_models\\club.bin", 5, HC_BATSTAND, HC_BATATTACK0, result))"},
    {L"resources\\textures\\axe.dds", L"resources\\static_models\\axe.bin", 2, HC_STAND, HC_BATATTACK2,
     LR"(Tool* axe = new Tool(L"resources\\textures\\axe.dds", L"resources\\static_models\\axe.bin", 2, HC_STAND, HC_BATATTACK2, result))"},
    {L"resources\\textures\\sword.dds", L"resources\\static_models\\sword.bin", 10, HC_BATSTAND, HC_BATATTACK2,
     LR"(Tool* sword = new Tool(L"resources\\textures\\sword.dds", L"resources\\static_models\\sword.bin", 10, HC_BATSTAND, HC_BATATTACK2, result))"},
    {L"resources\\textures\\pickaxe.dds", L"resources\\static_models\\pickaxe.bin", 2, HC_STAND, HC_BATATTACK2,
     LR"(Tool* pickaxe = new Tool(L"resources\\textures\\pickaxe.dds", L"resources\\static_models\\pickaxe.bin", 2, HC_STAND, HC_BATATTACK2, result))"},
};
} // namespace

Hero::Hero(bool* result)
    : AnimModel(L"resources\\animated_models\\hero.bin", L"resources\\animated_models\\hero.dds", result),
      heroState(HS_STAND), actionTimer(0.0f), hitMark(0.0f), endMark(0.0f), inventory(), boundBox(),
      curToolIndex(-1), prevState(HS_STAND), firstUpdate(true) {
    if (!*result) {
        Mediator::errors->Push(L"*result");
        return;
    }
    if (clips.size() != heroClipsAmount) {
        Mediator::errors->Push(L"clips.size() == 13");
        *result = false;
        return;
    }
    // The tool rides on the hand bone: a skeleton without it cannot carry one.
    if (bonesAmount <= handBone) {
        Mediator::errors->Push(L"bonesAmount > 11");
        *result = false;
        return;
    }
    heroState = HS_STAND;
    AllocBones(bonesAmount);
    if (Const::testInventory) FillStartingKit(inventory);

    for (const ToolRecipe& recipe : toolRecipes) {
        Tool* tool = new Tool(recipe.texture, recipe.model, recipe.damage, recipe.standClip, recipe.attackClip, result);
        // Kept even when it failed, so that the destructor releases what it made.
        tools.push_back(tool);
        if (!*result) {
            Mediator::errors->Push(recipe.creationText);
            return;
        }
    }
    tools[IT_PICKAXE - IT_CLUB]->working = &Tool::WorkPickaxe;
    tools[IT_AXE - IT_CLUB]->working = &Tool::WorkChop;

    boundBox.Set(Const::startPosition.x, Const::startPosition.z, heroRadius);
    UpdateHand();

    Mediator::inventory = inventory;
    Mediator::hero = this;
    Mediator::heroBoundBox = &boundBox;
    *result = true;
}

Hero::~Hero() {
    for (Tool* tool : tools) delete tool;
    tools.clear();
}

bool Hero::Update(float dT, float camAngle) {
    if (actionTimer != 0.0f) actionTimer -= dT;
    if (firstUpdate) {
        prevState = heroState;
        firstUpdate = false;
    }
    // The death clip plays to its end; then the hero lies still.
    if (heroState == HS_DEAD) {
        if (actionTimer >= 0.0f) VELL_CHECK(SingleAnimatedModel::Update(dT));
        return true;
    }
    VELL_CHECK(SingleAnimatedModel::Update(dT));

    if (PickUp()) return true;
    if (Attack()) return true;

    const KeyboardState& keys = *Mediator::keyboard;
    if (keys.f1) {
        VELL_CHECK(Die());
    } else if (keys.f2) {
        if (!TakeDamage(position, 1.0f)) {
            Mediator::errors->Push(L"TakeDamage(position, 1)");
            return false;
        }
    } else if (keys.f3) {
        if (!TakeDamage(position, -1.0f)) {
            Mediator::errors->Push(L"TakeDamage(position, -1)");
            return false;
        }
    } else {
        return Walk(dT, camAngle);
    }
    return true;
}

// The run or stand clip follows the keys even when the ground does not let him step.
bool Hero::Walk(float dT, float camAngle) {
    const WalkStep step = ComputeWalkStep(*Mediator::keyboard, camAngle, Const::heroSpeed * dT);
    heroState = step.running ? HS_RUN : HS_STAND;
    if (heroState != prevState) {
        const bool bat = HeldLikeABat(inventory[ITEM_WEAPON_SLOT].invItem);
        if (step.running)
            SetClip(bat ? HC_BATRUN : HC_RUN);
        else
            SetClip(bat ? HC_BATSTAND : HC_STAND);
        prevState = heroState;
    }

    boundBox.x = position.x + step.dx;
    boundBox.z = position.z + step.dz;
    if (CellBlocksWalking(boundBox.x, boundBox.z) || (Mediator::artInt && Mediator::artInt->Collides(boundBox, true))) {
        boundBox.x = position.x;
        boundBox.z = position.z;
        return true;
    }
    position.x += step.dx;
    position.z += step.dz;
    position.y = Mediator::superFunct->GetHeight(position.x, position.z);
    if (step.running) targetAngle = std::atan2(-step.dx, -step.dz);
    if (curToolIndex != -1) VELL_CHECK(tools[curToolIndex]->SetPosition(position));
    return true;
}

bool Hero::PickUp() {
    if (heroState == HS_PICKUP) {
        if (actionTimer > hitMark) return true;
        heroState = prevState = HS_STAND;
        int type = 0;
        if (Mediator::SendEventPickUp(position, &type)) AddItem(PickedItem(type), 1);
    }
    if (Mediator::keyboard->space && actionTimer <= 0.0f) {
        const int handItem = inventory[ITEM_WEAPON_SLOT].invItem;
        actionTimer = PlayClipOnce(HC_PICKUP, HeldLikeABat(handItem) ? HC_BATSTAND : HC_STAND);
        hitMark = pickUpMark * actionTimer;
        heroState = prevState = HS_PICKUP;
        return true;
    }
    return false;
}

// The hit lands once, at the middle of the swing, 1.0 ahead of where the hero faces then;
// the last quarter of the clip lets him walk again while a new swing still waits.
bool Hero::Attack() {
    if (heroState == HS_ATTACK) {
        if (hitMark > actionTimer) {
            hitMark = -3.4028235e38f;
            const XMFLOAT3 damagePoint = Mediator::PointAhead(angle, position, reach);
            if (curToolIndex != -1) {
                Tool* tool = tools[curToolIndex];
                VELL_CHECK(Mediator::SendHeroEventDamage(damagePoint, tools[curToolIndex]->damage));
                // A failed working event leaves its text; the swing goes on.
                if (tool->working) (tool->*(tool->working))(damagePoint);
            } else if (!Mediator::SendHeroEventDamage(damagePoint, 1.0f)) {
                Mediator::errors->Push(L"Mediator::SendHeroEventDamage(damagePoint, 1)");
                return false;
            }
        }
        if (!(endMark > actionTimer)) return true;
        turnSpeed = walkTurnSpeed;
        heroState = prevState = HS_STAND;
    }
    if (Mediator::mouse->pressed[0] && actionTimer <= 0.0f) {
        const XMFLOAT3 target = CursorPoint();
        if (curToolIndex != -1)
            actionTimer = PlayClipOnce(tools[curToolIndex]->attackClip, tools[curToolIndex]->standClip);
        else
            actionTimer = PlayClipOnce(HC_PUNCH, HC_STAND);
        hitMark = attackHitMark * actionTimer;
        endMark = attackEndMark * actionTimer;
        heroState = prevState = HS_ATTACK;
        targetAngle = std::atan2(-(target.x - position.x), -(target.z - position.z));
        turnSpeed = swingTurnSpeed;
        return true;
    }
    return false;
}

// The ray through the cursor pixel, from the camera, marched down to the noise ground.
XMFLOAT3 Hero::CursorPoint() const {
    const Camera& camera = *Mediator::camera;
    XMFLOAT4X4 P;
    XMStoreFloat4x4(&P, camera.GetProjMatrix());
    const NumXY<UINT>& window = *Mediator::winDimentions;
    const NumXY<int>& mouse = Mediator::mouse->position;
    const float vx = (2.0f * float(mouse.x) / float(window.x) - 1.0f) / P._11;
    const float vy = (-2.0f * float(mouse.y) / float(window.y) + 1.0f) / P._22;

    const XMMATRIX inverseView = XMMatrixInverse(nullptr, camera.GetViewMatrix());
    XMFLOAT3 origin, direction;
    XMStoreFloat3(&origin, XMVector3TransformCoord(XMVectorSet(0.0f, 0.0f, 0.0f, 1.0f), inverseView));
    XMStoreFloat3(&direction,
                  XMVector3Normalize(XMVector3TransformNormal(XMVectorSet(vx, vy, 1.0f, 0.0f), inverseView)));
    const XMFLOAT3 eye = camera.GetCamPosition(), focus = camera.GetCamFocus();
    const float distance = XMVectorGetX(XMVector3Length(XMVectorSubtract(XMLoadFloat3(&focus), XMLoadFloat3(&eye))));
    return MarchToGround(*Mediator::superFunct, origin, direction, distance).point;
}

bool Hero::TakeDamage(XMFLOAT3 position, float damage) {
    if (Mediator::DistanceXZ(position, this->position) <= reach) VELL_CHECK(TakeDamage(damage));
    return true;
}

// The gauge hears the ratio before health is held to its limit, so healing beyond it shows
// above full once. Blows on a dead hero count but do not kill him again.
bool Hero::TakeDamage(float damage) {
    Mediator::helper->ShowNumber(position, int(damage), true, XMFLOAT3(1.0f, 0.0f, 0.0f));
    health -= damage;
    Mediator::SendHeroEventHealth(health / maxHealth);
    if (health <= 0.0f && heroState != HS_DEAD) VELL_CHECK(Die());
    if (health > maxHealth) health = maxHealth;
    return true;
}

bool Hero::Die() {
    Mediator::console->Push(L"die");
    heroState = HS_DEAD;
    actionTimer = SetClip(HC_DIE);
    return true;
}

void Hero::AddItem(int item, int amount) { AddToInventory(inventory, item, amount); }

// Only tool items select a tool; anything else in the hand leaves him bare-handed. A dead
// hero keeps his death clip.
void Hero::UpdateHand() {
    const int handItem = inventory[ITEM_WEAPON_SLOT].invItem;
    if (heroState != HS_DEAD) SetClip(HeldLikeABat(handItem) ? HC_BATSTAND : HC_STAND);
    curToolIndex = ToolIndexOf(handItem);
    if (curToolIndex != -1) tools[curToolIndex]->SetPosition(position);
}

bool Hero::Draw(bool toShadowMap) {
    if (!AnimModel::Draw(toShadowMap)) {
        Mediator::errors->Push(L"parent->Draw(toShadowMap)");
        return false;
    }
    // Tools and the ground circle cast no shadow.
    if (toShadowMap) return true;
    if (inventory[ITEM_WEAPON_SLOT].invItem != IT_NONE && curToolIndex != -1) {
        const XMMATRIX W = XMLoadFloat4x4(&boneMatrices[handBone]) * XMLoadFloat4x4(&rotationMatrix);
        VELL_CHECK(tools[curToolIndex]->Draw(W));
    }
    if (Const::drawBoundBoxes) {
        Mediator::helper->BindCylinder();
        VELL_CHECK(boundBox.Draw(position));
    }
    return true;
}
