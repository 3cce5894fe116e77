#include "characters/ArtInt.h"

#include "app/Errors.h"
#include "characters/VectorAnimModel.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "world/DynamicRegion.h"

#include <cmath>

using namespace DirectX;

namespace {
// Spawning stops while more than this many creatures (dying ones included) exist.
const size_t maxCreaturesBeforeSpawn = 10;
const float creatureSpeed = 2.0f;
const float creatureBoxRadius = 0.4f;

struct KindFiles {
    bool boars;
    const wchar_t* binFilePath;
    const wchar_t* textureFilePath;
    const wchar_t* failureText;
};

// The kinds in PERS_TYPE order. The texts of the first two name "wolf" and "devils"
// although they load the devil and the wolf.
const KindFiles kinds[] = {
    {false, L"resources\\animated_models\\devil.bin", L"resources\\animated_models\\devil.dds",
     LR"(VectorAnimModel* wolf = new VectorAnimModel(L"resources\\animated_models\\devil.bin", L"resources\\animated_models\\devil.dds", 2.0f, result))"},
    {false, L"resources\\animated_models\\wolf.bin", L"resources\\animated_models\\wolf.dds",
     LR"(VectorAnimModel* devils = new VectorAnimModel(L"resources\\animated_models\\wolf.bin", L"resources\\animated_models\\wolf.dds", 2.0f, result))"},
    {true, L"resources\\animated_models\\boar.bin", L"resources\\animated_models\\boar.dds",
     LR"(VectorBoars* boars = new VectorBoars(L"resources\\animated_models\\boar.bin", L"resources\\animated_models\\boar.dds", 2.0f, result))"},
    {true, L"resources\\animated_models\\bear.bin", L"resources\\animated_models\\bear.dds",
     LR"(VectorAnimModel* bears = new VectorBoars(L"resources\\animated_models\\bear.bin", L"resources\\animated_models\\bear.dds", 2.0f, result))"},
};
} // namespace

bool Mediator::SendHeroEventDamage(XMFLOAT3 damagePoint, float damage) {
    return artInt->GetDamage(damagePoint, damage);
}

ArtInt::ArtInt(bool* result) : spawnPeriod(1.0f), spawnTimer(0.0f), firstUpdate(true) {
    for (const KindFiles& kind : kinds) {
        VectorAnimModel* model =
            kind.boars ? new VectorBoars(kind.binFilePath, kind.textureFilePath, creatureSpeed, result)
                       : new VectorAnimModel(kind.binFilePath, kind.textureFilePath, creatureSpeed, result);
        // Kept even when it failed, so that the destructor releases what it created.
        modelVectors.push_back(model);
        if (!*result) {
            Mediator::errors->Push(kind.failureText);
            return;
        }
    }
    Mediator::artInt = this;
}

ArtInt::~ArtInt() {
    for (VectorAnimModel*& model : modelVectors) {
        delete model;
        model = nullptr;
    }
}

bool ArtInt::Update(float dT, NumXY<float> showPoint) {
    if (firstUpdate) {
        spawnTimer = spawnPeriod;
        firstUpdate = false;
    }
    spawnTimer -= dT;
    // At most one spawn cycle per update; a cycle that finds no place is simply missed.
    if (spawnTimer < 0.0f) {
        spawnTimer += spawnPeriod;
        for (int persType = PT_DEVIL; persType <= PT_BEAR; ++persType) TrySpawn(showPoint, persType);
    }
    for (auto iter = modelVectors.begin(); iter != modelVectors.end(); ++iter)
        VELL_CHECK((*iter)->Update(dT, showPoint));
    return true;
}

bool ArtInt::TrySpawn(NumXY<float> showPoint, int persType) {
    if (persType < 0 || size_t(persType) >= modelVectors.size()) return false;
    size_t living = 0;
    for (const VectorAnimModel* model : modelVectors) living += model->creatures.size();
    if (living > maxCreaturesBeforeSpawn) return false;

    // A point on the rim of the shown area, pulled inwards until it falls on a shown region.
    const float a = Mediator::RandFloat(-XM_PI, XM_PI);
    float d = Const::showRadius;
    XMFLOAT3 spawnPoint(0.0f, 0.0f, 0.0f);
    const DynamicRegion* region = nullptr;
    while (!region) {
        spawnPoint.x = showPoint.x + std::cos(a) * d;
        spawnPoint.z = showPoint.y + std::sin(a) * d;
        const NumXY<int> slot = Mediator::ShownRegion(spawnPoint);
        if (slot.x < 0) return false;
        region = Mediator::regions[slot.x][slot.y];
        d -= 1.0f;
    }
    const NumXY<int> cell = Mediator::CellInRegion(spawnPoint);
    if (region->content[size_t(cell.x)][size_t(cell.y)].solid) return false;

    BoundBox box;
    box.Set(spawnPoint.x, spawnPoint.z, creatureBoxRadius);
    if (Collides(box, false)) return false;
    VELL_CHECK(modelVectors[persType]->Spawn(spawnPoint));
    return true;
}

bool ArtInt::Collides(const BoundBox& box, bool boxCounted) const {
    // A box that is itself the hero's or a creature's overlaps itself once.
    UINT n = Mediator::heroBoundBox && Mediator::BoxesIntersect(box, *Mediator::heroBoundBox) ? 1 : 0;
    for (const VectorAnimModel* model : modelVectors) {
        n += model->CountCollisions(box);
        if (n > 1 || (n == 1 && !boxCounted)) return true;
    }
    return false;
}

bool ArtInt::GetDamage(XMFLOAT3 position, float damage) {
    for (auto iter = modelVectors.begin(); iter != modelVectors.end(); ++iter)
        VELL_CHECK((*iter)->GetDamage(position, damage));
    return true;
}

bool ArtInt::Draw(bool toShadowMap) {
    Mediator::pDevContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    for (auto iter = modelVectors.begin(); iter != modelVectors.end(); ++iter)
        VELL_CHECK((*iter)->Draw(toShadowMap));
    return true;
}
