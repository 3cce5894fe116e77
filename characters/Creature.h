// One animal of a creature kind: an animated instance with a ground circle, a behaviour
// state and a walking speed. It idles, wanders, strikes back once when hit, dies, lies,
// sinks and is removed.
#pragma once
#include "characters/BoundBox.h"
#include "characters/SingleAnimatedModel.h"

enum PERS_STATE { PS_IDLE = 0, PS_WALK = 1, PS_DYING = 2, PS_DEAD = 3, PS_SINK = 4, PS_ATTACK = 5 };

class Creature : public SingleAnimatedModel {
public:
    Creature(DirectX::XMFLOAT3 position, UINT clipsAmount, UINT bonesAmount, UINT* framesAmount, float speed);

    bool Update(float dT);
    bool Behave(float dT);
    float Stand();
    bool RandomRun();
    bool GoToXY(float x, float z, bool absolute);
    // Takes a hit; true when it killed the creature.
    bool GetDamage(float damage);
    bool Die();
    // Skins with Mediator::curAnimModel and draws with its mesh bound.
    bool Draw();

    bool removable;
    BoundBox boundBox;
    int persState;
    DirectX::XMFLOAT2 target; // x, z
    float timer;
    float speed;
};
