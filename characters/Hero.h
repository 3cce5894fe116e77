// The player's character: an animated model with 13 clips, four hand tools, the 49-slot
// inventory, health and a ground circle. Walks relative to the camera, picks items up,
// swings the tool in hand at the point under the cursor, takes damage and can die.
#pragma once
#include "characters/AnimModel.h"
#include "characters/BoundBox.h"
#include "ui/Inventory.h"

#include <vector>

class Tool;

// The clips of "hero.bin", in file order.
enum HERO_CLIP {
    HC_BATSTAND = 0,
    HC_BATATTACK0 = 1,
    HC_BATATTACK1 = 2,
    HC_BATATTACK2 = 3,
    HC_CLIP4 = 4,
    HC_BATRUN = 5,
    HC_STAND = 6,
    HC_PUNCH = 7,
    HC_CLIP8 = 8,
    HC_CLIP9 = 9,
    HC_DIE = 10,
    HC_RUN = 11,
    HC_PICKUP = 12,
};

enum HERO_STATE { HS_STAND = 0, HS_RUN = 1, HS_PICKUP = 2, HS_ATTACK = 3, HS_DEAD = 4 };

class Hero : public AnimModel {
public:
    explicit Hero(bool* result);
    ~Hero();

    bool Update(float dT, float camAngle);
    bool Draw(bool toShadowMap);
    DirectX::XMFLOAT3 GetPosition() const { return position; }
    // Damage from a hit at a world point: applies only within 1.0 of the hero.
    bool TakeDamage(DirectX::XMFLOAT3 position, float damage);
    // Negative damage heals.
    bool TakeDamage(float damage);
    bool Die();
    void AddItem(int item, int amount);
    // Re-reads the hand slot after the in-game menu closed.
    void UpdateHand();

    // The point under the mouse cursor on the noise ground.
    DirectX::XMFLOAT3 CursorPoint() const;

    int heroState;
    float actionTimer;
    float hitMark;
    float endMark;
    InventorySlot inventory[MAX_ITEM_AMOUNT];
    BoundBox boundBox;
    std::vector<Tool*> tools;
    int curToolIndex;
    int prevState;

private:
    bool PickUp();
    bool Attack();
    bool Walk(float dT, float camAngle);

    bool firstUpdate;
};
