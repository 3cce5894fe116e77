// Memory the process has freed but the C library's allocator still keeps resident. The
// software rasteriser runs inside the process: a frame of very many triangles (a patch of
// the map page's picture) bins them into some ten megabytes of small blocks, which it frees
// after the frame; the allocator keeps those pages, so the game's resident memory would
// stay at the highest such frame. Handing them back after such frames keeps it at what the
// game uses.
#pragma once
#include <cstddef>

namespace vellgl {

// Returns the allocator's free pages to the system when it holds more than `threshold`
// bytes free; true when it did.
bool ReleaseFreedHeap(size_t threshold);

} // namespace vellgl
