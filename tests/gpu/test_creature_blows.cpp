// The hero's blows on the creatures and their answer: one blow reaching every creature in
// reach, deaths after the right number of hits, loot from boars and bears once, and the
// counter-strike half an attack clip after a hit.
#include "tests/gpu/CreatureFixture.h"

#include <cmath>

using namespace DirectX;

namespace {

class CreatureBlows : public CreatureFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CreatureFixture::SetUp());
        ASSERT_TRUE(BuildArtInt()) << ErrorText();
        ASSERT_NO_FATAL_FAILURE(BuildHeroAt(Ahead(0, 0, 3)));
    }
};

TEST_F(CreatureBlows, OneBlowHitsEveryCreatureWithinReach) {
    Creature* near = Place(PT_DEVIL, 0.5f, 0);
    Creature* edge = Place(PT_BEAR, 0, -1.0f);
    Creature* beyond = Place(PT_BEAR, -1.05f, 0);
    ASSERT_TRUE(Mediator::SendHeroEventDamage(Ahead(0, 5, 0), 5.0f));
    EXPECT_EQ(near->health, 10.0f);
    EXPECT_EQ(edge->health, 10.0f);
    EXPECT_EQ(beyond->health, 15.0f);
    EXPECT_EQ(near->persState, PS_ATTACK);
    EXPECT_EQ(edge->persState, PS_ATTACK);
    EXPECT_EQ(beyond->persState, PS_IDLE);
    // Each creature hit shows its damage.
    EXPECT_EQ(helper->labels.size(), 2u);
}

TEST_F(CreatureBlows, HitsKillAndOnlyBoarsAndBearsLeaveLootOnce) {
    const struct {
        const char* name;
        int kind;
        float damage;
        int hitsToKill;
        int loot;
    } cases[] = {
        {"boar and club", PT_BOAR, 5.0f, 3, 1},
        {"bear and sword", PT_BEAR, 10.0f, 2, 1},
        {"devil and club", PT_DEVIL, 5.0f, 3, 0},
        {"wolf and sword", PT_WOLF, 10.0f, 2, 0},
    };
    int meat = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Creature* victim = Place(c.kind, 0, 0);
        for (int hit = 1; hit <= c.hitsToKill + 2; ++hit) {
            const size_t labels = helper->labels.size();
            ASSERT_TRUE(artInt->GetDamage(victim->position, c.damage));
            const bool dead = hit >= c.hitsToKill;
            EXPECT_EQ(victim->persState, dead ? PS_DYING : PS_ATTACK) << "hit " << hit;
            EXPECT_EQ(helper->labels.size(), labels + (hit <= c.hitsToKill ? 1 : 0)) << "hit " << hit;
            EXPECT_EQ(victim->boundBox.solid, !dead);
        }
        EXPECT_EQ(victim->health, 15.0f - c.damage * float(c.hitsToKill));
        meat += c.loot;
        EXPECT_EQ(Carried(6), meat);
        EXPECT_EQ(Carried(7), meat);
        // Out of the way of the next one.
        victim->position.x += 3.0f;
    }
}

TEST_F(CreatureBlows, CounterStrikeLandsHalfAnAttackLaterOneAheadOfTheCreature) {
    const struct {
        const char* name;
        float heroDistance; // from the creature, straight along +x
        bool hurt;
    } cases[] = {
        {"hero at arm's length", 0.8f, true},
        {"strike point 0.9 from the hero", 1.9f, true},
        {"strike point 1.1 from the hero", 2.1f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Creature* creature = Place(PT_WOLF, 0, -2);
        creature->SetTargetAngle(XM_PIDIV2); // facing -x, away from the hero
        creature->angle = XM_PIDIV2;
        hero->position = XMFLOAT3(creature->position.x + c.heroDistance, hero->position.y, creature->position.z);
        hero->boundBox.Set(hero->position.x, hero->position.z, 0.3f);
        hero->health = 15.0f;

        ASSERT_TRUE(artInt->GetDamage(creature->position, 1.0f));
        EXPECT_EQ(creature->persState, PS_ATTACK);
        EXPECT_FLOAT_EQ(creature->timer, 0.5f); // the 12-frame attack clip
        EXPECT_FLOAT_EQ(creature->hitTimer, 0.25f);
        EXPECT_EQ(creature->blendSpeed, 10.0f);
        EXPECT_EQ(creature->turnSpeed, 20.0f);
        // Facing the hero: yaw -pi/2 faces +x.
        EXPECT_NEAR(std::remainder(creature->targetAngle + XM_PIDIV2, XM_2PI), 0.0f, 1e-5f);

        const float dT = 0.01f;
        float elapsed = 0.0f, struckAt = -1.0f;
        while (creature->persState == PS_ATTACK && elapsed < 2.0f) {
            ASSERT_TRUE(artInt->modelVectors[PT_WOLF]->Update(dT, ShowPoint()));
            elapsed += dT;
            if (struckAt < 0.0f && creature->hitTimer == creature->timer) struckAt = elapsed;
            // The hero is hurt only by the strike, never before it.
            if (struckAt < 0.0f) {
                EXPECT_EQ(hero->health, 15.0f) << elapsed;
            }
        }
        EXPECT_NEAR(struckAt, 0.255f, 0.006f);
        EXPECT_EQ(hero->health, c.hurt ? 13.0f : 15.0f);
        // Turned to the hero, to within the last step of 20 radians per second, by the time
        // of the strike; then back to normal speeds.
        EXPECT_NEAR(std::remainder(creature->GetAngle() + XM_PIDIV2, XM_2PI), 0.0f, 20.0f * dT);
        EXPECT_EQ(creature->persState, PS_IDLE);
        EXPECT_NEAR(elapsed, 0.505f, 0.006f);
        EXPECT_EQ(creature->blendSpeed, Const::clipBlendSpeed);
        EXPECT_EQ(creature->turnSpeed, 5.0f);
        creature->position.z -= 20.0f; // gone with the next update
    }
}

TEST_F(CreatureBlows, AHitDuringAnAttackStartsItAnew) {
    Creature* creature = Place(PT_BOAR, 0, -2);
    hero->position = XMFLOAT3(creature->position.x + 0.8f, hero->position.y, creature->position.z);
    ASSERT_TRUE(artInt->GetDamage(creature->position, 1.0f));
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(artInt->modelVectors[PT_BOAR]->Update(0.05f, ShowPoint()));
    EXPECT_NEAR(creature->timer, 0.3f, 1e-4f);
    ASSERT_TRUE(artInt->GetDamage(creature->position, 1.0f));
    EXPECT_FLOAT_EQ(creature->timer, 0.5f);
    EXPECT_FLOAT_EQ(creature->hitTimer, 0.25f);
    EXPECT_EQ(creature->health, 13.0f);
}

TEST_F(CreatureBlows, GroundCirclesShowOnlyForSolidCreatures) {
    Const::drawBoundBoxes = true;
    Creature* living = Place(PT_DEVIL, -1.5f, 0);
    Creature* dying = Place(PT_DEVIL, 1.5f, 0);
    ASSERT_TRUE(dying->Die());
    Clear(0, 0, 0, 1);
    const bool drawn = artInt->Draw(false);
    Const::drawBoundBoxes = false;
    ASSERT_TRUE(drawn);
    // The circle (radius 0.4) reaches beyond the cube (half-width 0.3) at the feet, on the
    // axis nearest the camera and on the camera's side.
    const XMFLOAT3 cam = camera->GetCamPosition();
    auto rim = [&](const Creature* c) {
        const float dx = cam.x - c->position.x, dz = cam.z - c->position.z;
        const bool alongX = std::fabs(dx) > std::fabs(dz);
        const float sx = alongX ? (dx > 0 ? 0.37f : -0.37f) : 0.0f, sz = alongX ? 0.0f : (dz > 0 ? 0.37f : -0.37f);
        return Covered(XMFLOAT3(c->position.x + sx, c->position.y + 0.05f, c->position.z + sz));
    };
    EXPECT_TRUE(rim(living));
    EXPECT_FALSE(rim(dying));
}

} // namespace
