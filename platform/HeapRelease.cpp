/*
 * Gives the allocator's free pages back to the system above a threshold.
 */
#include "platform/HeapRelease.h"

#include <malloc.h>

namespace vellgl {

bool ReleaseFreedHeap(size_t threshold) {
    if (mallinfo2().fordblks <= threshold) return false;
    malloc_trim(0);
    return true;
}

} // namespace vellgl
