/*
 * Keeps a fixed pool of terrain regions filled around a show point, and a square field of pointers
 * into that pool so that a world position maps to its region and content cell. CreatePool must run
 * before ShowFirstRegions, which fills the first regions and publishes the field through Mediator.
 * After that, Update streams regions as the camera focus moves: it drops the ones whose centre
 * leaves the show radius, fills the newly covered ones and rebuilds the field. Work and PickUp
 * change content cells found through GetCell, remove or swap the matching model instances, save
 * the region to the content store and reward the hero.
 */
#include "world/TerrainRegions.h"

#include "app/Errors.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "world/SuperFunct.h"

#include <cfloat>
#include <cmath>

namespace {
// A hit of a tool shows its sound at the point in yellow and the item of the breaking hit
// goes to the hero. A terrain without a helper or a hero (tests of the terrain alone) only
// changes its cells.
void ShowWorkText(DirectX::XMFLOAT3 actionPoint, const wchar_t* text) {
    if (Mediator::helper) Mediator::helper->ShowText(actionPoint, text, true, DirectX::XMFLOAT3(1.0f, 1.0f, 0.0f));
}

void GiveHero(int item) {
    if (Mediator::hero) Mediator::hero->AddItem(item, 1);
}
} // namespace

TerrainRegions::TerrainRegions(UINT location)
    : location(location),
      showPoint(Const::startPosition.x, Const::startPosition.z),
      pickableFirst(0),
      pickableLast(0),
      choppableFirst(0),
      choppableLast(0),
      dynamicReg(nullptr),
      dynamicRegAmount(0),
      regionField(nullptr),
      regionFieldOrigin(0, 0),
      contentStore(nullptr),
      focusRecorded(false),
      lastFocus(0.0f, 0.0f) {
    // Only location 0 has content to pick up and fell; a test object is only looked at.
    if (location != 1 && !Const::testFileName) {
        pickableFirst = CI_BRUSH;
        pickableLast = CI_MUSHROOM;
        choppableFirst = CI_FIR;
        choppableLast = CI_TREE;
    } else {
        // With both bounds at -1, the range checks in Work and PickUp admit only an item value of
        // -1.
        pickableFirst = pickableLast = -1;
        choppableFirst = choppableLast = -1;
    }
    // With showRadius 100 and regionCellSize 20, the field side is UINT(200/20 + 3) = 13 slots and
    // the pool holds (200/20 + 1)^2 = 121 regions. Around any point, the field side is at least
    // the floor((x+r)/rcs) - floor((x-r)/rcs) + 1 addresses spanned per axis.
    const UINT rcs = UINT(Const::regionCellSize);
    Const::showRegionsAmount = UINT(2.0f * Const::showRadius / float(rcs) + 3.0f);
    const UINT perSide = UINT(2.0f * Const::showRadius) / rcs + 1;
    dynamicRegAmount = perSide * perSide;
}

// Rows are freed using Const::showRegionsAmount, so that constant must still hold the side the
// field was built with; regionField stays null if ShowFirstRegions never ran.
TerrainRegions::~TerrainRegions() {
    if (regionField) {
        for (UINT a = 0; a < Const::showRegionsAmount; ++a) delete[] regionField[a];
        delete[] regionField;
        regionField = nullptr;
    }
    delete[] dynamicReg;
    dynamicReg = nullptr;
    delete contentStore;
    contentStore = nullptr;
}

// The DynamicRegion statics point at this object's grids, counters, model list and store, so every
// pooled region fills through the same scratch and counts. They are set before the pool is
// created, and the deleted copy operations keep these addresses tied to one object.
void TerrainRegions::CreatePool(const std::vector<InstanceRuns*>& models) {
    contentModels = models;
    vectInstanceAmount.assign(models.size(), 0);
    contentStore = new ContentStore();
    AllocateRegionGrids(&heights, &normals, &tangents, &vertexScratch);

    DynamicRegion::heights = &heights;
    DynamicRegion::normals = &normals;
    DynamicRegion::tangents = &tangents;
    DynamicRegion::vertexScratch = &vertexScratch;
    DynamicRegion::location = location;
    DynamicRegion::models = &contentModels;
    DynamicRegion::vectInstanceAmount = &vectInstanceAmount;
    DynamicRegion::contentStore = contentStore;
    dynamicReg = new DynamicRegion[dynamicRegAmount];
}

// Using floor rather than a cast keeps negative coordinates in the right region. With radius 100
// and cell size 20, x = 50 gives floor(-50/20) = -3 where int() would give -2, and
// LastRegionAround gives floor(150/20) = 7, so eleven addresses per side.
NumXY<int> TerrainRegions::FirstRegionAround(NumXY<float> point) const {
    const float rcs = float(Const::regionCellSize);
    return NumXY<int>(int(std::floor((point.x - Const::showRadius) / rcs)),
                      int(std::floor((point.y - Const::showRadius) / rcs)));
}

NumXY<int> TerrainRegions::LastRegionAround(NumXY<float> point) const {
    const float rcs = float(Const::regionCellSize);
    return NumXY<int>(int(std::floor((point.x + Const::showRadius) / rcs)),
                      int(std::floor((point.y + Const::showRadius) / rcs)));
}

NumXY<int> TerrainRegions::FieldOrigin() const { return FirstRegionAround(showPoint); }

// The centre lies half a region into the address on x and z, at the terrain height there; the
// distance tests and Fill use it.
DirectX::XMFLOAT3 TerrainRegions::RegionCenter(int rx, int rz) const {
    const float rcs = float(Const::regionCellSize);
    const float x = (float(rx) + 0.5f) * rcs;
    const float z = (float(rz) + 0.5f) * rcs;
    return DirectX::XMFLOAT3(x, Mediator::superFunct->GetHeight(x, z), z);
}

// Takes the lowest free pool element; a failure in either step is pushed onto the error stack and
// stops the caller's loop.
bool TerrainRegions::FillRegion(int rx, int rz, DirectX::XMFLOAT3 regCenter) {
    UINT freeReg;
    if (!FindFreeRegion(&freeReg)) {
        Mediator::errors->Push(L"FindFreeRegion(&freeReg)");
        return false;
    }
    if (!dynamicReg[freeReg].Fill(NumXY<int>(rx, rz), regCenter)) {
        Mediator::errors->Push(L"dynamicReg[freeReg].Fill(NumXY<int>(i, j), regCenter)");
        return false;
    }
    return true;
}

bool TerrainRegions::ShowFirstRegions() {
    const NumXY<int> first = FirstRegionAround(showPoint);
    const NumXY<int> last = LastRegionAround(showPoint);
    const float rcs = float(Const::regionCellSize);
    for (int i = first.x; i <= last.x; ++i) {
        for (int j = first.y; j <= last.y; ++j) {
            const float cx = (float(i) + 0.5f) * rcs;
            const float cz = (float(j) + 0.5f) * rcs;
            // Only addresses whose centre lies within the show radius are filled, which cuts the
            // square of addresses down to a disc.
            if (Mediator::Distance(showPoint.x, showPoint.y, cx, cz) > Const::showRadius) continue;
            if (!FillRegion(i, j, RegionCenter(i, j))) return false;
        }
    }

    // The field is allocated once, with rows zeroed by the (), and published before
    // RegenerateRegionField fills it, so Mediator::regions refers to these same arrays for the
    // life of the object.
    const UINT side = Const::showRegionsAmount;
    regionField = new DynamicRegion**[side];
    for (UINT a = 0; a < side; ++a) regionField[a] = new DynamicRegion*[side]();
    Mediator::regions = regionField;
    Mediator::regionsOrigin = &regionFieldOrigin;
    if (!RegenerateRegionField()) {
        Mediator::errors->Push(L"RegenerateRegionField()");
        return false;
    }
    return true;
}

bool TerrainRegions::Update(DirectX::XMFLOAT3 camFocusPosition) {
    const float x = camFocusPosition.x;
    const float z = camFocusPosition.z;
    // The first call only records the focus, so the regions stay as ShowFirstRegions placed them
    // around the start position.
    if (!focusRecorded) {
        focusRecorded = true;
        lastFocus = NumXY<float>(x, z);
    } else if (std::fabs(x - lastFocus.x) > Const::terrainUpdateStep ||
               std::fabs(z - lastFocus.y) > Const::terrainUpdateStep) {
        // lastFocus moves only on a refresh, so slow drift builds up until either axis differs
        // from the last refresh point by more than the step.
        lastFocus = NumXY<float>(x, z);
        if (!UpdateCurrentRegions(NumXY<float>(x, z))) {
            Mediator::errors->Push(L"UpdateCurrentRegions(NumXY<float>(camFocusPosition.x, camFocusPosition.z))");
            return false;
        }
    }
    // Recomputed on every call from showPoint, which only UpdateCurrentRegions changes.
    regionFieldOrigin = FieldOrigin();
    return true;
}

void TerrainRegions::RemoveRegionInstances(NumXY<int> regionAdress) {
    for (InstanceRuns* model : contentModels) model->RemoveRegion(regionAdress);
}

bool TerrainRegions::UpdateCurrentRegions(NumXY<float> point) {
    const float radius = Const::showRadius;
    // Pool elements whose centre is beyond the radius of the new point are freed, and their
    // instances are first removed from every model.
    for (UINT k = 0; k < dynamicRegAmount; ++k) {
        DynamicRegion& region = dynamicReg[k];
        if (!region.inUse) continue;
        if (Mediator::Distance(region.center.x, region.center.z, point.x, point.y) > radius) {
            // Changes were saved when they happened; nothing to save here.
            RemoveRegionInstances(region.regionAdress);
            region.inUse = false;
        }
    }

    const NumXY<int> first = FirstRegionAround(point);
    const NumXY<int> last = LastRegionAround(point);
    const float rcs = float(Const::regionCellSize);
    for (int i = first.x; i <= last.x; ++i) {
        for (int j = first.y; j <= last.y; ++j) {
            const float cx = (float(i) + 0.5f) * rcs;
            const float cz = (float(j) + 0.5f) * rcs;
            // The regions already shown are those within the radius of the old showPoint. A region
            // is therefore filled only when it lay outside the old disc and lies strictly inside
            // the new one, and showPoint moves only after this loop.
            if (!(Mediator::Distance(showPoint.x, showPoint.y, cx, cz) > radius)) continue;
            if (!(Mediator::Distance(point.x, point.y, cx, cz) < radius)) continue;
            if (!FillRegion(i, j, RegionCenter(i, j))) return false;
        }
    }

    showPoint = point;
    if (!RegenerateRegionField()) {
        Mediator::errors->Push(L"RegenerateRegionField()");
        return false;
    }
    return true;
}

bool TerrainRegions::FindFreeRegion(UINT* freeReg) {
    for (UINT k = 0; k < dynamicRegAmount; ++k) {
        if (!dynamicReg[k].inUse) {
            *freeReg = k;
            return true;
        }
    }
    return false;
}

bool TerrainRegions::RegenerateRegionField() {
    const int side = int(Const::showRegionsAmount);
    // Every slot is cleared first so freed pool elements leave no stale pointers. With origin (-3,
    // -3), a region at address (2, 0) lands in slot [5][3].
    for (int a = 0; a < side; ++a)
        for (int b = 0; b < side; ++b) regionField[a][b] = nullptr;
    regionFieldOrigin = FieldOrigin();
    for (UINT k = 0; k < dynamicRegAmount; ++k) {
        DynamicRegion& region = dynamicReg[k];
        if (!region.inUse) continue;
        const int a = region.regionAdress.x - regionFieldOrigin.x;
        const int b = region.regionAdress.y - regionFieldOrigin.y;
        // The field is sized for every region within the radius; stay inside it anyway.
        if (a < 0 || b < 0 || a >= side || b >= side) continue;
        regionField[a][b] = &region;
    }
    return true;
}

ContentCell* TerrainRegions::GetCell(const DirectX::XMFLOAT3& position, NumXY<int>* cell, NumXY<int>* slot) {
    // A negative x from ShownRegion marks a position outside the field.
    const NumXY<int> s = Mediator::ShownRegion(position);
    if (s.x < 0) return nullptr;
    DynamicRegion* region = regionField[s.x][s.y];
    if (!region) return nullptr;
    const NumXY<int> c = Mediator::CellInRegion(position);
    if (cell) *cell = c;
    if (slot) *slot = s;
    return &region->content[size_t(c.x)][size_t(c.y)];
}

void TerrainRegions::SaveRegion(NumXY<int> slot) {
    // slot must name a filled field slot, as GetCell reports for a non-null cell; the region's
    // whole content grid is saved under its address.
    const DynamicRegion* region = regionField[slot.x][slot.y];
    // Regions beyond the store's range are not remembered.
    contentStore->Save(region->regionAdress, region->content);
}

bool TerrainRegions::Work(int kind, DirectX::XMFLOAT3 actionPoint) {
    NumXY<int> cellIndex, slot;
    ContentCell* cell = GetCell(actionPoint, &cellIndex, &slot);
    if (!cell) return true;
    const NumXY<int> regionAdress = Mediator::RegionOf(actionPoint);

    // Each tool acts only on matching content: the pickaxe on a boulder, chopping on items in the
    // choppable range. Every hit shows the text and lowers hits, and only the hit that brings hits
    // to zero removes the instance.
    if (kind == E_PICKAXE) {
        if (cell->item != CI_BOULDER) return true;
        ShowWorkText(actionPoint, L"БУМ!");
        // A cell with hits 3 shows text on three hits, and the third one clears it.
        if (--cell->hits != 0) return true;
        // contentModels is indexed by item value, so the boulder's own model holds the instance.
        contentModels[CI_BOULDER]->RemoveInstance(regionAdress, cellIndex, nullptr);
        *cell = ContentCell();
        SaveRegion(slot);
        GiveHero(IT_STONE);
    } else if (kind == E_CHOP) {
        if (cell->item < choppableFirst || cell->item > choppableLast) return true;
        ShowWorkText(actionPoint, L"ХРЯСЬ!");
        if (--cell->hits != 0) return true;
        // felled receives the removed instance, so the stump is inserted with that instance's
        // data. The cell is then reset and marked CI_STUMP to match.
        ModelInstance felled;
        if (contentModels[size_t(cell->item)]->RemoveInstance(regionAdress, cellIndex, &felled))
            contentModels[CI_STUMP]->InsertInstance(regionAdress, felled);
        *cell = ContentCell();
        cell->item = CI_STUMP;
        SaveRegion(slot);
        GiveHero(IT_LOG);
    }
    return true;
}

bool TerrainRegions::PickUp(DirectX::XMFLOAT3 position, int* item) {
    float bestDistance = FLT_MAX;
    ContentCell* best = nullptr;
    DirectX::XMFLOAT3 bestPoint;
    NumXY<int> bestCell, bestSlot;
    // Samples nine points one unit apart around position in x and z, so nearby cells, even in
    // neighbouring regions, are considered. A cell may be sampled more than once.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
            const DirectX::XMFLOAT3 sample(position.x + float(dx), position.y, position.z + float(dz));
            NumXY<int> cellIndex, slot;
            ContentCell* cell = GetCell(sample, &cellIndex, &slot);
            if (!cell || cell->item < pickableFirst || cell->item > pickableLast) continue;
            // Distance is measured in the xz plane from itemPosition, whose y holds z.
            const float distance =
                Mediator::Distance(cell->itemPosition.x, cell->itemPosition.y, position.x, position.z);
            // With >=, a later sample wins a tie.
            if (bestDistance >= distance) {
                bestDistance = distance;
                best = cell;
                bestPoint = sample;
                bestCell = cellIndex;
                bestSlot = slot;
            }
        }
    }
    // If no pickable item is found, or the nearest is beyond pickDistance, nothing changes.
    if (!best || bestDistance > Const::pickDistance) return false;

    // The region is taken from the sample point, which lies in the same cell as best.
    contentModels[size_t(best->item)]->RemoveInstance(Mediator::RegionOf(bestPoint), bestCell, nullptr);
    *item = best->item;
    // Only the item is cleared; the hits and item position stay in the cell.
    best->item = CI_NONE;
    SaveRegion(bestSlot);
    return true;
}
