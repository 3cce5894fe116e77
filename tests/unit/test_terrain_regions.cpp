/*
 * Tests TerrainRegions, which keeps a pool of dynamic regions around a focus point, each a grid of
 * content cells whose items are mirrored as instances in per-model runs. ShownArea builds the pool
 * over empty InstanceRuns objects and shows the first regions in its constructor. After each step,
 * the fixture checks that cells, runs and Mediator's region field agree. Tests move the focus with
 * Update, change cells with Work and PickUp, and walk away and back to see changed content return
 * when a region is shown again.
 */
#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "world/ContentRules.h"
#include "world/SuperFunct.h"
#include "world/TerrainRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <set>

namespace {

// The shown regions of a location with instance runs standing in for the models.
class ShownArea : public TerrainRegions {
public:
    // Creates modelCount empty InstanceRuns kept in owned, hands their raw pointers to CreatePool,
    // then shows the first regions; the pool must exist before regions can be shown, and success
    // comes back through result because a constructor cannot return a value.
    ShownArea(UINT location, size_t modelCount, bool* result) : TerrainRegions(location) {
        std::vector<InstanceRuns*> models;
        for (size_t k = 0; k < modelCount; ++k) {
            owned.emplace_back(new InstanceRuns());
            models.push_back(owned.back().get());
        }
        CreatePool(models);
        *result = ShowFirstRegions();
    }

    // Keeps the models alive as long as the area, since CreatePool receives only raw pointers.
    std::vector<std::unique_ptr<InstanceRuns>> owned;
};

// A region address as an ordered pair, so it can key std::set and std::map.
typedef std::pair<int, int> Address;

class TerrainRegionsTest : public ::testing::Test {
protected:
    TerrainRegionsTest() : noise(&noiseBuilt) {}

    // Const values are globals shared by every test, so the ones a test may change are put back
    // from the copies taken when the fixture was built.
    void TearDown() override {
        Const::showRadius = savedRadius;
        Const::startPosition = savedStart;
        Const::testFileName = nullptr;
    }

    // Uses EXPECT, not ASSERT, so the area is returned even when showing failed or an error was
    // logged, and the test can still inspect it.
    std::unique_ptr<ShownArea> Build(UINT location = 0, size_t models = 14) {
        bool result = false;
        std::unique_ptr<ShownArea> area(new ShownArea(location, models, &result));
        EXPECT_TRUE(result);
        EXPECT_TRUE(errors.Entries().empty());
        return area;
    }

    // Collects the addresses of every pool slot in use; a region held by two slots fails the test.
    static std::set<Address> InUse(const TerrainRegions& area) {
        std::set<Address> used;
        for (UINT k = 0; k < area.dynamicRegAmount; ++k)
            if (area.dynamicReg[k].inUse) {
                const Address a(area.dynamicReg[k].regionAdress.x, area.dynamicReg[k].regionAdress.y);
                EXPECT_EQ(used.count(a), 0u) << "region shown twice: " << a.first << ", " << a.second;
                used.insert(a);
            }
        return used;
    }

    // Measures from p to the centre of region a, which spans a*rcs to (a+1)*rcs; with rcs 4,
    // region (0, 0) has its centre at (2, 2).
    static float CentreDistance(Address a, NumXY<float> p) {
        const float rcs = float(Const::regionCellSize);
        return Mediator::Distance(p.x, p.y, (float(a.first) + 0.5f) * rcs, (float(a.second) + 0.5f) * rcs);
    }

    // The instances of a region's run in a model.
    static std::vector<ModelInstance> Run(const InstanceRuns& model, NumXY<int> region) {
        // Runs lie back to back in instances in the order of descriptions, so a run starts at the
        // sum of the amounts before it: amounts 3 and 2 put the second run at instances[3] and
        // instances[4].
        size_t start = 0;
        for (const InstanceDescription& d : model.descriptions) {
            if (d.regionAdress == region)
                return std::vector<ModelInstance>(model.instances.begin() + start,
                                                  model.instances.begin() + start + d.amount);
            start += d.amount;
        }
        return {};
    }

    // Every cell's item has exactly one instance in its model's run of the region, at the
    // cell's recorded position; every run belongs to a shown region; the field holds every
    // shown region at its slot.
    static void ExpectConsistent(const TerrainRegions& area) {
        const std::set<Address> used = InUse(area);
        for (size_t k = 0; k < area.contentModels.size(); ++k) {
            const InstanceRuns& model = *area.contentModels[k];
            size_t total = 0;
            std::set<Address> runs;
            for (const InstanceDescription& d : model.descriptions) {
                total += d.amount;
                const Address a(d.regionAdress.x, d.regionAdress.y);
                EXPECT_TRUE(used.count(a)) << "run of a region not shown, model " << k;
                EXPECT_TRUE(runs.insert(a).second) << "two runs of one region, model " << k;
                EXPECT_GT(d.amount, 0u);
            }
            // Fatal here, so Run below never slices past the end of instances when the amounts
            // disagree with its size.
            ASSERT_EQ(total, model.instances.size()) << "model " << k;
        }
        const int rcs = Const::regionCellSize;
        for (UINT r = 0; r < area.dynamicRegAmount; ++r) {
            const DynamicRegion& region = area.dynamicReg[r];
            if (!region.inUse) continue;
            // A region's slot is its address minus the field origin; it must lie inside the
            // showRegionsAmount square, and Mediator::regions must point back at this pool entry.
            const NumXY<int> slot(region.regionAdress.x - area.regionFieldOrigin.x,
                                  region.regionAdress.y - area.regionFieldOrigin.y);
            ASSERT_TRUE(slot.x >= 0 && slot.y >= 0 && slot.x < int(Const::showRegionsAmount) &&
                        slot.y < int(Const::showRegionsAmount));
            EXPECT_EQ(Mediator::regions[slot.x][slot.y], &region);
            // Records the item of every occupied cell, so the second pass can check each instance
            // of the region against its cell.
            std::map<Address, int> expected;
            for (int i = 0; i < rcs; ++i)
                for (int j = 0; j < rcs; ++j) {
                    const ContentCell& cell = region.content[i][j];
                    if (cell.item == CI_NONE) continue;
                    expected[Address(i, j)] = cell.item;
                    const std::vector<ModelInstance> run = Run(*area.contentModels[cell.item], region.regionAdress);
                    int found = 0;
                    for (const ModelInstance& m : run)
                        if (Mediator::CellInRegion(m.position) == NumXY<int>(i, j)) {
                            ++found;
                            // Standing on the diagonal the cell's two triangles share.
                            const float gx = float(region.regionAdress.x * rcs + i);
                            const float gz = float(region.regionAdress.y * rcs + j);
                            EXPECT_EQ(m.position.y, (Mediator::superFunct->GetHeight(gx + 1.0f, gz) +
                                                     Mediator::superFunct->GetHeight(gx, gz + 1.0f)) / 2.0f);
                            if (cell.item != CI_STUMP) {
                                EXPECT_EQ(m.position.x, cell.itemPosition.x);
                                EXPECT_EQ(m.position.z, cell.itemPosition.y);
                            }
                        }
                    EXPECT_EQ(found, 1) << "item " << cell.item << " of cell " << i << ", " << j;
                }
            // Second pass: every instance in this region must lie inside it, in a cell whose item
            // is that model. Their total must equal the occupied cells, which with found == 1
            // makes cells and instances match one to one.
            size_t instancesOfRegion = 0;
            for (size_t k = 0; k < area.contentModels.size(); ++k) {
                for (const ModelInstance& m : Run(*area.contentModels[k], region.regionAdress)) {
                    ++instancesOfRegion;
                    EXPECT_EQ(Mediator::RegionOf(m.position), region.regionAdress);
                    const NumXY<int> c = Mediator::CellInRegion(m.position);
                    EXPECT_EQ(expected[Address(c.x, c.y)], int(k));
                }
            }
            EXPECT_EQ(instancesOfRegion, expected.size());
        }
    }

    // A cell of location 0 whose rules place the given item, searched outwards from the origin.
    static bool FindCellWith(int wanted, int* gx, int* gz) {
        // Walks square rings of growing Chebyshev radius around (0, 0), so the first match is
        // among those nearest the origin; ring 0 is the origin alone, ring 1 its eight neighbours.
        for (int ring = 0; ring < 400; ++ring)
            for (int x = -ring; x <= ring; ++x)
                for (int z = -ring; z <= ring; ++z) {
                    // Points inside the ring were already visited by earlier rings.
                    if (std::max(std::abs(x), std::abs(z)) != ring) continue;
                    // Applies the biome and item rules to the samples at the cell's corner; the
                    // tests then assert that the shown cell really holds the item.
                    const float h = Mediator::superFunct->GetHeight(float(x), float(z));
                    const float tree = Mediator::superFunct->GetTreeFunction(float(x), float(z));
                    const float random = Mediator::superFunct->GetRandom0(float(x), float(z));
                    int item;
                    switch (BiomeOf(h)) {
                    case BT_MEADOW: item = MeadowItem(random, tree); break;
                    case BT_SWAMP: item = SwampItem(random); break;
                    default: item = ForestItem(random, tree); break;
                    }
                    if (item == wanted) {
                        *gx = x;
                        *gz = z;
                        return true;
                    }
                }
        return false;
    }

    static DirectX::XMFLOAT3 CellCentre(int gx, int gz) {
        return DirectX::XMFLOAT3(float(gx) + 0.5f, 0.0f, float(gz) + 0.5f);
    }

    Errors errors;
    // Declared before noise, so it is initialised before noise's constructor receives its address.
    bool noiseBuilt = false;
    SuperFunct noise;
    // Copies taken when the fixture is constructed, before the test body changes the globals;
    // TearDown restores from them.
    const float savedRadius = Const::showRadius;
    const DirectX::XMFLOAT3 savedStart = Const::startPosition;
};

TEST_F(TerrainRegionsTest, DefaultPoolAndFieldSizes) {
    auto area = Build();
    // Defaults: 144 pool slots, a 14 by 14 field, and Mediator reads the field origin from this
    // area.
    EXPECT_EQ(area->dynamicRegAmount, 144u);
    EXPECT_EQ(Const::showRegionsAmount, 14u);
    EXPECT_EQ(Mediator::regionsOrigin, &area->regionFieldOrigin);
}

TEST_F(TerrainRegionsTest, FirstRegionsAreThoseWithinTheRadiusAndHoldConsistentContent) {
    auto area = Build();
    const std::set<Address> used = InUse(*area);
    // Over a 40 by 40 window of regions, a region is shown exactly when its centre is within 23
    // units of the show point.
    for (int i = -20; i < 20; ++i)
        for (int j = -20; j < 20; ++j)
            EXPECT_EQ(used.count(Address(i, j)) == 1, CentreDistance(Address(i, j), area->showPoint) <= 23.0f)
                << i << ", " << j;
    ExpectConsistent(*area);

    // Solidity, hits and biome follow the rules of location 0.
    size_t items = 0;
    for (UINT r = 0; r < area->dynamicRegAmount; ++r) {
        const DynamicRegion& region = area->dynamicReg[r];
        if (!region.inUse) continue;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const ContentCell& cell = region.content[i][j];
                // The fixture's noise recomputes the height at the cell's corner, region address
                // times 4 plus the cell index, to derive the expected biome.
                const float h = noise.GetHeight(float(region.regionAdress.x * 4 + i), float(region.regionAdress.y * 4 + j));
                EXPECT_EQ(cell.biome, BiomeOf(h));
                EXPECT_EQ(cell.solid, SolidItem(cell.item));
                if (cell.solid) {
                    EXPECT_EQ(cell.hits, 3);
                }
                items += cell.item != CI_NONE;
            }
    }
    // More than 50 items are required, so the checks above are not passing over empty regions.
    EXPECT_GT(items, 50u);
}

TEST_F(TerrainRegionsTest, FocusMustMoveMoreThanTheStepToRefresh) {
    auto area = Build();
    const DirectX::XMFLOAT3 start(5.0f, 0.0f, 20.0f);
    // Each move is measured from the show point: moving exactly terrainUpdateStep along x or z
    // leaves it at (5, 20), and only a longer move replaces it.
    ASSERT_TRUE(area->Update(start));
    const float step = Const::terrainUpdateStep;
    ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(start.x + step, 0.0f, start.z)));
    EXPECT_EQ(area->showPoint, NumXY<float>(5.0f, 20.0f));
    ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(start.x, 0.0f, start.z - step)));
    EXPECT_EQ(area->showPoint, NumXY<float>(5.0f, 20.0f));
    ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(start.x + step + 0.01f, 0.0f, start.z)));
    EXPECT_EQ(area->showPoint, NumXY<float>(start.x + step + 0.01f, 20.0f));
}

TEST_F(TerrainRegionsTest, WalkingStreamsRegionsAroundTheFocus) {
    auto area = Build();
    ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(5.0f, 0.0f, 20.0f)));
    // A long walk with turns, far enough that every region shown at the start is dropped.
    for (int k = 1; k <= 80; ++k) {
        // Focus k lies at (5 + 1.7k cos 0.05k, 20 - 1.3k sin 0.05k); at k = 80 the angle is 4
        // radians and the focus is near (-84, 99), far beyond 23 units from the start.
        const float angle = float(k) * 0.05f;
        const DirectX::XMFLOAT3 focus(5.0f + float(k) * 1.7f * std::cos(angle), 0.0f,
                                      20.0f - float(k) * 1.3f * std::sin(angle));
        ASSERT_TRUE(area->Update(focus)) << k;
        const std::set<Address> used = InUse(*area);
        for (const Address& a : used) EXPECT_LE(CentreDistance(a, area->showPoint), 23.0f);
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j) {
                const Address a(int(std::floor(area->showPoint.x / 4.0f)) + i,
                                int(std::floor(area->showPoint.y / 4.0f)) + j);
                // Required regions use a strict < 23 while shown ones allow <= 23, because a
                // region exactly on the radius may be kept without being added.
                if (CentreDistance(a, area->showPoint) < 23.0f) {
                    EXPECT_TRUE(used.count(a)) << k;
                }
            }
    }
    ExpectConsistent(*area);
    EXPECT_TRUE(errors.Entries().empty());
}

TEST_F(TerrainRegionsTest, ARegionExactlyOnTheRadiusIsKeptButNotAdded) {
    // Radius 25 with a 7-24-25 triangle: region (0, 0) has its centre at (2, 2).
    Const::showRadius = 25.0f;
    {
        // From (2, 27), region (0, 0)'s centre is exactly 25 away and the first show includes it;
        // after the move to (9, 26) it is sqrt(49 + 576) = 25 away and stays.
        Const::startPosition = DirectX::XMFLOAT3(2.0f, 0.0f, 27.0f);
        auto area = Build();
        EXPECT_TRUE(InUse(*area).count(Address(0, 0)));
        ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(2.0f, 0.0f, 27.0f)));
        ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(9.0f, 0.0f, 26.0f)));
        ASSERT_EQ(area->showPoint, NumXY<float>(9.0f, 26.0f));
        EXPECT_TRUE(InUse(*area).count(Address(0, 0)));
        ExpectConsistent(*area);
    }
    {
        // From (2, 27.5) the centre is 25.5 away, so the region is not shown, and reaching exactly
        // 25 at (9, 26) does not add it.
        Const::startPosition = DirectX::XMFLOAT3(2.0f, 0.0f, 27.5f);
        auto area = Build();
        EXPECT_FALSE(InUse(*area).count(Address(0, 0)));
        ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(2.0f, 0.0f, 27.5f)));
        ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(9.0f, 0.0f, 26.0f)));
        EXPECT_FALSE(InUse(*area).count(Address(0, 0)));
        ExpectConsistent(*area);
    }
}

TEST_F(TerrainRegionsTest, CellsOutsideTheFieldOrOnEmptySlotsAreNotReported) {
    auto area = Build();
    NumXY<int> cell(-7, -7), slot(-7, -7);
    // A failed lookup leaves the out parameters untouched, as cell still holding (-7, -7) shows
    // below.
    EXPECT_EQ(area->GetCell(DirectX::XMFLOAT3(500.0f, 0.0f, 20.0f), &cell, &slot), nullptr);
    EXPECT_EQ(area->GetCell(DirectX::XMFLOAT3(5.0f, 0.0f, -400.0f)), nullptr);
    // A corner slot of the field lies outside the radius and stays empty.
    const float x = float(area->regionFieldOrigin.x * 4) + 0.5f;
    // Field origin times 4 plus 0.5 lies inside the first cell of slot (0, 0).
    const float z = float(area->regionFieldOrigin.y * 4) + 0.5f;
    EXPECT_EQ(area->GetCell(DirectX::XMFLOAT3(x, 0.0f, z), &cell, &slot), nullptr);
    EXPECT_EQ(cell, NumXY<int>(-7, -7));
    // x = -0.5 lies in cell 3 of region -1.
    Const::startPosition = DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f);
    auto centred = Build();
    // x = -0.5 floors to -1, region floor(-1 / 4) = -1, and -1 - (-1 * 4) = 3; the returned
    // pointer is that cell inside the region's content.
    ContentCell* c = centred->GetCell(DirectX::XMFLOAT3(-0.5f, 0.0f, 0.5f), &cell, &slot);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(cell, NumXY<int>(3, 0));
    EXPECT_EQ(Mediator::regions[slot.x][slot.y]->regionAdress, NumXY<int>(-1, 0));
    EXPECT_EQ(c, &Mediator::regions[slot.x][slot.y]->content[3][0]);
}

TEST_F(TerrainRegionsTest, ThreeChopsTurnATreeIntoAStump) {
    // Each choppable tree kind is found, shown from its own cell and felled in turn.
    for (int kind : {int(CI_FIR), int(CI_BOLDFIR), int(CI_TREE)}) {
        int gx, gz;
        ASSERT_TRUE(FindCellWith(kind, &gx, &gz)) << kind;
        Const::startPosition = CellCentre(gx, gz);
        auto area = Build();
        const DirectX::XMFLOAT3 point = CellCentre(gx, gz);
        NumXY<int> cellIndex;
        ContentCell* cell = area->GetCell(point, &cellIndex);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->item, kind);
        const NumXY<int> region = Mediator::RegionOf(point);
        const std::vector<ModelInstance> before = Run(*area->contentModels[kind], region);
        // The region may already hold generated stumps, so the count is taken relative to them.
        const size_t stumpsBefore = Run(*area->contentModels[CI_STUMP], region).size();

        // The wrong tool does nothing.
        ASSERT_TRUE(area->Work(E_PICKAXE, point));
        EXPECT_EQ(cell->hits, 3);
        // Work returns true whether or not a hit changes anything; the first two chops only lower
        // hits from 3 to 2 and then 1.
        for (int hit = 1; hit <= 2; ++hit) {
            ASSERT_TRUE(area->Work(E_CHOP, point));
            EXPECT_EQ(cell->item, kind);
            EXPECT_TRUE(cell->solid);
            EXPECT_EQ(cell->hits, 3 - hit);
        }
        ASSERT_TRUE(area->Work(E_CHOP, point));
        // The third chop swaps the cell to a stump: not solid, biome BT_NONE, one instance moved
        // from the tree's run to the stump run.
        EXPECT_EQ(cell->item, CI_STUMP);
        EXPECT_FALSE(cell->solid);
        EXPECT_EQ(cell->biome, BT_NONE);
        EXPECT_EQ(Run(*area->contentModels[kind], region).size(), before.size() - 1);
        const std::vector<ModelInstance> stumps = Run(*area->contentModels[CI_STUMP], region);
        ASSERT_EQ(stumps.size(), stumpsBefore + 1);
        const ModelInstance& stump = stumps.back();
        // The stump must reuse the x, z, rotation and scale of one of the tree instances that
        // stood in the region before.
        bool sameAsFelled = false;
        for (const ModelInstance& m : before)
            sameAsFelled |= m.position.x == stump.position.x && m.position.z == stump.position.z &&
                            m.rotation == stump.rotation && m.scale.x == stump.scale.x;
        EXPECT_TRUE(sameAsFelled);
        ExpectConsistent(*area);
        // A stump takes no more hits.
        ASSERT_TRUE(area->Work(E_CHOP, point));
        EXPECT_EQ(cell->item, CI_STUMP);
        EXPECT_EQ(Run(*area->contentModels[CI_STUMP], region).size(), stumpsBefore + 1);
    }
}

TEST_F(TerrainRegionsTest, ChangedContentComesBackAfterTheRegionWasDropped) {
    int tx, tz, bx, bz;
    ASSERT_TRUE(FindCellWith(CI_BOULDER, &bx, &bz));
    ASSERT_TRUE(FindCellWith(CI_TREE, &tx, &tz));
    Const::startPosition = CellCentre(bx, bz);
    auto area = Build();
    const DirectX::XMFLOAT3 boulder = CellCentre(bx, bz);
    ASSERT_TRUE(area->Update(boulder));
    // Chopping a boulder leaves its hits at 3; three pickaxe hits then clear it to CI_NONE.
    ASSERT_TRUE(area->Work(E_CHOP, boulder));
    EXPECT_EQ(area->GetCell(boulder)->hits, 3);
    for (int hit = 0; hit < 3; ++hit) ASSERT_TRUE(area->Work(E_PICKAXE, boulder));
    EXPECT_EQ(area->GetCell(boulder)->item, CI_NONE);
    EXPECT_FALSE(area->GetCell(boulder)->solid);

    // Walk to the tree, fell it, walk far away and come back to both.
    const DirectX::XMFLOAT3 tree = CellCentre(tx, tz);
    // Steps at most 3 units from the current show point toward the target, for up to 1000 steps,
    // stopping once within 1 unit; the final Update sets the focus on the target itself. A failed
    // ASSERT inside the lambda ends only the lambda, not the test.
    auto walkTo = [&](DirectX::XMFLOAT3 target) {
        for (int k = 0; k < 1000; ++k) {
            const NumXY<float> p = area->showPoint;
            const float dx = target.x - p.x, dz = target.z - p.y;
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length < 1.0f) break;
            const float move = std::min(length, 3.0f);
            ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(p.x + dx / length * move, 0.0f, p.y + dz / length * move)));
        }
        ASSERT_TRUE(area->Update(target));
    };
    walkTo(tree);
    ASSERT_NE(area->GetCell(tree), nullptr);
    for (int hit = 0; hit < 3; ++hit) ASSERT_TRUE(area->Work(E_CHOP, tree));
    const std::vector<ModelInstance> stumps = Run(*area->contentModels[CI_STUMP], Mediator::RegionOf(tree));
    // Exactly one stump, so the region held no stump before the felling.
    ASSERT_EQ(stumps.size(), 1u);

    // The target is 250 units away (a 150-200-250 triangle), far enough that the tree's region is
    // dropped, its runs removed and GetCell no longer finds it.
    walkTo(DirectX::XMFLOAT3(tree.x + 200.0f, 0.0f, tree.z - 150.0f));
    EXPECT_EQ(area->GetCell(tree), nullptr);
    EXPECT_TRUE(Run(*area->contentModels[CI_STUMP], Mediator::RegionOf(tree)).empty());
    ExpectConsistent(*area);

    walkTo(tree);
    ContentCell* felled = area->GetCell(tree);
    ASSERT_NE(felled, nullptr);
    EXPECT_EQ(felled->item, CI_STUMP);
    EXPECT_FALSE(felled->solid);
    // The re-shown region rebuilds the stump at the same x, z and rotation as before it was
    // dropped.
    const std::vector<ModelInstance> again = Run(*area->contentModels[CI_STUMP], Mediator::RegionOf(tree));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].position.x, stumps[0].position.x);
    EXPECT_EQ(again[0].position.z, stumps[0].position.z);
    EXPECT_EQ(again[0].rotation, stumps[0].rotation);

    walkTo(boulder);
    ContentCell* mined = area->GetCell(boulder);
    ASSERT_NE(mined, nullptr);
    EXPECT_EQ(mined->item, CI_NONE);
    EXPECT_FALSE(mined->solid);
    // No boulder instance stands in the mined cell once the region is shown again.
    for (const ModelInstance& m : Run(*area->contentModels[CI_BOULDER], Mediator::RegionOf(boulder)))
        EXPECT_NE(Mediator::CellInRegion(m.position), Mediator::CellInRegion(boulder));
    ExpectConsistent(*area);
    EXPECT_TRUE(errors.Entries().empty());
}

class PickUpTest : public TerrainRegionsTest {
protected:
    // Clears two cells of the shown region at the start and puts a pickable plant in
    // each, standing at the given world points.
    void Plant(ShownArea* area, int itemA, DirectX::XMFLOAT3 a, int itemB, DirectX::XMFLOAT3 b) {
        // Removes the cell's existing instance if any, resets the cell, and inserts one instance
        // with rotation 0 and scale 1 at the diagonal height ExpectConsistent checks, so cells and
        // runs stay in step.
        for (const auto& plant : {std::make_pair(itemA, a), std::make_pair(itemB, b)}) {
            NumXY<int> cellIndex;
            ContentCell* cell = area->GetCell(plant.second, &cellIndex);
            ASSERT_NE(cell, nullptr);
            const NumXY<int> region = Mediator::RegionOf(plant.second);
            if (cell->item != CI_NONE) area->contentModels[cell->item]->RemoveInstance(region, cellIndex, nullptr);
            *cell = ContentCell();
            cell->item = plant.first;
            cell->itemPosition = NumXY<float>(plant.second.x, plant.second.z);
            const float gx = std::floor(plant.second.x), gz = std::floor(plant.second.z);
            const float y = (noise.GetHeight(gx + 1.0f, gz) + noise.GetHeight(gx, gz + 1.0f)) / 2.0f;
            ModelInstance instance{DirectX::XMFLOAT3(plant.second.x, y, plant.second.z), 0.0f,
                                   DirectX::XMFLOAT2(1.0f, 1.0f)};
            area->contentModels[plant.first]->InsertInstance(region, instance);
        }
    }
};

TEST_F(PickUpTest, TakesTheNearerItemWithinReach) {
    Const::startPosition = DirectX::XMFLOAT3(6.0f, 0.0f, 22.0f);
    auto area = Build();
    const DirectX::XMFLOAT3 fern(5.4f, 0.0f, 21.5f), mushroom(6.5f, 0.0f, 22.6f);
    Plant(area.get(), CI_FERN, fern, CI_MUSHROOM, mushroom);
    int item = -1;
    // From (6.1, 22.3) the mushroom is 0.5 away and the fern about 1.06, so the mushroom is taken
    // and its cell and run are cleared.
    ASSERT_TRUE(area->PickUp(DirectX::XMFLOAT3(6.1f, 0.0f, 22.3f), &item));
    EXPECT_EQ(item, CI_MUSHROOM);
    EXPECT_EQ(area->GetCell(mushroom)->item, CI_NONE);
    EXPECT_EQ(area->GetCell(fern)->item, CI_FERN);
    EXPECT_TRUE(Run(*area->contentModels[CI_MUSHROOM], Mediator::RegionOf(mushroom)).empty());
    ExpectConsistent(*area);
    // The fern is 0.61 away: out of reach.
    item = -1;
    EXPECT_FALSE(area->PickUp(DirectX::XMFLOAT3(5.4f, 0.0f, 22.11f), &item));
    EXPECT_EQ(item, -1);
    EXPECT_EQ(area->GetCell(fern)->item, CI_FERN);
    // Within 0.6 it is taken, and the change is saved.
    ASSERT_TRUE(area->PickUp(DirectX::XMFLOAT3(5.4f, 0.0f, 22.0f), &item));
    EXPECT_EQ(item, CI_FERN);
    // From (5.4, 22.0) the fern is 0.5 away; the region's grid in contentStore then shows its cell
    // as CI_NONE.
    const ContentGrid* saved = area->contentStore->Find(Mediator::RegionOf(fern));
    ASSERT_NE(saved, nullptr);
    const NumXY<int> c = Mediator::CellInRegion(fern);
    EXPECT_EQ((*saved)[c.x][c.y].item, CI_NONE);
    ExpectConsistent(*area);
}

TEST_F(PickUpTest, AmongEqualDistancesTheLaterSampleWins) {
    Const::startPosition = DirectX::XMFLOAT3(6.0f, 0.0f, 22.0f);
    auto area = Build();
    // Both 0.5 from the picking point; the brush lies at dx = +1, sampled after dx = -1.
    Plant(area.get(), CI_FERN, DirectX::XMFLOAT3(5.5f, 0.0f, 22.5f), CI_BRUSH, DirectX::XMFLOAT3(6.5f, 0.0f, 22.5f));
    int item = -1;
    ASSERT_TRUE(area->PickUp(DirectX::XMFLOAT3(6.0f, 0.0f, 22.5f), &item));
    EXPECT_EQ(item, CI_BRUSH);
}

TEST_F(PickUpTest, TreesAndStumpsCannotBePickedUp) {
    int gx, gz;
    ASSERT_TRUE(FindCellWith(CI_TREE, &gx, &gz));
    Const::startPosition = CellCentre(gx, gz);
    auto area = Build();
    const ContentCell* cell = area->GetCell(CellCentre(gx, gz));
    ASSERT_NE(cell, nullptr);
    // Picks at the tree's own position, distance 0, so only the tree not being pickable can refuse
    // it.
    const DirectX::XMFLOAT3 at(cell->itemPosition.x, 0.0f, cell->itemPosition.y);
    int item = -1;
    // Any pickable neighbour of the tree would be taken instead; clear them first.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            NumXY<int> cellIndex;
            ContentCell* n = area->GetCell(DirectX::XMFLOAT3(at.x + dx, 0.0f, at.z + dz), &cellIndex);
            // Items numbered up to CI_MUSHROOM are the ones this test clears, both instance and
            // cell.
            if (n && n->item <= CI_MUSHROOM) {
                area->contentModels[n->item]->RemoveInstance(Mediator::RegionOf(DirectX::XMFLOAT3(at.x + dx, 0.0f, at.z + dz)),
                                                             cellIndex, nullptr);
                n->item = CI_NONE;
            }
        }
    EXPECT_FALSE(area->PickUp(at, &item));
    EXPECT_EQ(cell->item, CI_TREE);
}

TEST_F(TerrainRegionsTest, LocationOneGrowsThreeTreesThatNobodyFells) {
    auto area = Build(1, 3);
    // The -1 markers go with trees that chops, pickaxe hits and PickUp all leave unchanged, as the
    // loop below checks.
    EXPECT_EQ(area->choppableFirst, -1);
    EXPECT_EQ(area->pickableLast, -1);
    ExpectConsistent(*area);
    size_t trees = 0;
    for (UINT r = 0; r < area->dynamicRegAmount; ++r) {
        const DynamicRegion& region = area->dynamicReg[r];
        if (!region.inUse) continue;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const ContentCell& cell = region.content[i][j];
                EXPECT_EQ(cell.biome, BT_WOODLAND);
                EXPECT_FALSE(cell.solid);
                if (cell.item == CI_NONE) continue;
                ++trees;
                EXPECT_LE(cell.item, CI_TT3);
                const DirectX::XMFLOAT3 at(cell.itemPosition.x, 0.0f, cell.itemPosition.y);
                // Four rounds of both tools, one more than a solid cell's 3 hits, must still leave
                // the tree, and ExpectConsistent below confirms no run changed.
                for (int hit = 0; hit < 4; ++hit) {
                    ASSERT_TRUE(area->Work(E_CHOP, at));
                    ASSERT_TRUE(area->Work(E_PICKAXE, at));
                }
                int item = -1;
                EXPECT_FALSE(area->PickUp(at, &item));
            }
    }
    EXPECT_GT(trees, 100u);
    ExpectConsistent(*area);
    // No grid is saved for region (1, 5), so the ignored work wrote nothing to the store.
    EXPECT_EQ(area->contentStore->Find(NumXY<int>(1, 5)), nullptr);
}

TEST_F(TerrainRegionsTest, TheTestLocationFillsEveryCellWithItsObject) {
    wchar_t name[] = L"fir_gray";
    Const::testFileName = name;
    // With a test file name, one model fills all 16 cells of every shown region, so instances
    // equal regions times 16.
    auto area = Build(0, 1);
    EXPECT_EQ(area->choppableFirst, -1);
    EXPECT_EQ(area->pickableFirst, -1);
    size_t regions = InUse(*area).size();
    EXPECT_EQ(area->contentModels[0]->instances.size(), regions * 16);
    ExpectConsistent(*area);
    int item = -1;
    const DirectX::XMFLOAT3 at(5.5f, 0.0f, 20.5f);
    EXPECT_FALSE(area->PickUp(at, &item));
    // A chop leaves item 0 in place but sets the cell's biome to BT_NONE.
    ASSERT_TRUE(area->Work(E_CHOP, at));
    EXPECT_EQ(area->GetCell(at)->item, 0);
    EXPECT_EQ(area->GetCell(at)->biome, BT_NONE);
}

TEST_F(TerrainRegionsTest, DamagedSavedContentFailsTheFillWithItsReason) {
    Const::startPosition = DirectX::XMFLOAT3(6.0f, 0.0f, 22.0f);
    auto area = Build();
    ASSERT_TRUE(area->Update(DirectX::XMFLOAT3(6.0f, 0.0f, 22.0f)));
    // A saved grid for a region about to be shown names an item without a model.
    ContentGrid damaged(4, std::vector<ContentCell>(4));
    damaged[0][0].item = CI_BOULDER;
    // 77 names no model, so spawning its instance fails while the region is filled.
    damaged[2][1].item = 77;
    // From (6, 22) this region, (7, 5) with centre (30, 22), is 24 away and not shown; after the
    // focus moves to (10, 22) it is 20 away and must be filled.
    const NumXY<int> ahead(Mediator::RegionOf(DirectX::XMFLOAT3(6.0f + 25.0f, 0.0f, 22.0f)));
    ASSERT_TRUE(area->contentStore->Save(ahead, damaged));
    EXPECT_FALSE(area->Update(DirectX::XMFLOAT3(6.0f + 4.0f, 0.0f, 22.0f)));
    const std::vector<wchar_t*>& texts = errors.Entries();
    // Errors record each failing expression, innermost first, from the spawn up to
    // UpdateCurrentRegions.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_STREQ(texts[0], L"TerrainVectorModels[cellItem]->Spawn(&position)");
    EXPECT_STREQ(texts[1], L"GenerateItem(regionAdress, NumXY<UINT>(i, j), content[i][j].item)");
    EXPECT_STREQ(texts[2], L"dynamicReg[freeReg].Fill(NumXY<int>(i, j), regCenter)");
    EXPECT_STREQ(texts[3], L"UpdateCurrentRegions(NumXY<float>(camFocusPosition.x, camFocusPosition.z))");
    // The boulder placed before the failure still has its run.
    EXPECT_EQ(Run(*area->contentModels[CI_BOULDER], ahead).size(), 1u);
}

} // namespace
