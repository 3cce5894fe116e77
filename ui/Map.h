// The map page's picture: the explored ground, one pixel per terrain cell, in the colours
// of the cells' biomes and content, centred on the hero. Regions are painted every frame
// of play into system memory; the patches' vertex buffers follow only when the page opens.
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "ui/MapField.h"

class DynamicRegion;

class Map {
public:
    // Registers itself as Mediator::map.
    explicit Map(bool* result);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // A region the terrain has just filled; it must stay as it is until the next paint.
    bool AddRegion(DynamicRegion* region);
    bool PaintRegions();
    // Uploads the patches painted since the last upload.
    bool UpdatePatches();
    // The hero's patch and its eight neighbours around the hero.
    bool Draw();
    // The same around any world point.
    bool DrawAround(DirectX::XMFLOAT3 centre);

    const MapField& GetField() const { return field; }

private:
    ID3D11Buffer* pIndexBuffer; // shared by all patches
    MapField field;
};
