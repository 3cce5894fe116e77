// Freed memory that the allocator keeps resident goes back to the system once there is
// more of it than the threshold, and stays while there is less.
#include "platform/HeapRelease.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

size_t ResidentBytes() {
    size_t pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

constexpr size_t kMB = size_t(1) << 20;

TEST(HeapRelease, FreedBlocksGoBackOnlyOverTheThreshold) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap here";
#endif
    // 64 MB in blocks of 64 KB, as the rasteriser allocates them (below the size that the
    // allocator maps on its own), written, then freed but for every 16th: those keep the
    // freed runs between them inside the heap, which the allocator does not give back by
    // itself (only the top of its heap).
    std::vector<void*> blocks;
    for (int k = 0; k < 1024; ++k) {
        blocks.push_back(std::malloc(64 * 1024));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 1, 64 * 1024);
    }
    for (size_t k = 0; k < blocks.size(); ++k)
        if (k % 16 != 15) std::free(blocks[k]);
    const size_t held = ResidentBytes();

    EXPECT_FALSE(vellgl::ReleaseFreedHeap(256 * kMB));
    EXPECT_GT(ResidentBytes() + 8 * kMB, held) << "memory went back below the threshold";

    EXPECT_TRUE(vellgl::ReleaseFreedHeap(32 * kMB));
    EXPECT_LT(ResidentBytes() + 40 * kMB, held) << "the freed blocks stayed resident";
    for (size_t k = 15; k < blocks.size(); k += 16) std::free(blocks[k]);
}

} // namespace
