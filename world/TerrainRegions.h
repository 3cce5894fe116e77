// The regions shown around the camera focus and what stands on them: the region pool,
// the region field the hero and the creatures read cells from, streaming as the focus
// moves, the store of changed content, and the hero's work on content (felling, mining,
// picking up). Everything of the terrain except its GPU resources; the terrain builds on
// it and adds the textures, buffers and drawing.
#pragma once
#include "core/NumXY.h"
#include "platform/xmath.h"
#include "world/ContentStore.h"
#include "world/DynamicRegion.h"
#include "world/InstanceRuns.h"
#include "world/RegionMesh.h"

#include <vector>

class TerrainRegions {
public:
    // Chooses the pool and field sizes for the current constants; the show point starts
    // at Const::startPosition.
    explicit TerrainRegions(UINT location);
    ~TerrainRegions();
    TerrainRegions(const TerrainRegions&) = delete;
    TerrainRegions& operator=(const TerrainRegions&) = delete;

    // Streams regions once the focus has moved more than Const::terrainUpdateStep along
    // x or z since the last refresh.
    bool Update(DirectX::XMFLOAT3 camFocusPosition);
    // Drops the regions that left the show radius around point and fills the ones that
    // entered it.
    bool UpdateCurrentRegions(NumXY<float> point);
    // The lowest free pool index; false when every element is in use.
    bool FindFreeRegion(UINT* freeReg);
    bool RegenerateRegionField();
    // The content cell under a world position, or null when the position lies outside
    // the region field or on an empty slot. cell receives the cell in region and slot
    // the field slot.
    ContentCell* GetCell(const DirectX::XMFLOAT3& position, NumXY<int>* cell = nullptr, NumXY<int>* slot = nullptr);
    // A tool's hit on the content at actionPoint (E_PICKAXE or E_CHOP). Always true.
    bool Work(int kind, DirectX::XMFLOAT3 actionPoint);
    // Takes the pickable item nearest to position among the cells around it, within
    // Const::pickDistance; true with its value in *item.
    bool PickUp(DirectX::XMFLOAT3 position, int* item);
    // Saves the content of the region at a field slot into the content store.
    void SaveRegion(NumXY<int> slot);
    NumXY<float> GetShowPoint() const { return showPoint; }

    UINT location;
    NumXY<float> showPoint;
    int pickableFirst, pickableLast;
    int choppableFirst, choppableLast;
    HeightGrid heights;
    VectorGrid normals;
    VectorGrid tangents;
    std::vector<TerrainVertex> vertexScratch;
    DynamicRegion* dynamicReg;
    UINT dynamicRegAmount;
    DynamicRegion*** regionField;
    NumXY<int> regionFieldOrigin;
    std::vector<UINT> vectInstanceAmount;
    ContentStore* contentStore;
    // The location's models as instance runs, indexed by content item value.
    std::vector<InstanceRuns*> contentModels;

protected:
    // Creates the counters, the content store and the pool for the location's models.
    void CreatePool(const std::vector<InstanceRuns*>& models);
    // Fills every region whose centre lies within the show radius, builds the region
    // field and publishes it.
    bool ShowFirstRegions();

private:
    // Region addresses spanned by the square of the show radius around a point.
    NumXY<int> FirstRegionAround(NumXY<float> point) const;
    NumXY<int> LastRegionAround(NumXY<float> point) const;
    DirectX::XMFLOAT3 RegionCenter(int rx, int rz) const;
    bool FillRegion(int rx, int rz, DirectX::XMFLOAT3 regCenter);
    void RemoveRegionInstances(NumXY<int> regionAdress);
    NumXY<int> FieldOrigin() const;

    bool focusRecorded;
    NumXY<float> lastFocus;
};
