#include "ui/MapGrid.h"

#include "core/Const.h"
#include "world/ContentCell.h"

DirectX::XMFLOAT3 MapCellColor(int biome, int item) {
    switch (biome) {
    case BT_SWAMP: return DirectX::XMFLOAT3(0.18f, 0.23f, 0.1f);
    case BT_FOREST:
        if (item == CI_FIR || item == CI_BOLDFIR) return DirectX::XMFLOAT3(0.3f, 0.26f, 0.17f);
        return DirectX::XMFLOAT3(0.4f, 0.34f, 0.22f);
    case BT_MEADOW:
        if (item == CI_TREE) return DirectX::XMFLOAT3(0.35f, 0.5f, 0.17f);
        return DirectX::XMFLOAT3(0.45f, 0.63f, 0.25f);
    default: return DirectX::XMFLOAT3(1.0f, 1.0f, 1.0f);
    }
}

int CellInPatch(int g) {
    const int m = g % Const::patchCellSize;
    return m < 0 ? m + Const::patchCellSize : m;
}

NumXY<int> PatchFirstCell(NumXY<int> patch) {
    const int half = int(Const::halfPatchFieldSize);
    return NumXY<int>((patch.x - half) * Const::patchCellSize, (patch.y - half) * Const::patchCellSize);
}

bool PatchInField(NumXY<int> patch) {
    const int size = int(Const::patchFieldSize);
    return patch.x >= 0 && patch.y >= 0 && patch.x < size && patch.y < size;
}

DirectX::XMFLOAT2 MapTranslation(NumXY<UINT> win, DirectX::XMFLOAT3 centre) {
    return DirectX::XMFLOAT2(float(int(win.x / 2) - int(centre.x)), float(int(win.y / 2) - int(centre.z)));
}

std::vector<UINT> PatchIndices() {
    const UINT cells = UINT(Const::patchCellSize), side = UINT(patchVertsPerSide);
    std::vector<UINT> indices;
    indices.reserve(size_t(cells) * cells * 6);
    for (UINT i = 0; i < cells; ++i)
        for (UINT j = 0; j < cells; ++j) {
            const UINT a = i * side + j;
            // Vertex a + 1 lies one cell further in z, which is further down the screen, and
            // a + side one further in x: this order winds both triangles clockwise on the
            // screen, the front faces the rasteriser keeps.
            for (UINT index : {a, a + side, a + 1, a + 1, a + side, a + side + 1}) indices.push_back(index);
        }
    return indices;
}
