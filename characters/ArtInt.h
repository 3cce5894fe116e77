// The creature manager: one kind per creature type, spawning at the rim of the shown area,
// the hero's hits forwarded to the creatures, collision questions for everyone, update
// and draw of all kinds.
#pragma once
#include "characters/BoundBox.h"
#include "core/NumXY.h"
#include "platform/xmath.h"

#include <vector>

class VectorAnimModel;

enum PERS_TYPE { PT_DEVIL = 0, PT_WOLF = 1, PT_BOAR = 2, PT_BEAR = 3 };

class ArtInt {
public:
    explicit ArtInt(bool* result);
    ~ArtInt();
    ArtInt(const ArtInt&) = delete;
    ArtInt& operator=(const ArtInt&) = delete;

    bool Update(float dT, NumXY<float> showPoint);
    bool Draw(bool toShadowMap);
    bool GetDamage(DirectX::XMFLOAT3 position, float damage);
    // boxCounted: `box` is the hero's or a listed creature's own circle, which overlaps
    // itself once.
    bool Collides(const BoundBox& box, bool boxCounted) const;
    bool TrySpawn(NumXY<float> showPoint, int persType);

    float spawnPeriod;
    std::vector<VectorAnimModel*> modelVectors;
    float spawnTimer;

private:
    bool firstUpdate;
};
