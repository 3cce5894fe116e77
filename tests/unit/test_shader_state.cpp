/*
 * Checks two render-state helpers without a device: AlphaBlendSwitch decides whether a blend
 * request has to reach the device, and ResetBufferMemory keeps the last matrix and screen data it
 * was given and writes both into a CbReset, transposing the matrix.
 */
#include "render/AlphaBlendSwitch.h"
#include "render/ResetBufferMemory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace DirectX;

namespace {

// Each row is a sequence of requests and whether each must reach the device.
struct BlendCase {
    // Each request in a case is paired by index with whether it must reach the device.
    const char* name;
    bool switchingAllowed;
    std::vector<bool> requests;
    std::vector<bool> applied;
};

// The first request applies whichever value it asks for, repeats of the current value do not, and
// with switching not allowed no request applies.
TEST(AlphaBlendSwitch, OnlyChangesReachTheDevice) {
    const BlendCase cases[] = {
        {"first call on applies", true, {true}, {true}},
        {"first call off applies", true, {false}, {true}},
        {"two calls on, one change", true, {true, true}, {true, false}},
        {"on, off, off, on", true, {true, false, false, true}, {true, true, false, true}},
        {"switching disabled: never", false, {true, false, true, true}, {false, false, false, false}},
    };
    for (const BlendCase& c : cases) {
        // A fresh switch for each case, so no case inherits the last state of another.
        AlphaBlendSwitch blending;
        for (size_t i = 0; i < c.requests.size(); ++i)
            EXPECT_EQ(blending.Request(c.requests[i], c.switchingAllowed), c.applied[i]) << c.name << ", call " << i;
    }
}

// Sixteen distinct entries make any transposition visible.
XMMATRIX Numbered() {
    return XMMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

TEST(ResetBufferMemory, DataBeforeAnyMatrixUploadsAZeroMatrix) {
    ResetBufferMemory memory;
    const XMFLOAT4 data(1024.0f, 768.0f, 600.0f, 460.0f);
    // A null matrix leaves the matrix part unset, so it is written as zeros.
    memory.Remember(nullptr, &data);
    CbReset out;
    memory.Write(&out);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(out.screenMatrix.m[r][c], 0.0f);
    EXPECT_EQ(out.screenData.x, 1024.0f);
    EXPECT_EQ(out.screenData.w, 460.0f);
}

TEST(ResetBufferMemory, NullKeepsTheOtherPartAndTheMatrixIsTransposed) {
    ResetBufferMemory memory;
    const XMFLOAT4 data(1200.0f, 900.0f, 860.0f, 600.0f);
    memory.Remember(nullptr, &data);
    const XMMATRIX matrix = Numbered();
    // A null data pointer keeps the data stored earlier.
    memory.Remember(&matrix, nullptr);
    CbReset out;
    memory.Write(&out);
    EXPECT_EQ(out.screenData.z, 860.0f);
    EXPECT_EQ(out.screenData.y, 900.0f);
    // Row 0 of the image is column 0 of the matrix.
    EXPECT_EQ(out.screenMatrix.m[0][1], 5.0f);
    EXPECT_EQ(out.screenMatrix.m[1][0], 2.0f);
    EXPECT_EQ(out.screenMatrix.m[3][0], 4.0f);

    // And a later matrix keeps the data again.
    const XMMATRIX identity = XMMatrixIdentity();
    memory.Remember(&identity, nullptr);
    memory.Write(&out);
    // The transposed identity has a zero there, which shows the new matrix replaced the numbered
    // one.
    EXPECT_EQ(out.screenMatrix.m[0][1], 0.0f);
    EXPECT_EQ(out.screenData.x, 1200.0f);
}

} // namespace
