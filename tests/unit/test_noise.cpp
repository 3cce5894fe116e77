/*
 * Checks the SuperFunct terrain functions and the GradientNoise basis: construction reports
 * success through a flag and registers the instance with Mediator, values stay in range, two
 * instances with the same settings agree exactly, height is tied to the tree function,
 * interpolation leaves no steps, and the five random functions spread widely and do not track each
 * other. A NoiseTest fixture builds a fresh SuperFunct for each test, while the GradientNoise
 * checks build their own bases.
 */
#include "core/Mediator.h"
#include "world/GradientNoise.h"
#include "world/SuperFunct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Pointer to a const member taking x and z, so the tests can loop over several SuperFunct
// functions by name.
typedef float (SuperFunct::*Accessor)(float, float) const;

struct NamedAccessor {
    const char* name;
    Accessor get;
};

const NamedAccessor kRandoms[] = {
    {"GetRandom0", &SuperFunct::GetRandom0}, {"GetRandom1", &SuperFunct::GetRandom1},
    {"GetRandom2", &SuperFunct::GetRandom2}, {"GetRandom3", &SuperFunct::GetRandom3},
    {"GetRandom4", &SuperFunct::GetRandom4},
};

// Points over a wide area, both signs, integer cell indices and cell centres.
std::vector<std::pair<float, float>> SamplePoints() {
    // 120 by 120 steps with two points each give 28800 points, plus three extras: the origin, tiny
    // values on either side of zero and a far point at 1e5.
    std::vector<std::pair<float, float>> points;
    for (int i = -60; i < 60; ++i)
        for (int j = -60; j < 60; ++j) {
            // Integer multiples land on lattice lines.
            points.emplace_back(float(i * 7), float(j * 5));
            // Non-integer steps and offsets land between lattice lines.
            points.emplace_back(float(i) * 13.37f + 0.5f, float(j) * 9.1f - 0.25f);
        }
    points.emplace_back(0.0f, 0.0f);
    points.emplace_back(-0.0000001f, 0.0000001f);
    points.emplace_back(1.0e5f, -1.0e5f);
    return points;
}

class NoiseTest : public ::testing::Test {
protected:
    // built is declared before noise, so its default false is set first and the constructor's
    // write to it is not overwritten afterwards.
    NoiseTest() : noise(&built) {}
    bool built = false;
    SuperFunct noise;
};

TEST_F(NoiseTest, ConstructionSucceedsAndPublishesItself) {
    EXPECT_TRUE(built);
    // The fixture's instance is the one Mediator now points at.
    EXPECT_EQ(Mediator::superFunct, &noise);
}

TEST_F(NoiseTest, ValuesStayStrictlyInsideTheirRange) {
    std::vector<NamedAccessor> unit(std::begin(kRandoms), std::end(kRandoms));
    unit.push_back({"GetTreeFunction", &SuperFunct::GetTreeFunction});
    for (const auto& p : SamplePoints()) {
        const float h = noise.GetHeight(p.first, p.second);
        // Five times a tree value in (-1, 1) keeps the height in (-5, 5).
        ASSERT_TRUE(h > -5.0f && h < 5.0f) << h << " at " << p.first << ", " << p.second;
        for (const NamedAccessor& a : unit) {
            const float v = (noise.*a.get)(p.first, p.second);
            ASSERT_TRUE(v > -1.0f && v < 1.0f) << a.name << " " << v << " at " << p.first << ", " << p.second;
        }
    }
}

TEST_F(NoiseTest, SameSettingsGiveTheSameWorld) {
    bool otherBuilt = false;
    // A second instance with the same settings must reproduce the fixture's values.
    SuperFunct other(&otherBuilt);
    std::vector<NamedAccessor> all(std::begin(kRandoms), std::end(kRandoms));
    all.push_back({"GetTreeFunction", &SuperFunct::GetTreeFunction});
    all.push_back({"GetHeight", &SuperFunct::GetHeight});
    for (const auto& p : SamplePoints())
        for (const NamedAccessor& a : all)
            ASSERT_EQ((noise.*a.get)(p.first, p.second), (other.*a.get)(p.first, p.second)) << a.name;
}

TEST_F(NoiseTest, HeightIsFiveTimesTheTreeFunctionAtHalfTheCoordinates) {
    const std::pair<float, float> points[] = {{0.0f, 0.0f},   {5.0f, 20.0f},      {-3.5f, 17.25f},
                                              {123.0f, -9.0f}, {-400.5f, -77.75f}, {1021.0f, 3.0f}};
    for (const auto& p : points) {
        const float height = noise.GetHeight(p.first, p.second);
        // Halving the coordinates stretches the tree function twice as wide before scaling it by
        // five.
        const float tree = noise.GetTreeFunction(p.first / 2.0f, p.second / 2.0f);
        EXPECT_NEAR(height, 5.0f * tree, 1e-6f) << p.first << ", " << p.second;
    }
}

TEST_F(NoiseTest, InterpolatedNoiseIsContinuousAcrossLatticeLines) {
    // Small steps along a long line cross many lattice lines of the tree function.
    float previous = noise.GetTreeFunction(-50.0f, 3.0f);
    float largestJump = 0.0f;
    // 100000 steps of 0.001 in x and 0.0007 in z go from (-50, 3) to (50, 73); a step in value
    // above 0.005 would show a seam at a lattice line.
    for (int k = 1; k <= 100000; ++k) {
        const float v = noise.GetTreeFunction(-50.0f + float(k) * 0.001f, 3.0f + float(k) * 0.0007f);
        largestJump = std::max(largestJump, std::fabs(v - previous));
        previous = v;
    }
    EXPECT_LT(largestJump, 0.005f);
}

TEST_F(NoiseTest, RandomValuesAtCellIndicesAndCentresSpreadOverTheRange) {
    // The content rules read the random value at integer cell indices and the instances
    // at cell centres; both must reach the rare thresholds of the rules.
    for (const NamedAccessor& a : kRandoms) {
        for (float offset : {0.0f, 0.5f}) {
            int above95 = 0, below95 = 0, positive = 0;
            // With 40000 samples, values beyond 0.95 must number more than 400 (1%) and fewer than
            // 2000 (5%), values below -0.95 more than 400, and the positive share must lie between
            // 0.45 and 0.55.
            const int n = 200 * 200;
            for (int i = 0; i < 200; ++i)
                for (int j = 0; j < 200; ++j) {
                    const float v = (noise.*a.get)(float(i - 100) + offset, float(j - 100) + offset);
                    above95 += v > 0.95f;
                    below95 += v < -0.95f;
                    positive += v > 0.0f;
                }
            EXPECT_GT(above95, n / 100) << a.name << " offset " << offset;
            EXPECT_LT(above95, n / 20) << a.name << " offset " << offset;
            EXPECT_GT(below95, n / 100) << a.name << " offset " << offset;
            EXPECT_NEAR(double(positive) / n, 0.5, 0.05) << a.name << " offset " << offset;
        }
    }
}

TEST_F(NoiseTest, TheFiveRandomBasesAreIndependent) {
    // 22500 cell centres per function, sampled at the same points for all five.
    const int n = 150;
    std::vector<std::vector<double>> values(5);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < 5; ++k)
                values[k].push_back((noise.*kRandoms[k].get)(float(i) + 0.5f, float(j) + 0.5f));
    for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
            double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0;
            int equal = 0;
            for (size_t s = 0; s < values[a].size(); ++s) {
                const double x = values[a][s], y = values[b][s];
                sa += x, sb += y, sab += x * y, saa += x * x, sbb += y * y;
                equal += x == y;
            }
            const double m = double(values[a].size());
            // Pearson correlation from running sums; a magnitude under 0.05 and fewer than 10
            // exactly equal values show that no two functions share a basis.
            const double corr = (sab - sa * sb / m) / std::sqrt((saa - sa * sa / m) * (sbb - sb * sb / m));
            EXPECT_LT(std::fabs(corr), 0.05) << kRandoms[a].name << " vs " << kRandoms[b].name;
            EXPECT_LT(equal, 10) << kRandoms[a].name << " vs " << kRandoms[b].name;
        }
    }
}

TEST(GradientNoise, UninterpolatedValueJumpsOnlyAtLatticeLines) {
    // Without interpolation the value is linear inside a lattice cell: along a short
    // segment it changes smoothly except where it crosses into another cell.
    const GradientNoise basis(7, NI_NONE);
    int jumps = 0;
    double previous = basis.GetValue(0.0, 0.0);
    for (int k = 1; k <= 20000; ++k) {
        const double v = basis.GetValue(k * 0.001, 0.0);
        // A change above 0.01 over a 0.001 step counts as a jump.
        if (std::fabs(v - previous) > 0.01) ++jumps;
        previous = v;
    }
    // 20 units of travel cross about 20 to 40 lattice lines, not thousands of steps.
    EXPECT_GT(jumps, 3);
    EXPECT_LT(jumps, 60);
}

TEST(GradientNoise, SeedsChangeTheField) {
    const GradientNoise a(1000, NI_QUINTIC), b(1001, NI_QUINTIC);
    int differ = 0;
    // Neighbouring seeds 1000 and 1001 must give different values at more than 95 of 100 points.
    for (int k = 0; k < 100; ++k) differ += a.GetValue(k * 0.37, k * 0.11) != b.GetValue(k * 0.37, k * 0.11);
    EXPECT_GT(differ, 95);
}

} // namespace
