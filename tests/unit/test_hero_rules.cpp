// The hero's rules that need no device: his step from the keys and the camera's yaw, the
// cells that block him, the march of the cursor ray down to the ground, and his inventory.
#include "app/Errors.h"
#include "characters/GroundRay.h"
#include "characters/HeroInventory.h"
#include "characters/HeroWalk.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "world/SuperFunct.h"
#include "world/TerrainRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace DirectX;

namespace {

KeyboardState Keys(bool up, bool down, bool left, bool right) {
    KeyboardState keys;
    keys.up = up;
    keys.down = down;
    keys.left = left;
    keys.right = right;
    return keys;
}

TEST(HeroWalk, KeysWalkRelativeToTheCameraYaw) {
    const float d = 0.25f;
    const struct {
        float yaw;
        bool up, down, left, right;
        float dx, dz;
    } cases[] = {
        // Yaw 0: the camera looks towards -z; forward goes there, left towards +x.
        {0.0f, true, false, false, false, 0.0f, -d},
        {0.0f, false, true, false, false, 0.0f, d},
        {0.0f, false, false, true, false, d, 0.0f},
        {0.0f, false, false, false, true, -d, 0.0f},
        // A quarter turn: forward towards -x, left towards -z.
        {XM_PIDIV2, true, false, false, false, -d, 0.0f},
        {XM_PIDIV2, false, false, true, false, 0.0f, -d},
        // The start yaw of the game camera.
        {-1.2f, true, false, false, false, -std::sin(-1.2f) * d, -std::cos(-1.2f) * d},
        {-1.2f, false, false, true, false, std::cos(-1.2f) * d, -std::sin(-1.2f) * d},
        // Both axes: 0.71 of the step along each.
        {0.0f, true, false, true, false, 0.71f * d, -0.71f * d},
        {XM_PI, false, true, false, true, 0.71f * d, -0.71f * d},
        // Opposite keys cancel; the other axis then walks at full length.
        {0.0f, true, true, true, false, d, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " keys " << c.up << c.down << c.left << c.right);
        const WalkStep step = ComputeWalkStep(Keys(c.up, c.down, c.left, c.right), c.yaw, d);
        EXPECT_NEAR(step.dx, c.dx, 1e-5f);
        EXPECT_NEAR(step.dz, c.dz, 1e-5f);
        EXPECT_TRUE(step.running);
    }
}

TEST(HeroWalk, RunningFollowsTheKeysAloneOppositeKeysStand) {
    for (const KeyboardState& keys : {Keys(true, true, false, false), Keys(false, false, true, true),
                                      Keys(true, true, true, true), Keys(false, false, false, false)}) {
        const WalkStep step = ComputeWalkStep(keys, 0.3f, 1.0f);
        EXPECT_EQ(step.dx, 0.0f);
        EXPECT_EQ(step.dz, 0.0f);
        EXPECT_FALSE(step.running);
    }
    // A frame of no time still counts as running while a key is held.
    EXPECT_TRUE(ComputeWalkStep(Keys(true, false, false, false), 0.3f, 0.0f).running);
}

// The shown regions of location 0 around the start, with instance runs for models.
class ShownField : public TerrainRegions {
public:
    explicit ShownField(bool* result) : TerrainRegions(0) {
        std::vector<InstanceRuns*> models;
        for (auto& model : owned) {
            model.reset(new InstanceRuns());
            models.push_back(model.get());
        }
        CreatePool(models);
        *result = ShowFirstRegions();
    }
    std::unique_ptr<InstanceRuns> owned[14];
};

class HeroGround : public ::testing::Test {
protected:
    HeroGround() : ground(&groundBuilt) {}
    void TearDown() override {
        field.reset();
        Mediator::regions = nullptr;
        Mediator::regionsOrigin = nullptr;
    }

    Errors errors;
    bool groundBuilt = false;
    SuperFunct ground;
    std::unique_ptr<ShownField> field;
};

TEST_F(HeroGround, SolidCellsAndPointsOffTheFieldBlock) {
    // No field at all: nowhere to walk.
    EXPECT_TRUE(CellBlocksWalking(Const::startPosition.x, Const::startPosition.z));

    bool result = false;
    field.reset(new ShownField(&result));
    ASSERT_TRUE(result);
    // Every cell of the shown regions blocks exactly when it is solid.
    int solid = 0, open = 0;
    NumXY<int> openRegion;
    XMFLOAT3 openPoint;
    const int rcs = Const::regionCellSize;
    for (UINT r = 0; r < field->dynamicRegAmount; ++r) {
        const DynamicRegion& region = field->dynamicReg[r];
        if (!region.inUse) continue;
        for (int i = 0; i < rcs; ++i)
            for (int j = 0; j < rcs; ++j) {
                // Anywhere inside the cell, up to its far edges.
                const float x = float(region.regionAdress.x * rcs + i) + (i % 2 ? 0.99f : 0.01f);
                const float z = float(region.regionAdress.y * rcs + j) + (j % 2 ? 0.99f : 0.01f);
                const bool isSolid = region.content[i][j].solid;
                EXPECT_EQ(CellBlocksWalking(x, z), isSolid) << x << ", " << z;
                if (isSolid) {
                    ++solid;
                } else {
                    ++open;
                    openRegion = region.regionAdress;
                    openPoint = XMFLOAT3(x, 0.0f, z);
                }
            }
    }
    EXPECT_GT(solid, 10);
    EXPECT_GT(open, 100);

    // Beyond the field, and on a slot without a region.
    const float far = float(Const::showRegionsAmount * rcs);
    EXPECT_TRUE(CellBlocksWalking(Const::startPosition.x + far, Const::startPosition.z));
    EXPECT_TRUE(CellBlocksWalking(Const::startPosition.x, Const::startPosition.z - far));
    const NumXY<int> slot = Mediator::ShownRegion(openPoint);
    ASSERT_EQ(Mediator::regions[slot.x][slot.y]->regionAdress, openRegion);
    Mediator::regions[slot.x][slot.y] = nullptr;
    EXPECT_TRUE(CellBlocksWalking(openPoint.x, openPoint.z));
}

TEST_F(HeroGround, ADownwardRaySettlesOnTheGround) {
    for (XMFLOAT3 origin : {XMFLOAT3(5.0f, 12.0f, 28.0f), XMFLOAT3(-40.0f, 9.0f, 3.0f), XMFLOAT3(100.0f, 6.0f, -70.0f)}) {
        XMFLOAT3 direction;
        XMStoreFloat3(&direction, XMVector3Normalize(XMVectorSet(0.4f, -1.0f, -0.7f, 0.0f)));
        const GroundHit hit = MarchToGround(ground, origin, direction, 11.0f);
        EXPECT_TRUE(hit.settled);
        EXPECT_LT(hit.steps, maxGroundSteps);
        EXPECT_LT(std::fabs(ground.GetHeight(hit.point.x, hit.point.z) - hit.point.y), 0.1f);
        // Still on the ray.
        const XMVECTOR along = XMVectorSubtract(XMLoadFloat3(&hit.point), XMLoadFloat3(&origin));
        EXPECT_LT(XMVectorGetX(XMVector3Length(XMVector3Cross(along, XMLoadFloat3(&direction)))), 1e-3f);
    }
}

TEST_F(HeroGround, ARayThatNeverSettlesStopsAfterItsLastStep) {
    // Grazing the hills near the start, and pointing at the sky where every correction
    // runs further away.
    const XMFLOAT3 origin(5.0f, 3.0f, 20.0f);
    for (XMVECTOR d : {XMVectorSet(1.0f, -0.02f, 0.3f, 0.0f), XMVectorSet(0.2f, 1.0f, 0.1f, 0.0f)}) {
        XMFLOAT3 direction;
        XMStoreFloat3(&direction, XMVector3Normalize(d));
        const GroundHit hit = MarchToGround(ground, origin, direction, 11.0f);
        EXPECT_FALSE(hit.settled);
        EXPECT_EQ(hit.steps, maxGroundSteps);
        EXPECT_TRUE(std::isfinite(hit.point.x) && std::isfinite(hit.point.y) && std::isfinite(hit.point.z));
    }
}

TEST(HeroInventory, AddingFillsTheMatchingSlotElseTheFirstEmptyOne) {
    InventorySlot slots[MAX_ITEM_AMOUNT];
    // An item already held gains the amount, even behind an empty slot.
    slots[7] = {IT_HIDE, 3};
    AddToInventory(slots, IT_HIDE, 1);
    EXPECT_EQ(slots[7].amount, 4);
    EXPECT_EQ(slots[0].invItem, IT_NONE);

    // A new item takes the first empty slot.
    for (int k = 0; k < 12; ++k) slots[k] = {100 + k, 1};
    AddToInventory(slots, IT_HIDE, 2);
    EXPECT_EQ(slots[12].invItem, IT_HIDE);
    EXPECT_EQ(slots[12].amount, 2);

    // The hand slot counts like any other.
    InventorySlot hand[MAX_ITEM_AMOUNT];
    hand[ITEM_WEAPON_SLOT] = {IT_CLUB, 1};
    AddToInventory(hand, IT_CLUB, 1);
    EXPECT_EQ(hand[ITEM_WEAPON_SLOT].amount, 2);
    EXPECT_EQ(hand[0].invItem, IT_NONE);

    // All slots taken by other items: nothing changes.
    InventorySlot full[MAX_ITEM_AMOUNT];
    for (int k = 0; k < MAX_ITEM_AMOUNT; ++k) full[k] = {200 + k, 5};
    AddToInventory(full, IT_STONE, 1);
    for (int k = 0; k < MAX_ITEM_AMOUNT; ++k) {
        EXPECT_EQ(full[k].invItem, 200 + k);
        EXPECT_EQ(full[k].amount, 5);
    }
}

TEST(HeroInventory, StartingKitPickUpsAndTheHand) {
    InventorySlot slots[MAX_ITEM_AMOUNT];
    FillStartingKit(slots);
    const InventorySlot expected[12] = {{4, 50}, {3, 75}, {1, 150}, {128, 1}, {5, 10},  {131, 1},
                                        {129, 1}, {6, 10}, {7, 15},  {8, 20},   {9, 30}, {130, 1}};
    for (int k = 0; k < MAX_ITEM_AMOUNT; ++k) {
        const InventorySlot want = k < 12 ? expected[k] : k == ITEM_WEAPON_SLOT ? InventorySlot{128, 1} : InventorySlot{};
        EXPECT_EQ(slots[k].invItem, want.invItem) << k;
        EXPECT_EQ(slots[k].amount, want.amount) << k;
    }

    const int picked[][2] = {{0, 1}, {1, 3}, {2, 4}, {3, 0}, {-1, 0}, {14, 0}};
    for (const auto& p : picked) EXPECT_EQ(PickedItem(p[0]), p[1]) << p[0];

    const struct {
        int item, tool;
        bool bat;
    } hands[] = {{0, -1, false}, {4, -1, false}, {127, -1, false}, {128, 0, true},
                 {129, 1, false}, {130, 2, true}, {131, 3, false}, {132, -1, false}};
    for (const auto& h : hands) {
        EXPECT_EQ(ToolIndexOf(h.item), h.tool) << h.item;
        EXPECT_EQ(HeldLikeABat(h.item), h.bat) << h.item;
    }
}

} // namespace
