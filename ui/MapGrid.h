// The map page's arithmetic: which vertex of which patch a terrain cell paints, in what
// colour, and where the patches go on the screen. One map pixel per terrain cell.
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <vector>

// The colour of a cell by the ground it grew on and what stands on it.
DirectX::XMFLOAT3 MapCellColor(int biome, int item);

// The place of a global cell coordinate inside its patch, 0 … patchCellSize − 1 also for
// negative coordinates.
int CellInPatch(int g);

// The first global cell of a patch of the field.
NumXY<int> PatchFirstCell(NumXY<int> patch);

// The patch lies in the field of patchFieldSize × patchFieldSize patches.
bool PatchInField(NumXY<int> patch);

// The shift that puts the map cell under a world point in the middle of the window, in
// whole pixels: screen x follows world x and screen y world z.
DirectX::XMFLOAT2 MapTranslation(NumXY<UINT> win, DirectX::XMFLOAT3 centre);

// Two triangles per cell of a patch over its vertex grid, shared by every patch.
std::vector<UINT> PatchIndices();
