// The creature manager and its creatures on a real device: the four kinds and their
// failure texts, spawning at the rim of the shown area, collisions, walking, dying and
// despawning, and drawing only what the camera sees.
#include "characters/ArtInt.h"
#include "characters/Creature.h"
#include "characters/VectorAnimModel.h"
#include "tests/gpu/CreatureFixture.h"

#include <cmath>

using namespace DirectX;

namespace {

class Creatures : public CreatureFixture {};

TEST_F(Creatures, ManagerLoadsTheFourKindsInOrder) {
    ASSERT_TRUE(BuildArtInt()) << ErrorText();
    EXPECT_EQ(Mediator::artInt, artInt);
    ASSERT_EQ(artInt->modelVectors.size(), 4u);
    EXPECT_EQ(artInt->spawnPeriod, 1.0f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(artInt->modelVectors[k]->speed, 2.0f);
        EXPECT_TRUE(artInt->modelVectors[k]->creatures.empty());
    }
    // Boars and bears are the kinds that leave loot.
    EXPECT_EQ(dynamic_cast<VectorBoars*>(artInt->modelVectors[PT_DEVIL]), nullptr);
    EXPECT_EQ(dynamic_cast<VectorBoars*>(artInt->modelVectors[PT_WOLF]), nullptr);
    EXPECT_NE(dynamic_cast<VectorBoars*>(artInt->modelVectors[PT_BOAR]), nullptr);
    EXPECT_NE(dynamic_cast<VectorBoars*>(artInt->modelVectors[PT_BEAR]), nullptr);
}

TEST_F(Creatures, BakedKindsLoadAndDraw) {
    bool result = false;
    artInt = new ArtInt(&result);
    ASSERT_TRUE(result) << ErrorText();
    for (VectorAnimModel* kind : artInt->modelVectors) {
        EXPECT_GE(kind->clips.size(), 4u);
        Creature* c = kind->NewInstance(focus, kind->bonesAmount);
        kind->creatures.push_back(c);
        ASSERT_TRUE(c->Update(0.1f));
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(artInt->Draw(false));
        EXPECT_GT(LitPixels(), 8u);
        kind->creatures.clear();
        kind->DeleteInstance(c);
    }
}

TEST_F(Creatures, EachKindReportsItsOwnCreationText) {
    const std::wstring texts[4] = {
        LR"(VectorAnimModel* wolf = new VectorAnimModel(L"resources\\animated_models\\devil.bin", L"resources\\animated_models\\devil.dds", 2.0f, result))",
        LR"(VectorAnimModel* devils = new VectorAnimModel(L"resources\\animated_models\\wolf.bin", L"resources\\animated_models\\wolf.dds", 2.0f, result))",
        LR"(VectorBoars* boars = new VectorBoars(L"resources\\animated_models\\boar.bin", L"resources\\animated_models\\boar.dds", 2.0f, result))",
        LR"(VectorAnimModel* bears = new VectorBoars(L"resources\\animated_models\\bear.bin", L"resources\\animated_models\\bear.dds", 2.0f, result))",
    };
    AnimModelData threeClips = CreatureModel();
    threeClips.framesAmount.resize(3);
    threeClips.clips.resize(3);
    for (int k = 0; k < 4; ++k) {
        for (bool missing : {true, false}) {
            SCOPED_TRACE(std::string(kKinds[k]) + (missing ? " missing" : " with three clips"));
            const std::string bin = std::string(kWorld) + "/resources/animated_models/" + kKinds[k] + ".bin";
            if (missing)
                std::remove(bin.c_str());
            else
                WriteKind(kKinds[k], threeClips);
            const size_t before = errors.Entries().size();
            EXPECT_FALSE(BuildArtInt());
            std::vector<std::wstring> pushed = Entries();
            pushed.erase(pushed.begin(), pushed.begin() + before);
            const std::vector<std::wstring> expected =
                missing ? std::vector<std::wstring>{L"fin.is_open()", L"LoadAmimModelFromFile(binFilePath)", L"*result",
                                                    texts[k]}
                        : std::vector<std::wstring>{L"clips.size() >= 4", texts[k]};
            EXPECT_EQ(pushed, expected);
            // The kinds made before the failure are kept for the destructor to release.
            EXPECT_EQ(artInt->modelVectors.size(), size_t(k + 1));
            EXPECT_EQ(Mediator::artInt, nullptr);
            delete artInt;
            artInt = nullptr;
            WriteKind(kKinds[k], CreatureModel());
        }
    }
}

TEST_F(Creatures, SpawnCyclesComeOncePerPeriodAndStopAtElevenCreatures) {
    ASSERT_TRUE(BuildArtInt());
    // The first update starts the countdown; a cycle comes once it runs below zero.
    ASSERT_TRUE(artInt->Update(0.5f, ShowPoint()));
    EXPECT_EQ(Living(), 0u);
    ASSERT_TRUE(artInt->Update(0.4f, ShowPoint()));
    EXPECT_EQ(Living(), 0u);
    ASSERT_TRUE(artInt->Update(0.2f, ShowPoint()));
    // One cycle tries each kind once, in order.
    EXPECT_EQ(Living(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(artInt->modelVectors[k]->creatures.size(), 1u) << k;
    EXPECT_NEAR(artInt->spawnTimer, 0.9f, 1e-5f);
    // A long update still brings one cycle only.
    ASSERT_TRUE(artInt->Update(0.01f, ShowPoint()));
    ASSERT_TRUE(artInt->Update(5.0f, ShowPoint()));
    EXPECT_EQ(Living(), 8u);

    // With 10 alive a cycle adds one more and every later attempt is refused: 11 at most.
    Place(PT_DEVIL, -6, 0);
    Place(PT_DEVIL, -8, 0);
    ASSERT_EQ(Living(), 10u);
    ASSERT_TRUE(artInt->Update(1.0f, ShowPoint()));
    EXPECT_EQ(Living(), 11u);
    EXPECT_EQ(artInt->modelVectors[PT_DEVIL]->creatures.size(), 5u);
    EXPECT_FALSE(artInt->TrySpawn(ShowPoint(), PT_BEAR));
    ASSERT_TRUE(artInt->Update(1.0f, ShowPoint()));
    EXPECT_EQ(Living(), 11u);
}

TEST_F(Creatures, SpawnPointLiesOnTheRimPulledInwardsOntoAShownRegion) {
    ASSERT_TRUE(BuildArtInt());
    const NumXY<float> show = ShowPoint();
    int pulled = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(artInt->TrySpawn(show, PT_WOLF));
        Creature* c = artInt->modelVectors[PT_WOLF]->creatures.back();
        const float dx = c->position.x - show.x, dz = c->position.z - show.y;
        const float d = std::sqrt(dx * dx + dz * dz);
        // The rim distance less a whole number of steps of 1.0.
        const float steps = Const::showRadius - d;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        EXPECT_GE(steps, -1e-3f);
        EXPECT_NE(CellAt(c->position), nullptr);
        // One step further out there was no shown region.
        if (steps > 0.5f) {
            ++pulled;
            EXPECT_EQ(CellAt(XMFLOAT3(c->position.x + dx / d, 0, c->position.z + dz / d)), nullptr);
        }
        EXPECT_EQ(c->position.y, superFunct->GetHeight(c->position.x, c->position.z));
        EXPECT_EQ(c->boundBox.x, c->position.x);
        EXPECT_EQ(c->boundBox.radius, 0.4f);
        // Removed again so that the count never stops spawning.
        delete c;
        artInt->modelVectors[PT_WOLF]->creatures.pop_back();
    }
    EXPECT_GT(pulled, 0);

    // Far from the shown regions the rim lies outside the field: no spawn.
    EXPECT_FALSE(artInt->TrySpawn(NumXY<float>(show.x + 500, show.y), PT_WOLF));
    EXPECT_EQ(Living(), 0u);
}

TEST_F(Creatures, SpawnIsRefusedOnSolidCellsAndOnOtherBodies) {
    ASSERT_TRUE(BuildArtInt());
    const NumXY<float> show = ShowPoint();
    // Every cell solid.
    for (UINT k = 0; k < regions->dynamicRegAmount; ++k)
        for (auto& column : regions->dynamicReg[k].content)
            for (ContentCell& cell : column) cell.solid = true;
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(artInt->TrySpawn(show, k));
    for (UINT k = 0; k < regions->dynamicRegAmount; ++k)
        for (auto& column : regions->dynamicReg[k].content)
            for (ContentCell& cell : column) cell.solid = false;

    // The hero's circle over the whole area.
    heroBox.Set(show.x, show.y, 100.0f);
    EXPECT_FALSE(artInt->TrySpawn(show, PT_BOAR));
    heroBox.Set(show.x + 200.0f, show.y, 0.3f);

    // Another creature's circle over the whole area.
    Creature* big = Place(PT_BEAR, 0, 0);
    big->boundBox.radius = 100.0f;
    EXPECT_FALSE(artInt->TrySpawn(show, PT_BOAR));
    EXPECT_EQ(Living(), 1u);
    big->boundBox.radius = 0.4f;
    EXPECT_TRUE(artInt->TrySpawn(show, PT_BOAR));
}

TEST_F(Creatures, CollisionsCountTheBoxItselfOnlyWhenAsked) {
    ASSERT_TRUE(BuildArtInt());
    Creature* a = Place(PT_DEVIL, 0, 0);
    Place(PT_BOAR, 0.79f, 0);
    Creature* far = Place(PT_WOLF, 5, 0);
    heroBox.Set(focus.x + 5.69f, focus.z, 0.3f);

    BoundBox probe;
    probe.Set(focus.x - 0.79f, focus.z, 0.4f);
    EXPECT_TRUE(artInt->Collides(probe, false)) << "one creature overlaps a new box";
    EXPECT_FALSE(artInt->Collides(probe, true)) << "counted: the overlap is the box itself";
    EXPECT_TRUE(artInt->Collides(a->boundBox, true)) << "a creature and its neighbour";
    EXPECT_TRUE(artInt->Collides(far->boundBox, true)) << "a creature and the hero";
    EXPECT_TRUE(artInt->Collides(heroBox, true)) << "the hero and a creature";
    heroBox.Set(focus.x + 20.0f, focus.z, 0.3f);
    EXPECT_FALSE(artInt->Collides(heroBox, true)) << "the hero alone";
    EXPECT_FALSE(artInt->Collides(far->boundBox, true)) << "a creature alone";
    probe.Set(focus.x - 0.81f, focus.z, 0.4f);
    EXPECT_FALSE(artInt->Collides(probe, false)) << "0.81 from the nearest creature";

    // A dying creature no longer blocks.
    ASSERT_TRUE(a->Die());
    EXPECT_FALSE(artInt->Collides(a->boundBox, false));
    probe.Set(focus.x - 0.5f, focus.z, 0.4f);
    EXPECT_FALSE(artInt->Collides(probe, false));
}

TEST_F(Creatures, WalkGoesAtItsSpeedTurningTowardsTheTargetAndStopsShortOfIt) {
    ASSERT_TRUE(BuildArtInt());
    Creature* c = Place(PT_WOLF, 0, 0);
    const XMFLOAT3 start = c->position;
    // A newborn starts walking on its first update.
    EXPECT_EQ(c->persState, PS_IDLE);
    ASSERT_TRUE(c->Update(0.01f));
    EXPECT_EQ(c->persState, PS_WALK);
    EXPECT_EQ(c->curClip, 1);

    // 5 units towards +x: yaw -pi/2 (facing (1, 0)).
    ASSERT_TRUE(c->GoToXY(start.x + 5.0f, start.z, true));
    c->angle = 0.0f;
    EXPECT_FLOAT_EQ(c->targetAngle, -XM_PIDIV2);
    float elapsed = 0.0f;
    while (c->persState == PS_WALK && elapsed < 10.0f) {
        ASSERT_TRUE(c->Update(0.1f));
        elapsed += 0.1f;
        if (elapsed < 0.25f) {
            EXPECT_NEAR(c->position.x - start.x, 2.0f * elapsed, 1e-4f);
            EXPECT_NEAR(c->position.z, start.z, 1e-5f);
            // 5 radians per second towards 3pi/2, the short way down through 0.
            EXPECT_NEAR(std::remainder(c->GetAngle() + 0.5f * std::round(elapsed * 10.0f), XM_2PI), 0.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(elapsed, 2.5f, 0.15f);
    EXPECT_EQ(c->persState, PS_IDLE);
    EXPECT_EQ(c->curClip, 0);
    EXPECT_LE(c->position.x, start.x + 5.0f);
    EXPECT_GT(c->position.x, start.x + 4.7f);
    EXPECT_EQ(c->position.y, superFunct->GetHeight(c->position.x, c->position.z));
    EXPECT_EQ(c->boundBox.x, c->position.x);
    // Idle for one to two seconds.
    EXPECT_GE(c->timer, 1.0f);
    EXPECT_LE(c->timer, 2.0f);
}

TEST_F(Creatures, BlockedStepsLeaveTheCreatureWhereItWas) {
    ASSERT_TRUE(BuildArtInt());
    const struct {
        const char* name;
        XMFLOAT2 target; // relative
    } cases[] = {
        {"solid cell ahead", {3, 0}},
        {"another creature ahead", {0, 3}},
        {"the hero ahead", {-3, 0}},
        {"edge of the shown regions", {0, -60}},
    };
    // Close to the cell on its right, which holds a tree; a creature above it, the hero
    // left of it, each just out of reach.
    Creature* c = Place(PT_DEVIL, 0.9f, 0.5f);
    ASSERT_EQ(Mediator::CellInRegion(c->position).x, Mediator::CellInRegion(Ahead(0.5f, 0, 0.5f)).x);
    Place(PT_BEAR, 0.9f, 1.35f);
    heroBox.Set(c->position.x - 0.75f, c->position.z, 0.3f);
    CellAt(Ahead(1.5f, 0, 0.5f))->solid = true;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        if (t.target.y < -10.0f) {
            // Just inside the last shown region towards -z.
            const float size = float(Const::regionCellSize);
            float edge = std::floor(c->position.z / size) * size;
            while (CellAt(XMFLOAT3(c->position.x, 0, edge - 0.01f))) edge -= size;
            c->position.z = edge + 0.1f;
            c->boundBox.z = c->position.z;
        }
        const XMFLOAT3 before = c->position;
        ASSERT_TRUE(c->GoToXY(t.target.x, t.target.y, false));
        ASSERT_TRUE(c->Update(0.1f));
        EXPECT_EQ(c->persState, PS_IDLE);
        EXPECT_EQ(c->position.x, before.x);
        EXPECT_EQ(c->position.z, before.z);
        EXPECT_EQ(c->boundBox.x, before.x);
        EXPECT_EQ(c->boundBox.z, before.z);
    }
}

TEST_F(Creatures, DeathPlaysLiesSinksAndEndsInRemoval) {
    ASSERT_TRUE(BuildArtInt());
    Creature* c = Place(PT_BOAR, 0, 0);
    ASSERT_TRUE(c->Update(0.0f));
    ASSERT_TRUE(c->Die());
    EXPECT_EQ(c->persState, PS_DYING);
    EXPECT_FLOAT_EQ(c->timer, 0.5f); // the 12-frame dying clip
    EXPECT_FALSE(c->boundBox.solid);
    EXPECT_EQ(c->curClip, 2);

    const float ground = c->position.y;
    float elapsed = 0.0f;
    auto run = [&](int state) {
        while (c->persState == state && !c->removable && elapsed < 20.0f) {
            ASSERT_TRUE(artInt->modelVectors[PT_BOAR]->Update(0.05f, ShowPoint()));
            elapsed += 0.05f;
        }
    };
    run(PS_DYING);
    EXPECT_EQ(c->persState, PS_DEAD);
    EXPECT_NEAR(elapsed, 0.55f, 0.06f);
    // Lying: the pose is frozen and the palette not rebuilt.
    const std::vector<UINT> frames = c->curFrames;
    c->bonesChanged = false;
    run(PS_DEAD);
    EXPECT_EQ(c->persState, PS_SINK);
    EXPECT_NEAR(elapsed, 5.55f, 0.1f);
    EXPECT_EQ(c->curFrames, frames);
    EXPECT_FALSE(c->bonesChanged);
    EXPECT_EQ(c->position.y, ground);
    run(PS_SINK);
    EXPECT_TRUE(c->removable);
    EXPECT_NEAR(elapsed, 10.55f, 0.15f);
    EXPECT_NEAR(ground - c->position.y, 2.5f, 0.05f);
    EXPECT_EQ(c->curFrames, frames);
    // The kind deletes it at its next update.
    ASSERT_TRUE(artInt->modelVectors[PT_BOAR]->Update(0.05f, ShowPoint()));
    EXPECT_TRUE(artInt->modelVectors[PT_BOAR]->creatures.empty());
}

TEST_F(Creatures, CreaturesDespawnWhenTheirRegionLeavesTheField) {
    ASSERT_TRUE(BuildArtInt());
    Creature* walking = Place(PT_WOLF, 0, 0);
    Creature* dying = Place(PT_WOLF, 4, 4);
    Creature* kept = Place(PT_WOLF, -4, -4);
    ASSERT_TRUE(dying->Die());
    ASSERT_TRUE(artInt->Update(0.01f, ShowPoint()));
    ASSERT_EQ(artInt->modelVectors[PT_WOLF]->creatures.size(), 3u);

    // The regions under two of them are dropped from the field.
    std::vector<std::pair<NumXY<int>, DynamicRegion*>> dropped;
    for (Creature* c : {walking, dying}) {
        const NumXY<int> slot = Mediator::ShownRegion(c->position);
        dropped.emplace_back(slot, Mediator::regions[slot.x][slot.y]);
        Mediator::regions[slot.x][slot.y] = nullptr;
    }
    ASSERT_TRUE(artInt->Update(0.01f, ShowPoint()));
    for (const auto& d : dropped) Mediator::regions[d.first.x][d.first.y] = d.second;
    ASSERT_EQ(artInt->modelVectors[PT_WOLF]->creatures.size(), 1u);
    EXPECT_EQ(artInt->modelVectors[PT_WOLF]->creatures[0], kept);

    // Outside the field altogether.
    kept->position.x += 500.0f;
    ASSERT_TRUE(artInt->Update(0.01f, ShowPoint()));
    EXPECT_TRUE(artInt->modelVectors[PT_WOLF]->creatures.empty());
}

TEST_F(Creatures, KindDrawsItsCreaturesWithTheirOwnPlacesAndPoses) {
    ASSERT_TRUE(BuildArtInt());
    Creature* standing = Place(PT_BEAR, -1.5f, 0);
    Creature* risen = Place(PT_BEAR, 1.5f, 0);
    Creature* behind = Place(PT_BEAR, 0, 0);
    // The last frame of the dying clip lifts bone 1 by 1.
    risen->curClip = 2;
    risen->curFrames[2] = 11;
    // Far behind the camera.
    const XMFLOAT3 cam = camera->GetCamPosition();
    behind->position = XMFLOAT3(cam.x + 3.0f * (cam.x - focus.x), cam.y, cam.z + 3.0f * (cam.z - focus.z));

    Clear(0, 0, 0, 1);
    ASSERT_TRUE(artInt->Draw(false));
    EXPECT_EQ(Mediator::curAnimModel, artInt->modelVectors[PT_BEAR]);
    EXPECT_TRUE(Covered(Ahead(-1.5f, standing->position.y - focus.y + 0.3f, 0)));
    EXPECT_FALSE(Covered(Ahead(1.5f, risen->position.y - focus.y + 0.3f, 0)));
    EXPECT_TRUE(Covered(Ahead(1.5f, risen->position.y - focus.y + 1.3f, 0)));
    EXPECT_FALSE(Covered(Ahead(0, 0.3f, 0)));
    // Skinned only when seen.
    EXPECT_FALSE(standing->bonesChanged);
    EXPECT_FALSE(risen->bonesChanged);
    EXPECT_TRUE(behind->bonesChanged);
    // In the kind's own texture.
    const NumXY<UINT> at = PixelOf(Ahead(-1.5f, standing->position.y - focus.y + 0.3f, 0));
    const Rgba8 c = Pixel(at.x, at.y);
    EXPECT_GT(c.g, 2 * c.r) << c;
}

TEST_F(Creatures, CreaturesInViewCastShadows) {
    ASSERT_TRUE(BuildArtInt());
    BeginShadowPass();
    ASSERT_TRUE(artInt->Draw(true)); // no creatures: nothing drawn
    EXPECT_EQ(ShadowTexels(), 0u);
    Creature* wolf = Place(PT_WOLF, 0, 0);
    Creature* devil = Place(PT_DEVIL, 1, 1);
    const XMFLOAT3 cam = camera->GetCamPosition();
    Creature* unseen =
        Place(PT_DEVIL, cam.x + 3.0f * (cam.x - focus.x) - focus.x, cam.z + 3.0f * (cam.z - focus.z) - focus.z);
    BeginShadowPass();
    ASSERT_TRUE(artInt->Draw(true));
    EXPECT_GT(ShadowTexels(), 20u);
    EXPECT_FALSE(wolf->bonesChanged);
    EXPECT_FALSE(devil->bonesChanged);
    EXPECT_TRUE(unseen->bonesChanged);
}

// A creature the camera sees far beyond the light's box casts nothing into its map: the
// shadow pass neither skins nor draws it, the main pass does.
TEST_F(Creatures, CreaturesBeyondTheLightsBoxAreLeftOutOfTheShadowPass) {
    ASSERT_TRUE(BuildArtInt());
    const XMFLOAT3 cam = camera->GetCamPosition();
    const float toX = focus.x - cam.x, toZ = focus.z - cam.z, length = std::hypot(toX, toZ);
    const LightMatrices light = ComputeLight(camera->GetCamFocus(), cam);
    auto outsideBox = [&](XMFLOAT3 p) {
        XMFLOAT3 c;
        XMStoreFloat3(&c, XMVector3TransformCoord(XMLoadFloat3(&p), light.view * light.proj));
        return std::fabs(c.x) > 1.5f || std::fabs(c.y) > 1.5f;
    };
    // The nearest point straight ahead, beyond the focus, that is in view but well outside the box.
    float ahead = 0.0f;
    for (float d = 2.0f; d < 60.0f && ahead == 0.0f; d += 1.0f) {
        XMFLOAT3 p = Ahead(toX / length * d, 0, toZ / length * d);
        p.y = superFunct->GetHeight(p.x, p.z);
        if (outsideBox(p) && camera->GetFrustum()->CheckSphere(p.x, p.y, p.z, 1.0f)) ahead = d;
    }
    ASSERT_GT(ahead, 0.0f) << "no point ahead lies in view and outside the light's box";
    Creature* near = Place(PT_BOAR, 0, 0);
    Creature* far = Place(PT_BOAR, toX / length * ahead, toZ / length * ahead);

    BeginShadowPass();
    ASSERT_TRUE(artInt->Draw(true));
    EXPECT_GT(ShadowTexels(), 20u);
    EXPECT_FALSE(near->bonesChanged);
    EXPECT_TRUE(far->bonesChanged);

    Clear(0, 0, 0, 1);
    ASSERT_TRUE(artInt->Draw(false));
    EXPECT_FALSE(far->bonesChanged);
}

} // namespace
