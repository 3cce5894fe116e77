// The in-game menu's icon atlases: an 8 × 8 grid of cells of the layout's icon size, so
// that an icon quad covering an eighth of the atlas shows one cell texel for pixel. Each
// item's picture sits in the cell the inventory names for it; every other cell is clear.
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"
#include "tools/bake/IconArt.h"
#include "ui/Inventory.h"
#include "ui/MenuLayout.h"

namespace {

using namespace uibake;

const int atlasCells = 8;
// An id that no item uses: it shows the unknown-item cell.
const int unknownItem = 2;

bool BakeAtlas(const std::string& path, MENU_SIZE size) {
    const int cell = int(menuLayoutTable[size].iconSize);
    RgbaImage atlas(atlasCells * cell, atlasCells * cell);
    for (int item = IT_NONE + 1; item < 256; ++item) {
        // A one-pixel clear border keeps filtering from mixing neighbouring icons.
        const NumXY<int> at = ItemAtlasCell(item);
        IconCanvas canvas(&atlas, Point{float(at.x * cell) + 1.0f, float(at.y * cell) + 1.0f}, float(cell - 2));
        PaintItemIcon(&canvas, item);
    }
    const NumXY<int> unknown = ItemAtlasCell(unknownItem);
    IconCanvas question(&atlas, Point{float(unknown.x * cell) + 1.0f, float(unknown.y * cell) + 1.0f}, float(cell - 2));
    if (!PaintUnknownIcon(&question)) return false;
    return WriteFileIfChanged(path, EncodeDds32(atlas));
}

bool BakeIcons(const std::string& root) {
    return BakeAtlas(root + "/menu/pics_medium.dds", MS_MEDIUM) && BakeAtlas(root + "/menu/pics_small.dds", MS_SMALL);
}

} // namespace

VELL_BAKE_STEP("icons", BakeIcons);
