/*
 * A two-level table of heap-allocated grids. Find and Save split a region address into a block and
 * an entry with Mediator::LocationCell, then index the block array and that block's grid array.
 * Both levels are created only by Save and freed only by the destructors.
 */
#include "world/ContentStore.h"

#include "core/Mediator.h"

ContentBlock::ContentBlock() {
    for (auto& row : grids)
        for (ContentGrid*& grid : row) grid = nullptr;
}

ContentBlock::~ContentBlock() {
    for (auto& row : grids)
        for (ContentGrid*& grid : row) delete grid;
}

ContentStore::ContentStore() {
    for (auto& row : blocks)
        for (ContentBlock*& block : row) block = nullptr;
}

ContentStore::~ContentStore() {
    for (auto& row : blocks)
        for (ContentBlock*& block : row) delete block;
}

namespace {
bool InStore(const NumXY<int>& block) {
    return block.x >= 0 && block.y >= 0 && block.x < Const::locationSize && block.y < Const::locationSize;
}
} // namespace

const ContentGrid* ContentStore::Find(NumXY<int> regionAdress) const {
    NumXY<int> block;
    NumXY<UINT> entry;
    Mediator::LocationCell(regionAdress.x, regionAdress.y, &block, &entry);
    // A block that was never saved is null, so an unsaved region returns here without touching any
    // grids.
    if (!InStore(block) || !blocks[block.x][block.y]) return nullptr;
    return blocks[block.x][block.y]->grids[entry.x][entry.y];
}

bool ContentStore::Save(NumXY<int> regionAdress, const ContentGrid& content) {
    NumXY<int> block;
    NumXY<UINT> entry;
    Mediator::LocationCell(regionAdress.x, regionAdress.y, &block, &entry);
    if (!InStore(block)) return false;
    ContentBlock*& saved = blocks[block.x][block.y];
    if (!saved) saved = new ContentBlock();
    ContentGrid*& grid = saved->grids[entry.x][entry.y];
    if (!grid) grid = new ContentGrid();
    *grid = content;
    return true;
}
