#include "core/Const.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Restores the built-in values after every test, whatever it read.
class ConstFile : public ::testing::Test {
protected:
    void SetUp() override { builtIn = Const::WriteToBytes(false, L""); }
    void TearDown() override {
        ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
        Const::ReleaseConstants();
    }

    template <typename T> static void Patch(std::vector<uint8_t>* bytes, size_t offset, T value) {
        std::memcpy(bytes->data() + offset, &value, sizeof(T));
    }

    std::vector<uint8_t> builtIn;
};

TEST_F(ConstFile, BuiltInFileHasTheDocumentedSizeAndDerivedValues) {
    ASSERT_EQ(builtIn.size(), 206u);
    ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
    EXPECT_EQ(Const::regionVertsAmount, 64);
    EXPECT_EQ(Const::regionIndicesAmount, 96);
    EXPECT_FLOAT_EQ(Const::halfRegionCellSize, 2.0f);
    EXPECT_EQ(Const::halfPatchFieldSize, 64u);
    EXPECT_FLOAT_EQ(Const::shadowBox.x, -5.0f);
    EXPECT_FLOAT_EQ(Const::shadowBox.y, 5.0f);
    EXPECT_FLOAT_EQ(Const::shadowBox.z, 5.0f);
    EXPECT_FLOAT_EQ(Const::shadowBox.w, -5.0f);
    EXPECT_FLOAT_EQ(Const::camMinDistance, 4.0f);
    EXPECT_FLOAT_EQ(Const::camMaxDistance, 11.0f);
    EXPECT_FLOAT_EQ(Const::zoomSpeed, 0.0006f);
    EXPECT_FLOAT_EQ(Const::camElevationRange.x, -1.0f);
    EXPECT_FLOAT_EQ(Const::camElevationRange.y, 1.0f);
    EXPECT_EQ(Const::shadowMapSize, NumXY<UINT>(1800, 1600));
    EXPECT_EQ(Const::testFileName, nullptr);
}

// Each row puts one value at the byte offset the file layout gives it (for an empty test
// name) and checks where it lands, derived values included.
struct FieldCase {
    const char* name;
    std::function<void(std::vector<uint8_t>*)> patch;
    std::function<void()> check;
};

template <typename T> std::function<void(std::vector<uint8_t>*)> At(size_t offset, T value) {
    return [=](std::vector<uint8_t>* bytes) { std::memcpy(bytes->data() + offset, &value, sizeof(T)); };
}

TEST_F(ConstFile, EveryFieldIsReadFromItsOffset) {
    const FieldCase cases[] = {
        {"alphaBlending", At<uint8_t>(0, 0), [] { EXPECT_FALSE(Const::alphaBlending); }},
        {"wireframe", At<uint8_t>(2, 7), [] { EXPECT_TRUE(Const::wireframe); }},
        {"vSync", At<UINT>(4, 1), [] { EXPECT_EQ(Const::vSync, 1u); }},
        {"maximizeWindow", At<uint8_t>(11, 0), [] { EXPECT_FALSE(Const::maximizeWindow); }},
        {"animationFPS", At<UINT>(12, 30), [] { EXPECT_EQ(Const::animationFPS, 30u); }},
        {"consoleToFile", At<uint8_t>(16, 1), [] { EXPECT_TRUE(Const::consoleToFile); }},
        {"frameSleep", At<UINT>(18, 5), [] { EXPECT_EQ(Const::frameSleep, 5u); }},
        {"clipBlendSpeed", At<float>(23, 2.5f), [] { EXPECT_FLOAT_EQ(Const::clipBlendSpeed, 2.5f); }},
        {"regionCellSize and its derived values", At<int>(27, 8),
         [] {
             EXPECT_EQ(Const::regionCellSize, 8);
             EXPECT_EQ(Const::regionVertsAmount, 256);
             EXPECT_EQ(Const::regionIndicesAmount, 384);
             EXPECT_FLOAT_EQ(Const::halfRegionCellSize, 4.0f);
         }},
        {"tileRepeatBelowZero", At<UINT>(43, 3), [] { EXPECT_EQ(Const::tileRepeatBelowZero, 3u); }},
        {"positionSpread", At<float>(55, 0.5f), [] { EXPECT_FLOAT_EQ(Const::positionSpread, 0.5f); }},
        {"simpleTiles", At<uint8_t>(59, 1), [] { EXPECT_TRUE(Const::simpleTiles); }},
        {"location", At<UINT>(67, 1), [] { EXPECT_EQ(Const::location, 1u); }},
        {"patchFieldSize", At<UINT>(71, 33), [] { EXPECT_EQ(Const::halfPatchFieldSize, 16u); }},
        {"shadows", At<uint8_t>(79, 0), [] { EXPECT_FALSE(Const::shadows); }},
        {"shadowMapSize.y", At<UINT>(84, 1024), [] { EXPECT_EQ(Const::shadowMapSize.y, 1024u); }},
        {"lightOffset.z", At<float>(96, 9.0f), [] { EXPECT_FLOAT_EQ(Const::lightOffset.z, 9.0f); }},
        {"shadow box size", At<float>(100, -7.0f),
         [] {
             EXPECT_FLOAT_EQ(Const::shadowBox.x, -7.0f);
             EXPECT_FLOAT_EQ(Const::shadowBox.y, 7.0f);
             EXPECT_FLOAT_EQ(Const::shadowBox.z, 7.0f);
             EXPECT_FLOAT_EQ(Const::shadowBox.w, -7.0f);
         }},
        {"shadowDepthRange.y", At<float>(108, 30.0f), [] { EXPECT_FLOAT_EQ(Const::shadowDepthRange.y, 30.0f); }},
        {"zoom rate is stored times 1000", At<float>(113, 0.6f), [] { EXPECT_FLOAT_EQ(Const::zoomSpeed, 0.0006f); }},
        {"showRadius", At<float>(117, 30.0f), [] { EXPECT_FLOAT_EQ(Const::showRadius, 30.0f); }},
        {"game-camera far limit is superseded", At<float>(121, 50.0f),
         [] { EXPECT_FLOAT_EQ(Const::camMaxDistance, 11.0f); }},
        {"game-camera near limit", At<float>(125, 3.0f), [] { EXPECT_FLOAT_EQ(Const::camMinDistance, 3.0f); }},
        {"elevation high", At<float>(137, 0.8f), [] { EXPECT_FLOAT_EQ(Const::camElevationRange.y, 0.8f); }},
        {"elevation low", At<float>(141, -0.2f), [] { EXPECT_FLOAT_EQ(Const::camElevationRange.x, -0.2f); }},
        {"start position", At<float>(149, 7.0f),
         [] {
             EXPECT_FLOAT_EQ(Const::startPosition.z, 7.0f);
             EXPECT_FLOAT_EQ(Const::startPosition.y, 0.0f);
         }},
        {"pickDistance", At<float>(158, 0.9f), [] { EXPECT_FLOAT_EQ(Const::pickDistance, 0.9f); }},
        {"consoleDepth", At<float>(194, 5.0f),
         [] {
             EXPECT_FLOAT_EQ(Const::consoleDepth, 5.0f);
             // The console keeps its per-module copy of the built-in depth.
             EXPECT_FLOAT_EQ(consolePosition.z, 0.2f);
         }},
        {"mapDepth, the last field", At<float>(202, 4.0f), [] { EXPECT_FLOAT_EQ(Const::mapDepth, 4.0f); }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = builtIn;
        c.patch(&bytes);
        ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
        c.check();
        ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
    }
}

TEST_F(ConstFile, FreeCameraTakesItsOwnLimits) {
    std::vector<uint8_t> bytes = builtIn;
    Patch<uint8_t>(&bytes, 112, 0);
    Patch<float>(&bytes, 129, 7.0f); // free-camera far limit: superseded too
    Patch<float>(&bytes, 133, 0.5f);
    ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
    EXPECT_FALSE(Const::gameCamera);
    EXPECT_FLOAT_EQ(Const::camMinDistance, 0.5f);
    EXPECT_FLOAT_EQ(Const::camMaxDistance, 100.0f);
}

TEST_F(ConstFile, TestNameIsKeptOrSkipped) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "skipped");
        const UINT savedLocation = Const::location;
        Const::location = 1;
        std::vector<uint8_t> bytes = Const::WriteToBytes(keep, L"fir_gray");
        Const::location = savedLocation;
        ASSERT_EQ(bytes.size(), 206u + 2 * 8);
        ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
        if (keep) {
            ASSERT_NE(Const::testFileName, nullptr);
            EXPECT_EQ(std::wstring(Const::testFileName), L"fir_gray");
        } else {
            EXPECT_EQ(Const::testFileName, nullptr);
        }
        // The next field starts right after the stored name and its terminator.
        EXPECT_EQ(Const::location, 1u);
        EXPECT_FLOAT_EQ(Const::mapDepth, 9.0f);
        Const::ReleaseConstants();
    }
}

TEST_F(ConstFile, NonBasicLettersInTheNameSurviveUtf16) {
    std::vector<uint8_t> bytes = Const::WriteToBytes(true, L"ёлка\U0001F332");
    ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
    ASSERT_NE(Const::testFileName, nullptr);
    EXPECT_EQ(std::wstring(Const::testFileName), L"ёлка\U0001F332");
}

TEST_F(ConstFile, DamagedFilesAreRejectedAndChangeNothing) {
    std::vector<uint8_t> bigName = builtIn;
    Patch<UINT>(&bigName, 61, 1000000u);
    std::vector<uint8_t> hugeName = builtIn;
    Patch<UINT>(&hugeName, 61, 0xFFFFFFFFu);
    std::vector<uint8_t> trailing = builtIn;
    trailing.push_back(0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte short", std::vector<uint8_t>(builtIn.begin(), builtIn.end() - 1)},
        {"only the first fields", std::vector<uint8_t>(builtIn.begin(), builtIn.begin() + 40)},
        {"name longer than the file", bigName},
        {"name length at the type's limit", hugeName},
        {"bytes after the last field", trailing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Const::vSync = 3;
        EXPECT_EQ(Const::ReadFromBytes(c.bytes.data(), c.bytes.size()), Const::ReadResult::Damaged);
        EXPECT_EQ(Const::vSync, 3u);
        EXPECT_EQ(Const::testFileName, nullptr);
    }
    Const::vSync = 0;
}

} // namespace
