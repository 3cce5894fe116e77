/*
 * Runs each creature as a timer-driven state machine and draws its skinned model. Update calls
 * Behave first, then advances the animation only while the body still moves. Idle waits 1 to 2
 * seconds, RandomRun picks a target near the creature, GoToXY sets it walking, and Stand ends
 * every walk. GetDamage interrupts any living state with one counter-blow. Die starts the chain
 * dying, dead, sinking, removable.
 */
#include "characters/Creature.h"

#include "app/Errors.h"
#include "characters/AnimModel.h"
#include "characters/ArtInt.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "world/DynamicRegion.h"
#include "world/SuperFunct.h"

#include <cmath>

using namespace DirectX;

namespace {
// The clips every creature model carries.
enum CREATURE_CLIP { CC_IDLE = 0, CC_WALK = 1, CC_DIE = 2, CC_ATTACK = 3 };

const float boxRadius = 0.4f;
const float hitReach = 1.0f;
const float counterDamage = 2.0f;
const float attackBlendSpeed = 10.0f;
const float attackTurnSpeed = 20.0f;
const float normalTurnSpeed = 5.0f;
// After the death clip the body lies 5 seconds, then sinks 5 seconds at 0.5 per second, ending
// about 2.5 below the ground before it is removable.
const float lyingTime = 5.0f;
const float sinkingTime = 5.0f;
const float sinkingRate = 0.5f;

// Ground a creature may stand on: a shown region in use, and a cell with nothing solid.
bool FreeGround(const XMFLOAT3& p) {
    // A negative x marks a point outside every shown region.
    const NumXY<int> slot = Mediator::ShownRegion(p);
    if (slot.x < 0) return false;
    const DynamicRegion* region = Mediator::regions[slot.x][slot.y];
    if (!region || !region->inUse) return false;
    const NumXY<int> cell = Mediator::CellInRegion(p);
    return !region->content[size_t(cell.x)][size_t(cell.y)].solid;
}
} // namespace

Creature::Creature(XMFLOAT3 position, UINT clipsAmount, UINT bonesAmount, UINT* framesAmount, float speed)
    : removable(false), persState(PS_IDLE), target(0.0f, 0.0f), timer(0.0f), speed(speed) {
    AllocBones(bonesAmount);
    this->position = position;
    // The creature is dropped onto the ground height, whatever y the caller passed.
    this->position.y = Mediator::superFunct->GetHeight(position.x, position.z);
    this->clipsAmount = clipsAmount;
    this->framesAmount = framesAmount;
    ResetClips(clipsAmount);
    boundBox.Set(position.x, position.z, boxRadius);
}

bool Creature::Update(float dT) {
    // Behave runs before the animation update, so a clip it sets this frame is advanced in the
    // same update.
    VELL_CHECK(Behave(dT));
    // Lying and sinking, the pose stays as the death clip left it.
    if (persState == PS_DEAD || persState == PS_SINK) return true;
    VELL_CHECK(SingleAnimatedModel::Update(dT));
    return true;
}

bool Creature::Behave(float dT) {
    switch (persState) {
    case PS_IDLE:
        timer -= dT;
        if (timer < 0.0f) VELL_CHECK(RandomRun());
        return true;

    case PS_WALK: {
        const XMFLOAT3 remembered = position;
        // target holds x and z, so target.y is compared with position.z.
        const float dx = target.x - position.x, dz = target.y - position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        float stepX = 0.0f, stepZ = 0.0f;
        // A zero distance leaves the step zero, and the next test treats that as arrival, so there
        // is no division by zero.
        if (distance > 0.0f) {
            stepX = dx / distance * dT * speed;
            stepZ = dz / distance * dT * speed;
        }
        // The target is reached within this step: the creature stops short of it.
        if (std::sqrt(stepX * stepX + stepZ * stepZ) >= distance) {
            // With speed 2 and dT 0.05 the step is 0.1, so a target 0.08 away ends the walk where
            // the creature already stands.
            timer = Stand();
            return true;
        }
        position.x += stepX;
        position.z += stepZ;
        position.y = Mediator::superFunct->GetHeight(position.x, position.z);
        // The circle is moved before the test so that Collides checks the new spot.
        boundBox.x = position.x;
        boundBox.z = position.z;
        if (FreeGround(position) && !Mediator::artInt->Collides(boundBox, true)) return true;
        // Blocked by the edge of the shown regions, something solid or another body.
        position = remembered;
        boundBox.x = position.x;
        boundBox.z = position.z;
        // A blocked creature idles for a fresh 1 to 2 seconds before it picks another direction.
        timer = Stand();
        return true;
    }

    case PS_DYING:
        timer -= dT;
        if (timer < 0.0f) {
            // timer held the length that SetClip(CC_DIE) returned in Die.
            persState = PS_DEAD;
            timer = lyingTime;
        }
        return true;

    case PS_DEAD:
        timer -= dT;
        if (timer < 0.0f) {
            persState = PS_SINK;
            timer = sinkingTime;
        }
        return true;

    case PS_SINK:
        timer -= dT;
        // Sinking still moves the body in the frame that sets removable.
        if (timer < 0.0f) removable = true;
        position.y -= sinkingRate * dT;
        return true;

    case PS_ATTACK:
        timer -= dT;
        hitTimer -= dT;
        // The end is tested first. After the hit, hitTimer equals timer, so both turn negative
        // together and the end branch takes that frame.
        if (timer < 0.0f) {
            timer = Stand();
            blendSpeed = Const::clipBlendSpeed;
            turnSpeed = normalTurnSpeed;
        } else if (hitTimer < 0.0f) {
            // The blow lands 1.0 ahead along the creature's current angle, not at the hero's
            // position.
            Mediator::SendEventDamageHero(Mediator::PointAhead(angle, position, hitReach), counterDamage);
            // One hit per attack.
            hitTimer = timer;
        }
        return true;

    default:
        return true;
    }
}

// Returns a new idle wait of 1 to 2 seconds for the caller to store in timer.
float Creature::Stand() {
    persState = PS_IDLE;
    SetClip(CC_IDLE);
    return Mediator::RandFloat(1.0f, 2.0f);
}

bool Creature::RandomRun() {
    const float distance = Mediator::RandFloat(2.0f, 5.0f);
    const float direction = Mediator::RandFloat(-XM_PI, XM_PI);
    const XMFLOAT2 displ = Mediator::AngleToVector(direction, distance);
    if (!GoToXY(displ.x, displ.y, false)) {
        Mediator::errors->Push(L"GoToXY(displ, false)");
        return false;
    }
    SetClip(CC_WALK);
    return true;
}

bool Creature::GoToXY(float x, float z, bool absolute) {
    persState = PS_WALK;
    // With absolute false, (x, z) is an offset: (3, -1) from a creature at x 10, z 4 targets (13,
    // 3).
    target = absolute ? XMFLOAT2(x, z) : XMFLOAT2(position.x + x, position.z + z);
    // The creature turns to face its walk while it already walks.
    targetAngle = std::atan2(-(target.x - position.x), -(target.y - position.z));
    return true;
}

bool Creature::GetDamage(float damage) {
    // The dead take no more hits.
    if (persState == PS_DYING || persState == PS_DEAD || persState == PS_SINK) return false;
    // The shown number is truncated, so 2.7 damage shows 2.
    Mediator::helper->ShowNumber(position, int(damage), false, XMFLOAT3(0.0f, 0.0f, 0.0f));
    health -= damage;
    // Strike back: turn quickly to the hero and hit half-way through the attack clip.
    persState = PS_ATTACK;
    timer = SetClip(CC_ATTACK);
    hitTimer = 0.5f * timer;
    blendSpeed = attackBlendSpeed;
    turnSpeed = attackTurnSpeed;
    const XMFLOAT3 hero = Mediator::hero->GetPosition();
    targetAngle = std::atan2(-(hero.x - position.x), -(hero.z - position.z));
    // The attack state is set even by a killing hit; only Die moves the creature on to dying.
    return health <= 0.0f;
}

bool Creature::Die() {
    persState = PS_DYING;
    timer = SetClip(CC_DIE);
    // Cleared so that the body stops counting as solid.
    boundBox.solid = false;
    return true;
}

bool Creature::Draw() {
    const AnimModel* model = Mediator::curAnimModel;
    // Bones are rebuilt only when the animation changed them. While a blend runs, every clip's
    // frame is mixed by its weight.
    if (bonesChanged) {
        if (blendFinished)
            model->BuildBones(curClip, curFrames[curClip], boneMatrices);
        else
            model->BuildBlendedBones(curFrames.data(), clipWeights.data(), boneMatrices);
        bonesChanged = false;
    }
    const XMFLOAT3 cam = Mediator::camera->GetCamPosition();
    // The translation is taken relative to the camera, as in BoundBox::Draw.
    const XMMATRIX world = XMLoadFloat4x4(&rotationMatrix) *
                           XMMatrixTranslation(position.x - cam.x, position.y - cam.y, position.z - cam.z);
    return DrawSkinned(world, boneMatrices, model->bonesAmount, model->indicesAmount);
}
