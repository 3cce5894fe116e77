// The hero in a small world: what he is built from and what breaks his construction, how
// he walks, picks up, swings, takes damage and dies frame by frame, what his tools do to
// the ground's content, and where he, his tool and his circle are drawn.
#include "characters/Creature.h"
#include "characters/HeroWalk.h"
#include "characters/Tool.h"
#include "tests/gpu/HeroFixture.h"
#include "ui/HUD.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace DirectX;

namespace {

class HeroGpu : public HeroFixture {
protected:
    // Number of logged errors so far; pair it with ErrorsSince to read only what a later call
    // pushes.
    size_t ErrorsNow() const { return errors.Entries().size(); }
    // Copies the log entries from index count to the end; count must not exceed the size the log
    // had when it was taken, or the start iterator lands past the end.
    std::vector<std::wstring> ErrorsSince(size_t count) const {
        return std::vector<std::wstring>(errors.Entries().begin() + long(count), errors.Entries().end());
    }

    // The content cell holding world point p, or null if no cell is found (PutSolid asserts
    // against that).
    ContentCell* CellAt(XMFLOAT3 p) { return terrain->GetCell(p); }

    // The centre of a cell near the start whose cell and the two cells beyond it along
    // (dx, dz) are free of solid content.
    XMFLOAT3 FreeCellCentre(float dx, float dz) {
        // Searches square rings outward from the start cell up to Chebyshev radius 11, so nearer
        // cells are tried first; ring 0 is the start cell alone and ring r holds 8r cells.
        for (int ring = 0; ring < 12; ++ring)
            for (int i = -ring; i <= ring; ++i)
                for (int j = -ring; j <= ring; ++j) {
                    // Skips the inner cells of the square, which a smaller ring has already tried.
                    if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                    // Cell centres lie at whole coordinates plus 0.5; for example, start.x = 3.7
                    // and i = -1 give x = 2.5.
                    const float x = std::floor(start.x) + float(i) + 0.5f, z = std::floor(start.z) + float(j) + 0.5f;
                    bool free = true;
                    // k = 0, 1, 2 checks the cell itself and the cells one and two units along
                    // (dx, dz), which leaves room for a step or a target ahead.
                    for (int k = 0; k <= 2; ++k) free &= !CellBlocksWalking(x + dx * float(k), z + dz * float(k));
                    if (free) return Ground(x, z);
                }
        // The failure is non-fatal, so the test goes on from the start point even though that
        // point may be blocked.
        ADD_FAILURE() << "no free cells near the start";
        return start;
    }

    // Makes the cell under p hold a solid item that takes three hits.
    void PutSolid(XMFLOAT3 p, int item) {
        ContentCell* cell = CellAt(p);
        // An ASSERT in a void helper only leaves PutSolid, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_NE(cell, nullptr);
        cell->item = item;
        cell->solid = true;
        // Three hits, which is the number of swings the work test needs to break the content.
        cell->hits = 3;
    }

    // A left click on the ground point `target`.
    void ClickAt(XMFLOAT3 target) {
        // Projects the world point to screen pixels and truncates them; the press of button 0 is
        // read by the next Step.
        const XMFLOAT2 pixel = Helper::Project(target);
        mouse.position = NumXY<int>(int(pixel.x), int(pixel.y));
        mouse.pressed[0] = true;
    }

    // The hero faces `target` already, so that a swing at it needs no turn.
    void Face(XMFLOAT3 target) {
        // Setting both angles leaves no turn to make. In this convention the hero faces (-sin a,
        // -cos a), so a target straight along -z gives atan2(0, positive) = 0.
        hero->angle = hero->targetAngle = std::atan2(-(target.x - hero->position.x), -(target.z - hero->position.z));
    }

    // Returns the amount in the first slot holding the item, or 0 if no slot holds it; later slots
    // with the same item are not added in.
    int Count(int item) const {
        for (const InventorySlot& slot : hero->inventory)
            if (slot.invItem == item) return slot.amount;
        return 0;
    }
};

// Shifts a point on the horizontal plane and keeps its height.
XMFLOAT3 Along(XMFLOAT3 p, float dx, float dz) { return XMFLOAT3(p.x + dx, p.y, p.z + dz); }

TEST_F(HeroGpu, StandsAtTheStartWithFourToolsAndPublishesItself) {
    // The constructor publishes the hero, his inventory and his bound box through the Mediator's
    // static pointers.
    EXPECT_EQ(Mediator::hero, hero);
    EXPECT_EQ(Mediator::inventory, hero->inventory);
    EXPECT_EQ(Mediator::heroBoundBox, &hero->boundBox);
    EXPECT_EQ(hero->position.x, Const::startPosition.x);
    EXPECT_EQ(hero->position.y, Const::startPosition.y);
    EXPECT_EQ(hero->boundBox.x, Const::startPosition.x);
    EXPECT_EQ(hero->boundBox.z, Const::startPosition.z);
    EXPECT_EQ(hero->boundBox.radius, 0.3f);
    EXPECT_TRUE(hero->boundBox.solid);
    EXPECT_EQ(hero->heroState, HS_STAND);
    // -1 means that no tool is in hand.
    EXPECT_EQ(hero->curToolIndex, -1);
    EXPECT_EQ(hero->curClip, HC_STAND);
    EXPECT_EQ(hero->health, 15.0f);
    for (const InventorySlot& slot : hero->inventory) EXPECT_EQ(slot.invItem, IT_NONE);

    // Expected values per tool index: damage, stand clip, attack clip, and the method that works
    // ground content, which is null for the two tools that work none.
    const struct {
        float damage;
        int standClip, attackClip;
        bool (Tool::*working)(XMFLOAT3);
    } tools[4] = {{5, HC_BATSTAND, HC_BATATTACK0, nullptr},
                  {2, HC_STAND, HC_BATATTACK2, &Tool::WorkChop},
                  {10, HC_BATSTAND, HC_BATATTACK2, nullptr},
                  {2, HC_STAND, HC_BATATTACK2, &Tool::WorkPickaxe}};
    ASSERT_EQ(hero->tools.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(hero->tools[k]->damage, tools[k].damage) << k;
        EXPECT_EQ(hero->tools[k]->standClip, tools[k].standClip) << k;
        EXPECT_EQ(hero->tools[k]->attackClip, tools[k].attackClip) << k;
        EXPECT_TRUE(hero->tools[k]->working == tools[k].working) << k;
    }

    // The starting kit of a test run puts the club in his hand and him in the bat stance.
    delete hero;
    // The flag is set before construction so that the new Hero starts with the test kit.
    Const::testInventory = true;
    bool result = false;
    hero = new Hero(&result);
    ASSERT_TRUE(result);
    // The weapon slot holds the club and slot 10 holds a log.
    EXPECT_EQ(hero->inventory[ITEM_WEAPON_SLOT].invItem, IT_CLUB);
    EXPECT_EQ(hero->inventory[10].invItem, IT_LOG);
    EXPECT_EQ(hero->curToolIndex, 0);
    EXPECT_EQ(hero->curClip, HC_BATSTAND);
}

TEST_F(HeroGpu, MissingOrUnfitFilesFailWithTheirTexts) {
    namespace fs = std::filesystem;
    const fs::path models = "resources/animated_models", statics = "resources/static_models", textures = "resources/textures";
    const struct {
        fs::path file;
        std::vector<uint8_t> bytes; // none: the file is missing
        std::vector<std::wstring> texts;
    } cases[] = {
        {models / "hero.bin", WriteAnimModelBytes(herotest::HeroModel(12)), {L"clips.size() == 13"}},
        {models / "hero.bin", WriteAnimModelBytes(herotest::HeroModel(13, 11)), {L"bonesAmount > 11"}},
        {models / "hero.bin", {}, {L"fin.is_open()", L"LoadAmimModelFromFile(binFilePath)", L"*result"}},
        {statics / "sword.bin",
         {},
         {L"fin.is_open()", L"LoadModelFromFile(binFilePath)",
          LR"(Tool* sword = new Tool(L"resources\\textures\\sword.dds", L"resources\\static_models\\sword.bin", 10, HC_BATSTAND, HC_BATATTACK2, result))"}},
        {textures / "club.dds",
         {},
         {L"resources\\textures\\club.dds",
          LR"(Tool* club = new Tool(L"resources\\textures\\club.dds", L"resources\\static_models\\club.bin", 5, HC_BATSTAND, HC_BATATTACK0, result))"}},
        {statics / "pickaxe.bin",
         {1, 2, 3},
         {LR"(Tool* pickaxe = new Tool(L"resources\\textures\\pickaxe.dds", L"resources\\static_models\\pickaxe.bin", 2, HC_STAND, HC_BATATTACK2, result))"}},
    };
    // Each case moves the real file aside under a ".saved" name, may write substitute bytes in its
    // place, builds a hero, then puts the file back, so that the next case (three of them use
    // hero.bin) starts from the original.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const fs::path saved = c.file.string() + ".saved";
        fs::rename(c.file, saved);
        // With empty bytes the file stays missing; otherwise an unfit file takes its place.
        if (!c.bytes.empty()) herotest::WriteBytes(c.file, c.bytes);
        const size_t before = ErrorsNow();
        // result starts true, so a false result proves that the constructor set it.
        bool result = true;
        Hero* broken = new Hero(&result);
        EXPECT_FALSE(result);
        const std::vector<std::wstring> pushed = ErrorsSince(before);
        // Guards the tail comparison below: pushed must hold at least as many entries as are
        // expected.
        ASSERT_GE(pushed.size(), c.texts.size());
        // The expected texts must be the last ones pushed, in order: the failing check first, then
        // each caller out to the tool or hero construction. The failure message narrows the last
        // entry one wide character at a time.
        EXPECT_TRUE(std::equal(c.texts.begin(), c.texts.end(), pushed.end() - long(c.texts.size())))
            << std::string(pushed.back().begin(), pushed.back().end());
        // A failed hero is not published.
        EXPECT_EQ(Mediator::hero, hero);
        delete broken;
        // The substitute is removed first, then the original returns under its own name.
        fs::remove(c.file);
        fs::rename(saved, c.file);
    }
}

TEST_F(HeroGpu, WalksAwayFromTheCameraAndStandsWhenTheKeysAreReleased) {
    const float yaw = camera->GetCamAzimuth();
    // The camera's forward direction on the ground, in the same (-sin, -cos) convention as the
    // hero's angle.
    const XMFLOAT2 forward(-std::sin(yaw), -std::cos(yaw));
    // Puts the hero on a cell whose next two cells forward are free, so the first step is not
    // blocked.
    PlaceHero(FreeCellCentre(forward.x, forward.y).x, FreeCellCentre(forward.x, forward.y).z);
    const XMFLOAT3 from = hero->position;

    keyboard.up = true;
    ASSERT_TRUE(Step(0.05f));
    // One step of 0.05 s moves him 0.25, which is a speed of 5 per second along forward.
    EXPECT_NEAR(hero->position.x, from.x + forward.x * 0.25f, 1e-4f);
    EXPECT_NEAR(hero->position.z, from.z + forward.y * 0.25f, 1e-4f);
    // His height follows the terrain under the new point.
    EXPECT_EQ(hero->position.y, superFunct->GetHeight(hero->position.x, hero->position.z));
    EXPECT_EQ(hero->boundBox.x, hero->position.x);
    EXPECT_EQ(hero->boundBox.z, hero->position.z);
    EXPECT_NEAR(hero->targetAngle, yaw, 1e-5f); // he faces where he walks
    EXPECT_EQ(hero->heroState, HS_RUN);
    EXPECT_EQ(hero->curClip, HC_RUN);

    keyboard.up = false;
    ASSERT_TRUE(Step(0.05f));
    EXPECT_EQ(hero->heroState, HS_STAND);
    EXPECT_EQ(hero->curClip, HC_STAND);

    // With the club in hand he runs and stands in the bat stance, the club with him.
    Hold(ITEM_WEAPON_SLOT, IT_CLUB);
    // Holding the club switches the stand clip at once, before any Step.
    EXPECT_EQ(hero->curClip, HC_BATSTAND);
    keyboard.up = true;
    ASSERT_TRUE(Step(0.05f));
    EXPECT_EQ(hero->curClip, HC_BATRUN);
    // The tool follows his position in the same frame.
    EXPECT_EQ(hero->tools[0]->position.x, hero->position.x);
    EXPECT_EQ(hero->tools[0]->position.z, hero->position.z);
    keyboard.up = false;
    ASSERT_TRUE(Step(0.05f));
    EXPECT_EQ(hero->curClip, HC_BATSTAND);
}

TEST_F(HeroGpu, ABlockedStepKeepsHisPlaceButHeRuns) {
    ASSERT_NO_FATAL_FAILURE(MakeCreatures());
    const float yaw = camera->GetCamAzimuth();
    const XMFLOAT2 forward(-std::sin(yaw), -std::cos(yaw));
    const XMFLOAT3 place = FreeCellCentre(forward.x, forward.y);
    // The "nothing" pass is the control: because he moves there, the step is long enough that the
    // blocked passes are really stopped by the obstacle.
    for (const char* obstacle : {"nothing", "tree", "creature"}) {
        SCOPED_TRACE(obstacle);
        // Each pass starts from the same place.
        PlaceHero(place.x, place.z);
        const std::string what = obstacle;
        // The cell the step would reach holds a tree.
        const XMFLOAT3 reached = Along(place, forward.x * 0.25f, forward.y * 0.25f);
        if (what == "tree") {
            ASSERT_NO_FATAL_FAILURE(PutSolid(reached, CI_TREE));
        }
        // A creature's circle 0.7 + 0.2 ahead: touched only after a step of 0.25.
        if (what == "creature") {
            ASSERT_TRUE(artInt->modelVectors[PT_WOLF]->Spawn(Along(place, forward.x * 0.9f, forward.y * 0.9f)));
        }
        keyboard.up = true;
        ASSERT_TRUE(Step(0.05f));
        // Whether or not he is blocked, holding up sets the run state and the run clip.
        EXPECT_EQ(hero->heroState, HS_RUN);
        EXPECT_EQ(hero->curClip, HC_RUN);
        const bool moved = hero->position.x != place.x || hero->position.z != place.z;
        EXPECT_EQ(moved, what == "nothing");
        // The bound box keeps matching his position whether he moved or not.
        EXPECT_EQ(hero->boundBox.x, hero->position.x);
        EXPECT_EQ(hero->boundBox.z, hero->position.z);
        keyboard.up = false;
        ASSERT_TRUE(Step(0.05f));
        // Clears the cell again so that the next pass, which reaches the same cell, is not blocked
        // by the tree.
        CellAt(reached)->solid = false;
    }
}

TEST_F(HeroGpu, PickingUpTakesThePlantAtFourFifthsOfTheClip) {
    // A plant of location 0 near the start, and the hero on it.
    ContentCell* plant = nullptr;
    // Takes the first plant cell in any dynamic region in use; item codes from CI_BRUSH through
    // CI_MUSHROOM count as plants.
    for (UINT r = 0; r < terrain->dynamicRegAmount && !plant; ++r) {
        DynamicRegion& region = terrain->dynamicReg[r];
        if (!region.inUse) continue;
        for (auto& column : region.content)
            for (ContentCell& cell : column)
                if (!plant && cell.item >= CI_BRUSH && cell.item <= CI_MUSHROOM) plant = &cell;
    }
    ASSERT_NE(plant, nullptr);
    // Maps the cell's content code to the inventory item the pick-up should add.
    const int item = plant->item == CI_BRUSH ? IT_BRUSH : plant->item == CI_FERN ? IT_FERN : IT_MUSHROOM;
    // itemPosition is two-dimensional, and its y is the world z.
    PlaceHero(plant->itemPosition.x, plant->itemPosition.y);
    const XMFLOAT3 place = hero->position;

    keyboard.space = true;
    ASSERT_TRUE(Step(0.075f));
    EXPECT_EQ(hero->heroState, HS_PICKUP);
    EXPECT_EQ(hero->curClip, HC_PICKUP);
    EXPECT_EQ(hero->nextClip, HC_STAND);
    // The timer counts the 1 s clip down: it reads 1.0 after the starting step, 0.25 after ten
    // more, and 0.175 after the eleventh, which is the first value under 0.2.
    EXPECT_FLOAT_EQ(hero->actionTimer, 1.0f);
    // The clip lasts 1 s; the plant is his once 0.2 s of it are left (step 11 of 0.075 s).
    for (int frame = 1; frame <= 10; ++frame) {
        // Up, F1 and space are held each frame and change nothing while the pick-up plays; outside
        // it, F1 kills him (see the death test).
        keyboard.up = keyboard.f1 = keyboard.space = true;
        ASSERT_TRUE(Step(0.075f));
        EXPECT_EQ(hero->heroState, HS_PICKUP) << frame;
        EXPECT_EQ(Count(item), 0) << frame;
    }
    keyboard.up = false;
    ASSERT_TRUE(Step(0.075f));
    EXPECT_EQ(hero->heroState, HS_STAND);
    EXPECT_EQ(Count(item), 1);
    // The plant leaves the ground cell once it is in the inventory.
    EXPECT_EQ(plant->item, CI_NONE);
    // He has not moved, although up was held during the clip.
    EXPECT_EQ(hero->position.x, place.x);
    EXPECT_EQ(hero->position.z, place.z);
    // The rest of the clip: space starts nothing; afterwards it does.
    keyboard.space = true;
    // About 0.175 - 0.075 = 0.1 s of the clip is left, and space is ignored until it ends.
    ASSERT_TRUE(Step(0.075f));
    EXPECT_EQ(hero->heroState, HS_STAND);
    // Another 0.2 s runs the clip out.
    ASSERT_TRUE(Step(0.2f));
    keyboard.space = true;
    ASSERT_TRUE(Step(0.01f));
    EXPECT_EQ(hero->heroState, HS_PICKUP);
}

TEST_F(HeroGpu, ASwingHitsOnceAtItsMiddleAheadOfHimAndCoolsDown) {
    ASSERT_NO_FATAL_FAILURE(MakeCreatures());
    const struct {
        int hand;
        int clip, next;
        float duration, damage;
    } swings[] = {
        {IT_NONE, HC_PUNCH, HC_STAND, 0.5f, 1.0f},
        {IT_SWORD, HC_BATATTACK2, HC_BATSTAND, 1.0f, 10.0f},
        {IT_CLUB, HC_BATATTACK0, HC_BATSTAND, 0.75f, 5.0f},
        {IT_PICKAXE, HC_BATATTACK2, HC_STAND, 1.0f, 2.0f},
    };
    const float yaw = camera->GetCamAzimuth();
    for (const auto& s : swings) {
        SCOPED_TRACE(s.hand);
        // Removes the creatures left by the previous hand, so that each pass has only the two
        // spawned below.
        for (VectorAnimModel* kind : artInt->modelVectors) {
            for (Creature* creature : kind->creatures) kind->DeleteInstance(creature);
            kind->creatures.clear();
        }
        // IT_NONE empties the hand, which gives a punch.
        Hold(ITEM_WEAPON_SLOT, s.hand);
        PlaceHero(start.x, start.z);
        // Aim along the camera's view, at a point 2 ahead on the ground.
        const XMFLOAT2 forward(-std::sin(yaw), -std::cos(yaw));
        const XMFLOAT3 target = Ground(start.x + 2.0f * forward.x, start.z + 2.0f * forward.y);
        Face(target);
        // A wolf one unit ahead and a boar one unit behind: only the one in front may be hit.
        ASSERT_TRUE(artInt->modelVectors[PT_WOLF]->Spawn(Along(hero->position, forward.x, forward.y)));
        ASSERT_TRUE(artInt->modelVectors[PT_BOAR]->Spawn(Along(hero->position, -forward.x, -forward.y)));
        const Creature* ahead = artInt->modelVectors[PT_WOLF]->creatures.back();
        // back() is the creature each Spawn just added.
        const Creature* behind = artInt->modelVectors[PT_BOAR]->creatures.back();

        // The click is read by the next Step, which starts the swing.
        ClickAt(target);
        ASSERT_TRUE(Step(0.04f));
        EXPECT_EQ(hero->heroState, HS_ATTACK);
        EXPECT_EQ(hero->curClip, s.clip);
        EXPECT_EQ(hero->nextClip, s.next);
        EXPECT_FLOAT_EQ(hero->actionTimer, s.duration);
        // He turns fast during the swing; the turn speed drops back to 5 once the swing state
        // ends.
        EXPECT_EQ(hero->turnSpeed, 20.0f);
        // Nothing lands before the middle; then one blow, never a second.
        float elapsed = 0.0f;
        // Steps of 0.04 s up to just before half the clip; for the 0.5 s punch that stops at 0.24
        // s after six steps. Space and up are held throughout and must start nothing.
        while (elapsed + 0.04f <= s.duration / 2.0f - 0.01f) {
            keyboard.space = keyboard.up = true;
            ASSERT_TRUE(Step(0.04f));
            elapsed += 0.04f;
        }
        EXPECT_EQ(ahead->health, 15.0f);
        // Two more steps cross the middle of the clip (0.32 s for the punch), which is where the
        // single blow lands.
        ASSERT_TRUE(Step(0.04f));
        ASSERT_TRUE(Step(0.04f));
        elapsed += 0.08f;
        EXPECT_EQ(ahead->health, 15.0f - s.damage);
        EXPECT_EQ(behind->health, 15.0f);
        EXPECT_EQ(hero->heroState, HS_ATTACK);
        // With a quarter of the clip left he stands and may walk, but not swing again.
        while (hero->heroState == HS_ATTACK) {
            ASSERT_TRUE(Step(0.04f));
            elapsed += 0.04f;
        }
        // The swing state ends near three quarters of the clip, within 0.05 s because steps are
        // 0.04 s long.
        EXPECT_GE(elapsed, s.duration * 0.75f - 0.05f);
        EXPECT_LE(elapsed, s.duration * 0.75f + 0.05f);
        EXPECT_EQ(hero->turnSpeed, 5.0f);
        EXPECT_EQ(ahead->health, 15.0f - s.damage);
        // A click in the last quarter of the clip does not start a new swing.
        ClickAt(target);
        ASSERT_TRUE(Step(0.04f));
        EXPECT_NE(hero->heroState, HS_ATTACK);
        // Once the whole clip has run, a click swings again.
        ASSERT_TRUE(Step(s.duration));
        ClickAt(target);
        ASSERT_TRUE(Step(0.04f));
        EXPECT_EQ(hero->heroState, HS_ATTACK);
        // Lets the second swing finish before the next hand is tried.
        ASSERT_TRUE(Step(s.duration));
    }
}

TEST_F(HeroGpu, AxeAndPickaxeBreakContentInThreeSwingsWithTheirSounds) {
    ASSERT_NO_FATAL_FAILURE(MakeCreatures());
    // Each entry gives the tool in hand, the content put ahead, what must remain, the item gained
    // and the sound label text; the sword works nothing, so it has no sound.
    const struct {
        int tool, item, remains, gain;
        const wchar_t* sound;
    } works[] = {
        {IT_AXE, CI_FIR, CI_STUMP, IT_LOG, L"ХРЯСЬ!"},
        {IT_PICKAXE, CI_BOULDER, CI_NONE, IT_STONE, L"БУМ!"},
        {IT_SWORD, CI_TREE, CI_TREE, IT_LOG, nullptr},
    };
    const float yaw = camera->GetCamAzimuth();
    const XMFLOAT2 forward(-std::sin(yaw), -std::cos(yaw));
    for (const auto& w : works) {
        SCOPED_TRACE(w.tool);
        const XMFLOAT3 place = FreeCellCentre(forward.x, forward.y);
        PlaceHero(place.x, place.z);
        Hold(ITEM_WEAPON_SLOT, w.tool);
        // The target lies one unit forward, inside the cells FreeCellCentre found free.
        const XMFLOAT3 target = Ground(place.x + forward.x, place.z + forward.y);
        ASSERT_NO_FATAL_FAILURE(PutSolid(target, w.item));
        ContentCell* cell = CellAt(target);
        Face(target);
        const int before = Count(w.gain);
        const size_t labels = helper->labels.size();
        // Each swing is a click, then 0.64 s, which must be past the blow where a working tool
        // adds one label, then 0.6 s more to finish the clip.
        for (int swing = 1; swing <= 3; ++swing) {
            ClickAt(target);
            ASSERT_TRUE(Step(0.04f));
            ASSERT_TRUE(Step(0.6f));
            EXPECT_EQ(helper->labels.size(), labels + (w.sound ? swing : 0)) << swing;
            ASSERT_TRUE(Step(0.6f));
            if (swing < 3) {
                // The first two hits leave the content in place.
                EXPECT_EQ(cell->item, w.item);
            }
        }
        EXPECT_EQ(cell->item, w.remains);
        // Working tools leave a cell that is no longer solid; the sword leaves the tree solid.
        EXPECT_EQ(cell->solid, w.sound == nullptr);
        // One item is gained, on the breaking hit only.
        EXPECT_EQ(Count(w.gain), before + (w.sound ? 1 : 0));
        if (w.sound) {
            // The sound is a yellow label at the blow's point.
            const Sentence* sound = helper->font->GetSentence(UINT(helper->labels.size() - 1));
            EXPECT_TRUE(sound->IsSpecialColor());
        }
        // Empties the cell so that later passes can pick it as free.
        cell->solid = false;
        cell->item = CI_NONE;
    }
}

TEST_F(HeroGpu, DamageReachesHimWithinOneUnitAndHealingStopsAtFull) {
    PlaceHero(start.x, start.z);
    const XMFLOAT3 p = hero->position;
    const size_t labels = helper->labels.size();
    // A blow from exactly 1.0 away lands: 15 - 2 = 13.
    ASSERT_TRUE(hero->TakeDamage(XMFLOAT3(p.x + 1.0f, p.y, p.z), 2.0f));
    EXPECT_EQ(hero->health, 13.0f);
    // Blows from 1.01 away miss, yet TakeDamage still returns true.
    ASSERT_TRUE(hero->TakeDamage(XMFLOAT3(p.x + 1.01f, p.y, p.z), 2.0f));
    // Height does not bring a blow in: 5 above and 1.01 along z still misses.
    ASSERT_TRUE(hero->TakeDamage(XMFLOAT3(p.x, p.y + 5.0f, p.z - 1.01f), 2.0f));
    EXPECT_EQ(hero->health, 13.0f);
    // Each blow shows its whole damage in red above him.
    ASSERT_EQ(helper->labels.size(), labels + 1);
    EXPECT_TRUE(helper->font->GetSentence(UINT(labels))->IsSpecialColor());

    // F2 hurts by one, F3 heals by one; health never passes its limit.
    keyboard.f2 = true;
    // F2 takes one from 13, leaving 12.
    ASSERT_TRUE(Step(0.01f));
    EXPECT_EQ(hero->health, 12.0f);
    // Back to full, so that the F3 heal below meets the limit.
    hero->health = 15.0f;
    keyboard.f3 = true;
    ASSERT_TRUE(Step(0.01f));
    EXPECT_EQ(hero->health, 15.0f);

    // The health gauge hears the ratio before the limit holds: healing at full shows 16/15
    // once. The gauge drawn after the heal is the gauge drawn at 16/15, not the full one.
    ASSERT_NO_FATAL_FAILURE(LookAt(hero->position, 512));
    bool result = false;
    // The HUD reports its setup through result, like Hero.
    std::unique_ptr<HUD> hud(new HUD(MS_MEDIUM, &result));
    ASSERT_TRUE(result) << ErrorText();
    // Draws the HUD alpha-blended over the view and returns the frame.
    auto gauge = [&]() {
        BindView();
        EXPECT_TRUE(shader->SetAlphaBlending(true));
        EXPECT_TRUE(hud->Draw());
        return Frame();
    };
    // Frames match when every channel of every pixel is within 1.
    auto same = [](const std::vector<Rgba8>& a, const std::vector<Rgba8>& b) {
        for (size_t k = 0; k < a.size(); ++k)
            if (!Near(a[k], b[k], 1)) return false;
        return true;
    };
    // Negative damage heals; at full health the value stays at 15.
    ASSERT_TRUE(Mediator::SendHeroEventTakeDamage(-1.0f));
    EXPECT_EQ(hero->health, 15.0f);
    const std::vector<Rgba8> healed = gauge();
    ASSERT_TRUE(hud->UpdateHealth(16.0f / 15.0f));
    EXPECT_TRUE(same(gauge(), healed));
    // The full gauge draws differently from the 16/15 one, so the match above is not true of every
    // ratio.
    ASSERT_TRUE(hud->UpdateHealth(1.0f));
    EXPECT_FALSE(same(gauge(), healed));
    hud.reset();
    // Clears the Mediator's HUD pointer after the HUD is gone, so the damage events below do not
    // reach it.
    Mediator::hud = nullptr;

    // A blow that empties his health kills him; later blows do not kill him again.
    ASSERT_TRUE(Mediator::SendEventDamageHero(p, 20.0f));
    EXPECT_EQ(hero->heroState, HS_DEAD);
    EXPECT_EQ(hero->curClip, HC_DIE);
    ASSERT_TRUE(Step(0.3f));
    // The death timer part-way through the clip.
    const float timer = hero->actionTimer;
    // A further blow still lowers health to -6 but does not restart the death timer.
    ASSERT_TRUE(hero->TakeDamage(1.0f));
    EXPECT_EQ(hero->actionTimer, timer);
    EXPECT_EQ(hero->health, -6.0f);
}

TEST_F(HeroGpu, DeathStopsHimAndHisClipOnceItHasPlayed) {
    const float yaw = camera->GetCamAzimuth();
    const XMFLOAT3 place = FreeCellCentre(-std::sin(yaw), -std::cos(yaw));
    PlaceHero(place.x, place.z);
    // F1 kills him outright.
    keyboard.f1 = true;
    ASSERT_TRUE(Step(0.05f));
    EXPECT_EQ(hero->heroState, HS_DEAD);
    EXPECT_EQ(hero->curClip, HC_DIE);
    EXPECT_FLOAT_EQ(hero->actionTimer, 0.5f);

    // While the death clip plays (0.5 s) it moves on; nothing else does.
    std::vector<float> times = hero->clipTimes;
    for (int frame = 0; frame < 4; ++frame) {
        // Every input is held, and only the clip times move on.
        keyboard.up = keyboard.space = keyboard.f3 = true;
        mouse.pressed[0] = true;
        ASSERT_TRUE(Step(0.1f));
        EXPECT_NE(hero->clipTimes, times) << frame;
        times = hero->clipTimes;
        EXPECT_EQ(hero->heroState, HS_DEAD);
        EXPECT_EQ(hero->health, 15.0f);
    }
    // Five more 0.1 s steps put 0.9 s since death, past the 0.5 s clip.
    for (int frame = 0; frame < 5; ++frame) {
        keyboard.up = true;
        ASSERT_TRUE(Step(0.1f));
    }
    times = hero->clipTimes;
    const float angle = hero->angle;
    keyboard.up = keyboard.left = true;
    // After the clip, clip times, angle and position all stay fixed whatever is pressed.
    ASSERT_TRUE(Step(0.1f));
    EXPECT_EQ(hero->clipTimes, times);
    EXPECT_EQ(hero->angle, angle);
    EXPECT_EQ(hero->position.x, place.x);
    EXPECT_EQ(hero->position.z, place.z);
    // Closing the in-game menu does not stand him up.
    ASSERT_TRUE(Mediator::SendEventMenuClose());
    EXPECT_EQ(hero->curClip, HC_DIE);
}

TEST_F(HeroGpu, TheCursorPointLiesOnTheGroundUnderTheMouse) {
    for (XMFLOAT2 offset : {XMFLOAT2(0.0f, 0.0f), XMFLOAT2(1.0f, -0.5f), XMFLOAT2(-1.2f, 0.8f)}) {
        const XMFLOAT3 g = Ground(start.x + offset.x, start.z + offset.y);
        const XMFLOAT2 pixel = Helper::Project(g);
        // Rounds to the nearest pixel, while ClickAt truncates.
        mouse.position = NumXY<int>(int(std::lround(pixel.x)), int(std::lround(pixel.y)));
        // CursorPoint reads the mouse position set just above.
        const XMFLOAT3 p = hero->CursorPoint();
        // The point must lie within 0.1 of the terrain height and within 0.15 of the aimed ground
        // point.
        EXPECT_LT(std::fabs(superFunct->GetHeight(p.x, p.z) - p.y), 0.1f);
        EXPECT_LT(Mediator::Distance(p.x, p.z, g.x, g.z), 0.15f) << offset.x << ", " << offset.y;
    }
}

// The pixels that differ between two frames, and how many of them lie outside a hull.
struct Change {
    // Number of pixels that differ.
    int changed = 0;
    // Number of those differing pixels outside the hull.
    int outside = 0;
};

// Fixture for the drawing tests: the hero stands at the start turned 0.6 rad, and each frame holds
// only what a test draws.
class HeroDrawGpu : public HeroGpu {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroGpu::SetUp());
        PlaceHero(start.x, start.z);
        hero->angle = hero->targetAngle = 0.6f;
        ASSERT_TRUE(Step(0.0f)); // turns the rotation matrix and keeps the stand clip
    }

    // Draws the hero in the main pass (Draw(true) is the shadow pass below) and returns the frame.
    std::vector<Rgba8> Drawn() {
        BindView();
        EXPECT_TRUE(hero->Draw(false));
        return Frame();
    }

    // Model-space points of the stand-in placed as the hero stands.
    std::vector<XMFLOAT3> Placed(const std::vector<XMFLOAT3>& model, XMFLOAT3 shift) {
        std::vector<XMFLOAT3> world;
        // The shift is added in model space, then rotated about Y by his angle, then moved to his
        // position.
        const XMMATRIX R = XMMatrixRotationY(hero->angle);
        for (const XMFLOAT3& m : model) {
            XMFLOAT3 w;
            XMStoreFloat3(&w, XMVector3TransformCoord(XMVectorSet(m.x + shift.x, m.y + shift.y, m.z + shift.z, 1), R));
            world.push_back(XMFLOAT3(w.x + hero->position.x, w.y + hero->position.y, w.z + hero->position.z));
        }
        return world;
    }

    // The eight corners of the axis-aligned box spanned by a and b.
    static std::vector<XMFLOAT3> Corners(XMFLOAT3 a, XMFLOAT3 b) {
        std::vector<XMFLOAT3> corners;
        for (float x : {a.x, b.x})
            for (float y : {a.y, b.y})
                for (float z : {a.z, b.z}) corners.push_back(XMFLOAT3(x, y, z));
        return corners;
    }

    // The pixels that differ between two frames, and how many of them lie more than a
    // pixel and a half outside the hull of `points`.
    Change Compare(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b, const std::vector<XMFLOAT3>& points) {
        Change change;
        std::vector<bool> differs;
        for (size_t k = 0; k < a.size(); ++k) {
            // A pixel counts as changed when its summed RGB differences exceed 24, and alpha is
            // ignored; for example, (10,10,10) against (20,20,20) sums to 30 and counts.
            differs.push_back(std::abs(a[k].r - b[k].r) + std::abs(a[k].g - b[k].g) + std::abs(a[k].b - b[k].b) > 24);
            change.changed += differs.back();
        }
        // Only changed pixels are tested against the hull.
        change.outside = CompareSilhouette(points, differs).coveredOutside;
        return change;
    }
};

TEST_F(HeroDrawGpu, HeIsDrawnWhereHeStandsTurnedByHisAngle) {
    Drawn();
    // A body box 0.5 wide, 1.6 tall and 0.3 deep, centred on his feet, turned and placed as he
    // stands.
    const std::vector<XMFLOAT3> body = Placed(Corners(XMFLOAT3(-0.25f, 0.0f, -0.15f), XMFLOAT3(0.25f, 1.6f, 0.15f)), {});
    const Mismatch onBody = CompareSilhouette(body);
    // No pixel inside the body hull is left undrawn.
    EXPECT_EQ(onBody.uncoveredInside, 0);
    // Body and the hand held out beside it: nothing else.
    std::vector<XMFLOAT3> all = body;
    const XMFLOAT3 h = herotest::handStand;
    for (const XMFLOAT3& p :
         Placed(Corners(XMFLOAT3(h.x - 0.07f, h.y - 0.07f, -0.07f), XMFLOAT3(h.x + 0.07f, h.y + 0.07f, 0.07f)), {}))
        all.push_back(p);
    // With the hand's box (0.14 on a side) added, nothing is drawn outside.
    EXPECT_EQ(CompareSilhouette(all).coveredOutside, 0);
}

TEST_F(HeroDrawGpu, TheToolInHandRidesOnTheHandBone) {
    const std::vector<Rgba8> bare = Drawn();
    Hold(ITEM_WEAPON_SLOT, IT_SWORD);
    const std::vector<Rgba8> armed = Drawn();
    // The stick was made at the hand's bind place; the hand bone holds it out beside him.
    const XMFLOAT3 held(herotest::handStand.x - herotest::handBind.x, herotest::handStand.y - herotest::handBind.y,
                        herotest::handStand.z - herotest::handBind.z);
    // The tool's box is moved from the hand's bind place to its stand place before being turned
    // and placed.
    const Change change = Compare(bare, armed, Placed(Corners(herotest::toolMin, herotest::toolMax), held));
    // More than 30 changed pixels show that the tool is drawn.
    EXPECT_GT(change.changed, 30);
    EXPECT_EQ(change.outside, 0);

    // An item in the hand that is no tool shows nothing there.
    Hold(ITEM_WEAPON_SLOT, IT_STONE);
    const std::vector<Rgba8> stone = Drawn();
    // A stone is no tool, so the frame does not change at all; an empty hull is enough.
    EXPECT_EQ(Compare(bare, stone, {}).changed, 0);
}

TEST_F(HeroDrawGpu, HisCircleShowsOnlyWhenBoxesAreDrawn) {
    const std::vector<Rgba8> plain = Drawn();
    Const::drawBoundBoxes = true;
    const std::vector<Rgba8> circled = Drawn();
    // The prism is built from his position and the 0.3 radius of his bound box.
    std::vector<XMFLOAT3> prism = Prism(hero->position, 0.3f, 0.3f, 8);
    const Change change = Compare(plain, circled, prism);
    EXPECT_GT(change.changed, 20);
    EXPECT_EQ(change.outside, 0);
}

TEST_F(HeroDrawGpu, HeCastsHisShadowOnTheGround) {
    auto frame = [&](bool withHero) {
        // The shadow pass writes only depth into the shadow map: no colour target, a viewport the
        // size of the map, and depth cleared to 1.
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        context->OMSetRenderTargets(0, NULL, shadowDepth);
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        D3D11_VIEWPORT viewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        // Terrain depth is drawn in both frames, and the hero's only in the second.
        EXPECT_TRUE(terrain->Draw(true));
        if (withHero) {
            EXPECT_TRUE(hero->Draw(true));
        }
        BindView();
        ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
        // The main pass samples the shadow map from pixel slot 1.
        context->PSSetShaderResources(1, 1, &shadowMap);
        EXPECT_TRUE(terrain->Draw(false));
        ID3D11ShaderResourceView* none = nullptr;
        // Unbinds slot 1, so the map is not bound as an input while the next frame's shadow pass
        // writes it as depth.
        context->PSSetShaderResources(1, 1, &none);
        return Frame();
    };
    const std::vector<Rgba8> without = frame(false), with = frame(true);
    int darker = 0, lighter = 0;
    for (size_t k = 0; k < with.size(); ++k) {
        // Summed RGB per pixel: a drop of more than 20 counts as darker, a rise of more than 6 as
        // lighter.
        const int before = without[k].r + without[k].g + without[k].b, after = with[k].r + with[k].g + with[k].b;
        darker += after < before - 20;
        lighter += after > before + 6;
    }
    // The shadow darkens more than 40 pixels and lightens none.
    EXPECT_GT(darker, 40);
    EXPECT_EQ(lighter, 0);
}

} // namespace
