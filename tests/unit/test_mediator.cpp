/*
 * Checks Mediator's static helpers: the fixed random sequence, mapping world x and z to regions
 * and cells, shown-region coordinates inside a window set through the static regionsOrigin pointer
 * and Const::showRegionsAmount, floored patch and location-cell indices, and the small numeric
 * helpers. The shown-region test changes shared globals and puts them back before it returns.
 */
#include "core/Const.h"
#include "core/Mediator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Mediator, RandFloatFollowsTheFixedGeneratorFromStateOne) {
    // Each test runs in its own process under CTest, so this sees the generator's first
    // draws. With range 0 to 32767 the result is the raw draw.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    // Rounding rather than truncating keeps float error in the scaling from turning a draw such as
    // 18467 into 18466.
    for (int draw : expected) EXPECT_EQ(int(std::lround(Mediator::RandFloat(0.0f, 32767.0f))), draw);
    // A symmetric range around zero must keep every draw inside its bounds, ends included.
    for (int i = 0; i < 1000; ++i) {
        float v = Mediator::RandFloat(-3.14159265f, 3.14159265f);
        EXPECT_GE(v, -3.14159265f);
        EXPECT_LE(v, 3.14159265f);
    }
}

// The table expects four cells per region with flooring: -4.01 floors to cell -5, so region -2 and
// cell -5 - (-8) = 3, while -4.0 is exactly the first cell of region -1.
TEST(Mediator, PointsLieInExactlyOneRegionAndCell) {
    const struct {
        float x;
        NumXY<int> region, cell;
    } cases[] = {
        {-0.5f, {-1, -1}, {3, 3}}, {-4.0f, {-1, -1}, {0, 0}}, {-4.01f, {-2, -2}, {3, 3}},
        {0.0f, {0, 0}, {0, 0}},    {3.99f, {0, 0}, {3, 3}},   {4.0f, {1, 1}, {0, 0}},
        {9.5f, {2, 2}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // A height of 100 shows that only x and z choose the region and cell.
        const DirectX::XMFLOAT3 p(c.x, 100.0f, c.x);
        EXPECT_EQ(Mediator::RegionOf(p), c.region);
        EXPECT_EQ(Mediator::CellInRegion(p), c.cell);
        // The two-float overload must agree with the position overload.
        EXPECT_EQ(Mediator::CellInRegion(c.x, c.x), c.cell);
    }
}

// Origin (-3, 2) at four units per region puts the window's corner at world (-12, 8); 14 regions
// span x in [-12, 44) and z in [8, 64), and anything outside gives (-1, -1) in both parts.
TEST(Mediator, ShownRegionIsRelativeToTheWindowOrigin) {
    NumXY<int> origin(-3, 2);
    Mediator::regionsOrigin = &origin;
    Const::showRegionsAmount = 14;
    EXPECT_EQ(Mediator::ShownRegion(-12.0f, 8.0f), NumXY<int>(0, 0));
    // Only x leaves the window here, yet both parts come back as -1.
    EXPECT_EQ(Mediator::ShownRegion(-12.1f, 8.0f), NumXY<int>(-1, -1));
    EXPECT_EQ(Mediator::ShownRegion(43.9f, 63.9f), NumXY<int>(13, 13));
    EXPECT_EQ(Mediator::ShownRegion(44.0f, 20.0f), NumXY<int>(-1, -1));
    // x = 0 lies inside but z = 64 is the first value past the window.
    EXPECT_EQ(Mediator::ShownRegion(DirectX::XMFLOAT3(0.0f, 0.0f, 64.0f)), NumXY<int>(-1, -1));
    // regionsOrigin points at a local, so it is cleared before the local goes out of scope.
    Mediator::regionsOrigin = nullptr;
    Const::showRegionsAmount = 0;
}

TEST(Mediator, PatchesAndLocationCellsFloorNegativeCoordinates) {
    // k = 256 / 4 = 64 regions per patch; the field is centred on 64.
    EXPECT_EQ(Mediator::PatchOfRegion(NumXY<int>(0, 63)), NumXY<int>(64, 64));
    // Region x -1 floors to patch -1, shown as 64 - 1 = 63; region z 64 is 64 / 64 = 1, shown as
    // 65.
    EXPECT_EQ(Mediator::PatchOfRegion(NumXY<int>(-1, 64)), NumXY<int>(63, 65));
    // x = -0.5 lies in region -1 and z = 256 in region 64, so the patch matches the region case
    // above.
    EXPECT_EQ(Mediator::PatchOfPosition(DirectX::XMFLOAT3(-0.5f, 0.0f, 256.0f)), NumXY<int>(63, 65));

    NumXY<int> cell;
    NumXY<UINT> offset;
    // The cases imply 16 units per location cell: -1 floors to cell -1 (63) with offset -1 - (-16)
    // = 15, and 16 is cell 1 (65) with offset 0.
    Mediator::LocationCell(-1, 16, &cell, &offset);
    EXPECT_EQ(cell, NumXY<int>(63, 65));
    EXPECT_EQ(offset, NumXY<UINT>(15, 0));
    // -16 is the first unit of cell -1, offset 0; 31 is the last unit of cell 1, offset 15.
    Mediator::LocationCell(-16, 31, &cell, &offset);
    EXPECT_EQ(cell, NumXY<int>(63, 65));
    EXPECT_EQ(offset, NumXY<UINT>(0, 15));
}

TEST(Mediator, NumericHelpers) {
    // The fifth decimal is dropped rather than rounded, which would give 1.2346.
    EXPECT_FLOAT_EQ(Mediator::TruncateTo4(1.23456f), 1.2345f);
    EXPECT_FLOAT_EQ(Mediator::TruncateTo4(-1.23456f), -1.2345f);
    // A 3-4-5 triangle gives an exact distance.
    EXPECT_FLOAT_EQ(Mediator::Distance(1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
    // The y values differ widely but must not affect the horizontal distance.
    EXPECT_FLOAT_EQ(Mediator::DistanceXZ(DirectX::XMFLOAT3(1, 50, 1), DirectX::XMFLOAT3(4, -7, 5)), 5.0f);

    // Yaw 0 faces -z; yaw pi/2 faces -x; the height is kept.
    DirectX::XMFLOAT3 ahead = Mediator::PointAhead(0.0f, DirectX::XMFLOAT3(2, 3, 4), 1.0f);
    EXPECT_FLOAT_EQ(ahead.x, 2.0f);
    EXPECT_FLOAT_EQ(ahead.y, 3.0f);
    EXPECT_FLOAT_EQ(ahead.z, 3.0f);
    // At yaw pi/2 a step of 2 moves x from 2 to 0 and leaves z at 4.
    ahead = Mediator::PointAhead(1.5707964f, DirectX::XMFLOAT3(2, 3, 4), 2.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6);
    EXPECT_NEAR(ahead.z, 4.0f, 1e-6);

    // Angle pi with length 2 points along -x.
    DirectX::XMFLOAT2 v = Mediator::AngleToVector(3.14159265f, 2.0f);
    EXPECT_NEAR(v.x, -2.0f, 1e-6);
    EXPECT_NEAR(v.y, 0.0f, 1e-6);
}

} // namespace
