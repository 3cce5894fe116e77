// The explored ground in system memory: a field of patchFieldSize × patchFieldSize map
// patches, made as regions inside them are painted, the regions reported since the last
// paint, and the patches painted since the last upload.
#pragma once
#include "core/NumXY.h"
#include "ui/MapPatch.h"

#include <vector>

class DynamicRegion;

class MapField {
public:
    MapField();
    ~MapField();
    MapField(const MapField&) = delete;
    MapField& operator=(const MapField&) = delete;

    // The region must stay as it is until the next paint.
    void AddRegion(const DynamicRegion* region);
    // Colours one vertex per cell of every reported region and queues the patches it
    // touched. Regions beyond the field are not kept.
    void PaintRegions();
    // The patch, or null when nothing in it has been painted or it lies beyond the field.
    MapPatch* PatchAt(NumXY<int> patch) const;

    std::vector<MapPatch*> changedPatches; // painted since the last upload

private:
    MapPatch* MakePatch(NumXY<int> patch);

    std::vector<const DynamicRegion*> newRegions;
    std::vector<MapPatch*> patchField; // [i × patchFieldSize + j], owned
};
