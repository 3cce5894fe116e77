// Remembers the content of every region the hero has changed, so that a dropped region
// comes back as he left it. Regions are grouped into blocks of 16 × 16; blocks and grids
// are created on first use and kept until the store is destroyed. The store covers region
// addresses −1024 … 1023 on each axis; regions outside it are never saved.
#pragma once
#include "core/Const.h"
#include "world/ContentCell.h"

#include <vector>

// A region's content cells, indexed [i][j] with i along x and j along z.
typedef std::vector<std::vector<ContentCell>> ContentGrid;

struct ContentBlock {
    ContentBlock();
    ~ContentBlock();
    ContentBlock(const ContentBlock&) = delete;
    ContentBlock& operator=(const ContentBlock&) = delete;

    ContentGrid* grids[Const::locationCellSize][Const::locationCellSize];
};

class ContentStore {
public:
    ContentStore();
    ~ContentStore();
    ContentStore(const ContentStore&) = delete;
    ContentStore& operator=(const ContentStore&) = delete;

    // The saved content of a region, or null when none was saved.
    const ContentGrid* Find(NumXY<int> regionAdress) const;
    // Copies a region's content into the store. False, and nothing saved, for a region
    // outside the store.
    bool Save(NumXY<int> regionAdress, const ContentGrid& content);

private:
    ContentBlock* blocks[Const::locationSize][Const::locationSize];
};
