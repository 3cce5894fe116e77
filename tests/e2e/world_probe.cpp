// Finds a place of location 0 for the scripted play-through, from the same noise and
// content rules the game uses: a plant (brush, fern or mushroom) to stand on, with a
// choppable tree straight ahead in the direction W first walks (the camera's starting
// yaw) and nothing solid in between. Holding W from the plant walks the hero into the
// tree; the tree stops him with its cell exactly 1.0 ahead of him as long as one frame's
// step stays under 1.0, because the walk line crosses the cell over more than 1.0.
// Run in a folder with resources/config. Prints "x z plant tree distance": the plant's
// placed position (the start position), the two items and the walk to the tree.
#include "core/Const.h"
#include "render/Camera.h"
#include "world/ContentCell.h"
#include "world/ContentRules.h"
#include "world/SuperFunct.h"

#include <cmath>
#include <cstdio>

namespace {

// The item the content rules of location 0 give the cell with global index (gx, gz).
int CellItem(const SuperFunct& noise, int gx, int gz) {
    const float x = float(gx), z = float(gz);
    const float random = noise.GetRandom0(x, z);
    const float treeFunction = noise.GetTreeFunction(x, z);
    switch (BiomeOf(noise.GetHeight(x, z))) {
    case BT_MEADOW: return MeadowItem(random, treeFunction);
    case BT_SWAMP: return SwampItem(random);
    default: return ForestItem(random, treeFunction);
    }
}

bool Pickable(int item) { return item >= CI_BRUSH && item <= CI_MUSHROOM; }
bool Choppable(int item) { return item >= CI_FIR && item <= CI_TREE; }

struct Walk {
    int tree;        // the first solid item on the way, CI_NONE when there is none
    float entry;     // distance walked when entering its cell
    float crossing;  // length of the walk line inside its cell
};

// Follows the line from (x, z) along (dx, dz) up to `reach` in small steps.
Walk WalkTowards(const SuperFunct& noise, float x, float z, float dx, float dz, float reach) {
    const float step = 0.005f;
    for (float t = 0.0f; t < reach; t += step) {
        const int gx = int(std::floor(x + dx * t)), gz = int(std::floor(z + dz * t));
        const int item = CellItem(noise, gx, gz);
        if (!SolidItem(item)) continue;
        float u = t;
        while (int(std::floor(x + dx * u)) == gx && int(std::floor(z + dz * u)) == gz) u += step;
        return Walk{item, t, u - t};
    }
    return Walk{CI_NONE, reach, 0.0f};
}

} // namespace

int main() {
    if (!Const::ReadConstFile()) return 1;
    bool result = false;
    const SuperFunct noise(&result);
    const float dx = -std::sin(Camera::startYaw), dz = -std::cos(Camera::startYaw);
    // Plants in rings of growing size around the built-in start position.
    const int startX = int(Const::startPosition.x), startZ = int(Const::startPosition.z);
    for (int ring = 0; ring < 60; ++ring) {
        for (int gx = startX - ring; gx <= startX + ring; ++gx) {
            for (int gz = startZ - ring; gz <= startZ + ring; ++gz) {
                if (std::abs(gx - startX) != ring && std::abs(gz - startZ) != ring) continue;
                const int plant = CellItem(noise, gx, gz);
                if (!Pickable(plant)) continue;
                // Where the plant's model stands after its noise-driven shift.
                const float cx = float(gx) + 0.5f, cz = float(gz) + 0.5f;
                const float x = cx + noise.GetRandom3(cx, cz) * Const::positionSpread;
                const float z = cz + noise.GetRandom4(cx, cz) * Const::positionSpread;
                const Walk walk = WalkTowards(noise, x, z, dx, dz, 4.0f);
                if (!Choppable(walk.tree) || walk.entry < 1.5f || walk.crossing < 1.03f) continue;
                std::printf("%.4f %.4f %d %d %.3f\n", x, z, plant, walk.tree, walk.entry);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "no plant with a tree ahead found\n");
    return 1;
}
