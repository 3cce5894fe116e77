// Untextured unit cubes at given places, for debugging: kept boxes and boxes shown in the
// next draw only.
#pragma once
#include "world/StaticModel.h"

#include <vector>

struct BoxInstance {
    DirectX::XMFLOAT3 position;
    DirectX::XMFLOAT3 scale;
    float rotation; // kept with the box, not applied
};

class SimpleVectorModel : public StaticModel {
public:
    explicit SimpleVectorModel(bool* result);

    void CreateInstance(DirectX::XMFLOAT3 position, DirectX::XMFLOAT3 scale, float rotation);
    void ShowFlyInstance(DirectX::XMFLOAT3 position, DirectX::XMFLOAT3 scale, float rotation);
    bool Draw();

    std::vector<BoxInstance> instances;
    std::vector<BoxInstance> flyInstances;
};
