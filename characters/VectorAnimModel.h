// One creature kind: an animated model whose mesh, skeleton, clips and texture are shared
// by a list of creatures. VectorBoars kinds leave loot when one of theirs is killed.
#pragma once
#include "characters/AnimModel.h"
#include "core/NumXY.h"

#include <vector>

class Creature;

class VectorAnimModel : public AnimModel {
public:
    VectorAnimModel(const wchar_t* binFilePath, const wchar_t* textureFilePath, float speed, bool* result);
    // Virtual: the manager deletes boars and bears through this class.
    virtual ~VectorAnimModel();

    virtual Creature* NewInstance(DirectX::XMFLOAT3 position, UINT bonesAmount);
    virtual void DeleteInstance(Creature* creature);
    virtual void GiveLoot();

    bool Spawn(DirectX::XMFLOAT3 spawnPoint);
    bool GetDamage(DirectX::XMFLOAT3 position, float damage);
    UINT CountCollisions(const BoundBox& box) const;
    bool Update(float dT, NumXY<float> showPoint);
    bool Draw(bool toShadowMap);

    std::vector<Creature*> creatures;
    float speed;
};

class VectorBoars : public VectorAnimModel {
public:
    VectorBoars(const wchar_t* binFilePath, const wchar_t* textureFilePath, float speed, bool* result);
    void GiveLoot() override;
};
