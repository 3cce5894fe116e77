// The instances of one kind of terrain content in the shown regions, grouped into runs by
// region: the run of description k starts after the instances of descriptions 0 … k − 1,
// so a whole region's instances can be dropped at once.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <vector>

// Per-instance vertex data of the instanced content (input slot 1), 24 bytes.
struct ModelInstance {
    DirectX::XMFLOAT3 position; // world position
    float rotation;             // yaw in radians
    DirectX::XMFLOAT2 scale;    // first and second scale factor
};
static_assert(sizeof(ModelInstance) == 24, "the instance layout reads 24-byte records");

struct InstanceDescription {
    NumXY<int> regionAdress;
    UINT amount;
};

class InstanceRuns {
public:
    // Adds an instance for a cell-centre position, with rotation, scale and shift taken
    // from the position-keyed random values; shifts the caller's x and z. Always true.
    bool Spawn(DirectX::XMFLOAT3* position);
    // Closes the run of a region whose instances were just spawned. Always true.
    bool AddDescription(NumXY<int> regionAdress, UINT amount);
    // Drops a region's run. Always true.
    bool RemoveRegion(NumXY<int> regionAdress);
    // Removes the instance of the region standing in the given cell (cell in region);
    // out, when given, receives it. False when the region has no instance in that cell.
    bool RemoveInstance(NumXY<int> regionAdress, NumXY<int> cell, ModelInstance* out);
    // Appends an instance to the end of a region's run, opening the run if needed.
    bool InsertInstance(NumXY<int> regionAdress, const ModelInstance& instance);

    std::vector<ModelInstance> instances;
    std::vector<InstanceDescription> descriptions;
};

class Frustum;

// Copies, model after model, the instances whose sphere of the given radius passes the
// frustum's side planes into dest, never more than capacity records. offsets[k] and
// counts[k] receive the first record and the number of records of model k. Returns the
// number of records written. With lightViewProj (an orthographic light's view x projection)
// an instance must also reach into the light's box, sideways and not beyond its far plane:
// the shadow pass draws only what can cast into its map.
UINT GatherVisibleInstances(const std::vector<InstanceRuns*>& models, const Frustum& frustum, float radius,
                            ModelInstance* dest, UINT capacity, UINT* offsets, UINT* counts,
                            const DirectX::XMMATRIX* lightViewProj = nullptr);
