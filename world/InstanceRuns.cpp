/*
 * Keeps each content kind's instances in one vector split into runs that follow the order of the
 * descriptions, and copies the visible ones out for drawing. A region's instances are added by
 * calling Spawn for each, then AddDescription with their count, which closes the run at the end of
 * the vector. Removal and insertion find a run's start by summing the amounts of the descriptions
 * before it, so instances and descriptions must stay in step.
 */
#include "world/InstanceRuns.h"

#include "core/Const.h"
#include "core/Mediator.h"
#include "render/Frustum.h"
#include "render/LightBoxTest.h"
#include "world/SuperFunct.h"

bool InstanceRuns::Spawn(DirectX::XMFLOAT3* position) {
    const float x = position->x;
    const float z = position->z;
    const SuperFunct* noise = Mediator::superFunct;
    // The random values are read before the shift below, so they depend only on the position
    // passed in.
    const float r0 = noise->GetRandom0(x, z);
    const float r1 = noise->GetRandom1(x, z);
    const float r2 = noise->GetRandom2(x, z);
    const float r3 = noise->GetRandom3(x, z);
    const float r4 = noise->GetRandom4(x, z);

    ModelInstance instance;
    instance.scale = DirectX::XMFLOAT2(1.0f + r0 * Const::scaleSpread1, 1.0f + r1 * Const::scaleSpread2);
    position->x += r3 * Const::positionSpread;
    position->z += r4 * Const::positionSpread;
    instance.rotation = r2 * 3.1415927f;
    instance.position = *position;
    instances.push_back(instance);
    return true;
}

bool InstanceRuns::AddDescription(NumXY<int> regionAdress, UINT amount) {
    descriptions.push_back(InstanceDescription{regionAdress, amount});
    return true;
}

bool InstanceRuns::RemoveRegion(NumXY<int> regionAdress) {
    // start sums the amounts of the earlier runs: with runs of 5 and 3, the second region's run is
    // instances 5 to 7. An absent region changes nothing and still returns true.
    size_t start = 0;
    for (size_t k = 0; k < descriptions.size(); ++k) {
        if (descriptions[k].regionAdress == regionAdress) {
            const size_t amount = descriptions[k].amount;
            descriptions.erase(descriptions.begin() + k);
            instances.erase(instances.begin() + start, instances.begin() + start + amount);
            return true;
        }
        start += descriptions[k].amount;
    }
    return true;
}

bool InstanceRuns::RemoveInstance(NumXY<int> regionAdress, NumXY<int> cell, ModelInstance* out) {
    size_t start = 0;
    for (size_t k = 0; k < descriptions.size(); ++k) {
        InstanceDescription& description = descriptions[k];
        if (description.regionAdress != regionAdress) {
            start += description.amount;
            continue;
        }
        // Only the region's first run is searched, and the first instance whose position falls in
        // the cell is taken; a description is erased with its last instance.
        for (size_t n = start; n < start + description.amount; ++n) {
            const DirectX::XMFLOAT3& p = instances[n].position;
            if (Mediator::CellInRegion(p.x, p.z) != cell) continue;
            if (out) *out = instances[n];
            instances.erase(instances.begin() + n);
            if (--description.amount == 0) descriptions.erase(descriptions.begin() + k);
            return true;
        }
        return false;
    }
    return false;
}

bool InstanceRuns::InsertInstance(NumXY<int> regionAdress, const ModelInstance& instance) {
    // end includes the matching run's amount, so the instance lands right after that run: with
    // runs of 4 and 2, inserting into the first run puts it at index 4.
    size_t end = 0;
    for (InstanceDescription& description : descriptions) {
        end += description.amount;
        if (description.regionAdress == regionAdress) {
            description.amount += 1;
            instances.insert(instances.begin() + end, instance);
            return true;
        }
    }
    descriptions.push_back(InstanceDescription{regionAdress, 1});
    instances.push_back(instance);
    return true;
}

UINT GatherVisibleInstances(const std::vector<InstanceRuns*>& models, const Frustum& frustum, float radius,
                            ModelInstance* dest, UINT capacity, UINT* offsets, UINT* counts,
                            const DirectX::XMMATRIX* lightViewProj) {
    // Without a light the box is built from the identity but is never consulted.
    const LightBoxTest box(lightViewProj ? *lightViewProj : DirectX::XMMatrixIdentity(), radius);
    UINT total = 0;
    for (size_t k = 0; k < models.size(); ++k) {
        offsets[k] = total;
        for (const ModelInstance& instance : models[k]->instances) {
            // Once capacity is reached nothing more is copied, yet every later model still gets
            // offsets[k] = total and counts[k] = 0.
            if (total == capacity) break;
            const DirectX::XMFLOAT3& p = instance.position;
            if (!frustum.CheckSphere(p.x, p.y, p.z, radius)) continue;
            if (lightViewProj && !box.Meets(p)) continue;
            dest[total++] = instance;
        }
        counts[k] = total - offsets[k];
    }
    return total;
}
