/*
 * Holds the regions reported by AddRegion until PaintRegions colours their cells into map patches.
 * A patch is created the first time a region inside it is painted and is listed once in
 * changedPatches, guarded by its queued flag, until Map::UpdatePatches uploads it and the patch
 * clears the flag.
 */
#include "ui/MapField.h"

#include "core/Const.h"
#include "core/Mediator.h"
#include "ui/MapGrid.h"
#include "world/DynamicRegion.h"

// Every entry starts null; patches are made only as regions in them are painted.
MapField::MapField() : patchField(size_t(Const::patchFieldSize) * Const::patchFieldSize, nullptr) {}

MapField::~MapField() {
    for (MapPatch* patch : patchField) delete patch;
}

void MapField::AddRegion(const DynamicRegion* region) { newRegions.push_back(region); }

MapPatch* MapField::PatchAt(NumXY<int> patch) const {
    if (!PatchInField(patch)) return nullptr;
    // Stored x-major: patch (2, 5) sits at 2 × patchFieldSize + 5.
    return patchField[size_t(patch.x) * Const::patchFieldSize + size_t(patch.y)];
}

MapPatch* MapField::MakePatch(NumXY<int> patch) {
    // Callers have already checked PatchInField; the reference lets a new patch be stored in
    // place.
    MapPatch*& entry = patchField[size_t(patch.x) * Const::patchFieldSize + size_t(patch.y)];
    if (!entry) {
        const NumXY<int> first = PatchFirstCell(patch);
        entry = new MapPatch(first.x, first.y);
    }
    return entry;
}

void MapField::PaintRegions() {
    const int rcs = Const::regionCellSize;
    for (const DynamicRegion* region : newRegions) {
        const NumXY<int> patchIndex = Mediator::PatchOfRegion(region->regionAdress);
        if (!PatchInField(patchIndex)) continue;
        MapPatch* patch = MakePatch(patchIndex);
        // A patch painted by many regions still enters the upload list once.
        if (!patch->queued) {
            changedPatches.push_back(patch);
            patch->queued = true;
        }
        const ContentGrid& content = region->content;
        for (size_t i = 0; i < content.size(); ++i)
            for (size_t j = 0; j < content[i].size(); ++j) {
                const int gx = region->regionAdress.x * rcs + int(i);
                const int gz = region->regionAdress.y * rcs + int(j);
                // CellInPatch wraps the global coordinate into the patch, correct because the
                // region lies wholly in this patch.
                patch->Paint(CellInPatch(gx), CellInPatch(gz), MapCellColor(content[i][j].biome, content[i][j].item));
            }
    }
    // Each region is painted once; its pointer is not kept afterwards.
    newRegions.clear();
}
