#include "characters/VectorAnimModel.h"

#include "app/Errors.h"
#include "characters/Creature.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightBoxTest.h"
#include "world/SuperFunct.h"

using namespace DirectX;

namespace {
// Creatures idle, walk, die and strike with clips 0 to 3.
const size_t creatureClips = 4;
// Radius of the sphere a creature must show in the view to be drawn.
const float creatureRadius = 1.0f;
// How far from a blow a creature is hit.
const float blowReach = 1.0f;
} // namespace

VectorAnimModel::VectorAnimModel(const wchar_t* binFilePath, const wchar_t* textureFilePath, float speed,
                                 bool* result)
    : AnimModel(binFilePath, textureFilePath, result), speed(0.0f) {
    if (!*result) {
        Mediator::errors->Push(L"*result");
        return;
    }
    // Every state of a creature plays one of these clips: a model without them is refused
    // here rather than read beyond its clips later.
    if (!(clips.size() >= creatureClips)) {
        Mediator::errors->Push(L"clips.size() >= 4");
        *result = false;
        return;
    }
    this->speed = speed;
}

VectorAnimModel::~VectorAnimModel() {
    for (Creature* creature : creatures) DeleteInstance(creature);
}

Creature* VectorAnimModel::NewInstance(XMFLOAT3 position, UINT bonesAmount) {
    return new Creature(position, clipsAmount, bonesAmount, framesAmount, speed);
}

void VectorAnimModel::DeleteInstance(Creature* creature) { delete creature; }

void VectorAnimModel::GiveLoot() {}

VectorBoars::VectorBoars(const wchar_t* binFilePath, const wchar_t* textureFilePath, float speed, bool* result)
    : VectorAnimModel(binFilePath, textureFilePath, speed, result) {}

// Boars and bears leave meat and hide.
void VectorBoars::GiveLoot() {
    Mediator::hero->AddItem(6, 1);
    Mediator::hero->AddItem(7, 1);
}

bool VectorAnimModel::Spawn(XMFLOAT3 spawnPoint) {
    spawnPoint.y = Mediator::superFunct->GetHeight(spawnPoint.x, spawnPoint.z);
    creatures.push_back(NewInstance(spawnPoint, bonesAmount));
    return true;
}

bool VectorAnimModel::GetDamage(XMFLOAT3 position, float damage) {
    // One blow can hit several creatures.
    for (auto iter = creatures.begin(); iter != creatures.end(); ++iter) {
        if (Mediator::DistanceXZ(position, (*iter)->position) > blowReach) continue;
        if (!(*iter)->GetDamage(damage)) continue;
        VELL_CHECK((*iter)->Die());
        GiveLoot();
    }
    return true;
}

UINT VectorAnimModel::CountCollisions(const BoundBox& box) const {
    UINT count = 0;
    for (const Creature* creature : creatures) count += Mediator::BoxesIntersect(creature->boundBox, box) ? 1 : 0;
    return count;
}

bool VectorAnimModel::Update(float dT, NumXY<float> showPoint) {
    for (auto iter = creatures.begin(); iter != creatures.end();) {
        const NumXY<int> slot = Mediator::ShownRegion((*iter)->position);
        // Finished dying, or left behind by the shown regions: gone.
        if ((*iter)->removable || slot.x < 0 || !Mediator::regions[slot.x][slot.y]) {
            DeleteInstance(*iter);
            iter = creatures.erase(iter);
            continue;
        }
        VELL_CHECK((*iter)->Update(dT));
        ++iter;
    }
    return true;
}

bool VectorAnimModel::Draw(bool toShadowMap) {
    if (creatures.empty()) return true;
    Mediator::curAnimModel = this;
    BindMesh(toShadowMap);
    // Creatures outside the view are neither skinned nor drawn.
    const Frustum* frustum = Mediator::camera->GetFrustum();
    auto visible = [frustum](const Creature* c) {
        return frustum->CheckSphere(c->position.x, c->position.y, c->position.z, creatureRadius);
    };
    // In the shadow pass, neither are those too far away to cast into the light's box.
    const LightMatrices light = ComputeLight(Mediator::camera->GetCamFocus(), Mediator::camera->GetCamPosition());
    const LightBoxTest lightBox(light.view * light.proj, creatureRadius);
    for (auto iter = creatures.begin(); iter != creatures.end(); ++iter)
        if (visible(*iter) && (!toShadowMap || lightBox.Meets((*iter)->position))) VELL_CHECK((*iter)->Draw());

    if (toShadowMap || !Const::drawBoundBoxes) return true;
    Mediator::helper->BindCylinder();
    for (auto iter = creatures.begin(); iter != creatures.end(); ++iter)
        if ((*iter)->boundBox.solid && visible(*iter)) VELL_CHECK((*iter)->boundBox.Draw((*iter)->position));
    return true;
}
