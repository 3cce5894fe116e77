/*
 * Tests the reader of the binary constants file against its writer. For an empty test name the
 * file is 206 bytes, with each field packed at a fixed byte offset. Fields after the name move by
 * its UTF-16 bytes. Derived values are computed while reading. A value the game cannot serve
 * rejects the whole file as Damaged and leaves every global unchanged. The Const values are global
 * state, so the fixture snapshots the built-in bytes before each test and reloads them afterwards.
 * Tests that may store a test name call ReleaseConstants after reading.
 */
#include "core/Const.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace {

// Restores the built-in values after every test, whatever it read.
class ConstFile : public ::testing::Test {
protected:
    // Taken before the test changes anything, with no test name, so the snapshot is 206 bytes.
    void SetUp() override { builtIn = Const::WriteToBytes(false, L""); }
    // Reloading the snapshot puts every global back, whatever this test read. ReleaseConstants
    // then follows the reload.
    void TearDown() override {
        ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
        Const::ReleaseConstants();
    }

    // Uses memcpy because many offsets (23, 27, 113 and others) are not aligned for int or float.
    // The value is written in host byte order. The caller must keep offset plus sizeof(T) within
    // the vector; this is not checked.
    template <typename T> static void Patch(std::vector<uint8_t>* bytes, size_t offset, T value) {
        std::memcpy(bytes->data() + offset, &value, sizeof(T));
    }

    std::vector<uint8_t> builtIn;
};

// The built-in region cell size is 4, so vertices are 4 × 4 × 4 = 64 and indices are 6 × 4 × 4 =
// 96. The shadow box is built from one stored size of 5. The zoom speed is the stored rate divided
// by 1000. The game camera's far limit is fixed at 11.
TEST_F(ConstFile, BuiltInFileHasTheDocumentedSizeAndDerivedValues) {
    // 206 bytes is the layout's size for an empty name. A name adds 2 bytes per code unit.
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
    // The snapshot was written without keeping a name, so no test file name is read back.
    EXPECT_EQ(Const::testFileName, nullptr);
}

// Each row puts one value at the byte offset the file layout gives it (for an empty test
// name) and checks where it lands, derived values included.
struct FieldCase {
    const char* name;
    // Writes one field into a copy of the built-in bytes.
    std::function<void(std::vector<uint8_t>*)> patch;
    // Checks the globals after the patched copy was read.
    std::function<void()> check;
};

// Same memcpy as Patch, but delayed. The offset and value are copied into the lambda, so a table
// of cases can be built before any bytes exist.
template <typename T> std::function<void(std::vector<uint8_t>*)> At(size_t offset, T value) {
    return [=](std::vector<uint8_t>* bytes) { std::memcpy(bytes->data() + offset, &value, sizeof(T)); };
}

// Each case patches only one field of a fresh copy of the built-in bytes. Other fields keep their
// built-in values, and the built-in bytes are reread after the case, so no value leaks into the
// next case. The wireframe case writes 7, so any non-zero byte counts as true. A patch field of 33
// gives a half of 16, so the halving rounds down.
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
             // 8 cells per side: 4 × 8 × 8 = 256 vertices, 6 × 8 × 8 = 384 indices, and half the
             // cell size is 4.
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
             // One stored size s gives the box (−|s|, |s|, |s|, −|s|). Here −7 gives −7, 7, 7, −7,
             // and the −6.5 in the next test gives the same pattern.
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
             // The file stores only x and z of the start position; y is always 0.
             EXPECT_FLOAT_EQ(Const::startPosition.z, 7.0f);
             EXPECT_FLOAT_EQ(Const::startPosition.y, 0.0f);
         }},
        {"pickDistance", At<float>(158, 0.9f), [] { EXPECT_FLOAT_EQ(Const::pickDistance, 0.9f); }},
        {"consoleDepth", At<float>(194, 5.0f),
         [] {
             // Only Const::consoleDepth follows the read.
             EXPECT_FLOAT_EQ(Const::consoleDepth, 5.0f);
             // The console keeps its per-module copy of the built-in depth.
             EXPECT_FLOAT_EQ(consolePosition.z, 0.2f);
         }},
        {"mapDepth, the last field", At<float>(202, 4.0f), [] { EXPECT_FLOAT_EQ(Const::mapDepth, 4.0f); }},
    };
    // The built-in bytes are reread right after each check, so a failing case cannot disturb the
    // next one.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = builtIn;
        c.patch(&bytes);
        ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
        c.check();
        ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
    }
}

// A file built here byte by byte, each field at its offset written out by hand, with values
// distinct from their neighbours of the same type: every constant must come from its own
// field. The flags take the bits of their number in turn, so that any two of them differ
// in some pass; a name of three code units moves the fields after it by 6 bytes.
TEST_F(ConstFile, EveryFieldLandsInItsOwnConstant) {
    // Byte offsets of the 16 flags, in the order of the flags array. Offset 60 is the flag that
    // keeps the test name, and 112 chooses the game camera. Offsets below 61 lie before the name
    // and stay put; the others move by its bytes.
    const size_t boolAt[] = {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 22, 59, 60, 79, 112, 157};
    for (UINT nameLength : {0u, 3u}) {
        // The numbers k + 1 run from 1 to 16 and fit in five bits. Any two distinct numbers differ
        // in some bit, so two flags read from swapped bytes fail in at least one pass. Flag 15
        // (number 16) is true only in pass 4.
        for (int pass = 0; pass < 5; ++pass) {
            SCOPED_TRACE(testing::Message() << "name length " << nameLength << ", pass " << pass);
            const size_t n = 2 * nameLength; // the fields after the name move by its bytes
            // The file is 206 bytes plus 2 per name code unit.
            std::vector<uint8_t> bytes(206 + n, 0xEE);
            bool flags[16];
            for (size_t k = 0; k < 16; ++k) {
                flags[k] = ((k + 1) >> pass) & 1;
                const size_t at = boolAt[k] < 61 ? boolAt[k] : boolAt[k] + n;
                // Writes a true flag as 1 + k rather than 1, so the reader must treat every
                // non-zero byte as true.
                bytes[at] = flags[k] ? uint8_t(1 + k) : 0; // any non-zero byte is true
            }
            Patch<UINT>(&bytes, 4, 2);          // vSync
            Patch<UINT>(&bytes, 12, 31);        // animationFPS
            Patch<UINT>(&bytes, 18, 7);         // frameSleep
            Patch<float>(&bytes, 23, 2.5f);     // clipBlendSpeed
            Patch<int>(&bytes, 27, 8);          // regionCellSize
            Patch<float>(&bytes, 31, 1.75f);    // terrainUpdateStep
            Patch<UINT>(&bytes, 35, 3);         // tileRepeatGround
            Patch<UINT>(&bytes, 39, 5);         // tileRepeatOverlay
            Patch<UINT>(&bytes, 43, 6);         // tileRepeatBelowZero
            Patch<float>(&bytes, 47, 0.15f);    // scaleSpread1
            Patch<float>(&bytes, 51, 0.35f);    // scaleSpread2
            Patch<float>(&bytes, 55, 0.45f);    // positionSpread
            // The name length counts UTF-16 code units. The name starts at 65 and is followed by a
            // 2-byte terminator, so the next field starts at 67 + n.
            Patch<UINT>(&bytes, 61, nameLength);
            // A non-ASCII second code unit checks that the name is read as UTF-16 rather than as
            // bytes.
            const uint16_t name[] = {u'a', u'\u0451', u'c'};
            for (size_t k = 0; k < nameLength; ++k) Patch<uint16_t>(&bytes, 65 + 2 * k, name[k]);
            Patch<uint16_t>(&bytes, 65 + n, 0); // the name's terminator
            Patch<UINT>(&bytes, 67 + n, 9);       // location
            Patch<UINT>(&bytes, 71 + n, 40);      // patchFieldSize
            Patch<int>(&bytes, 75 + n, 64);       // patchCellSize
            Patch<UINT>(&bytes, 80 + n, 1030);    // shadowMapSize.x
            Patch<UINT>(&bytes, 84 + n, 1020);    // shadowMapSize.y
            Patch<float>(&bytes, 88 + n, 6.5f);   // lightOffset
            Patch<float>(&bytes, 92 + n, 3.5f);
            Patch<float>(&bytes, 96 + n, 12.5f);
            Patch<float>(&bytes, 100 + n, -6.5f); // shadow box size
            Patch<float>(&bytes, 104 + n, 9.5f);  // shadowDepthRange
            Patch<float>(&bytes, 108 + n, 21.5f);
            // Stored as 0.7 and read back as a zoom speed of 0.0007.
            Patch<float>(&bytes, 113 + n, 0.7f);  // zoom rate x 1000
            Patch<float>(&bytes, 117 + n, 27.5f); // showRadius
            // Never read into camMaxDistance, which is 11 for the game camera and 100 for the free
            // camera. The far limit at 129 is ignored the same way.
            Patch<float>(&bytes, 121 + n, 55.5f); // game-camera far limit
            Patch<float>(&bytes, 125 + n, 3.25f); // game-camera near limit
            Patch<float>(&bytes, 129 + n, 77.5f); // free-camera far limit
            Patch<float>(&bytes, 133 + n, 0.55f); // free-camera near limit
            Patch<float>(&bytes, 137 + n, 0.85f); // highest elevation
            Patch<float>(&bytes, 141 + n, -0.65f); // lowest elevation
            Patch<float>(&bytes, 145 + n, 4.25f); // start x
            Patch<float>(&bytes, 149 + n, 19.25f); // start z
            Patch<float>(&bytes, 153 + n, 5.5f);  // heroSpeed
            Patch<float>(&bytes, 158 + n, 0.65f); // pickDistance
            // Eleven depths at 162 + n, 4 bytes each, end the file exactly at 206 + n.
            const float depths[11] = {15.5f, 9.25f, 0.35f, 10.5f, 8.75f, 0.47f, 0.42f, 0.12f, 0.25f, 1.25f, 8.5f};
            for (size_t k = 0; k < 11; ++k) Patch<float>(&bytes, 162 + n + 4 * k, depths[k]);

            ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
            EXPECT_EQ(Const::alphaBlending, flags[0]);
            EXPECT_EQ(Const::backfaceCulling, flags[1]);
            EXPECT_EQ(Const::wireframe, flags[2]);
            EXPECT_EQ(Const::highPolyModels, flags[3]);
            EXPECT_EQ(Const::multisampling, flags[4]);
            EXPECT_EQ(Const::anisotropicFiltering, flags[5]);
            EXPECT_EQ(Const::drawBoundBoxes, flags[6]);
            EXPECT_EQ(Const::maximizeWindow, flags[7]);
            EXPECT_EQ(Const::consoleToFile, flags[8]);
            EXPECT_EQ(Const::slowFrameLog, flags[9]);
            EXPECT_EQ(Const::showConsole, flags[10]);
            EXPECT_EQ(Const::simpleTiles, flags[11]);
            // The name is stored only when flag 12 is set. With a length of 0, the kept name is an
            // empty string, not nullptr.
            if (flags[12]) {
                ASSERT_NE(Const::testFileName, nullptr);
                EXPECT_EQ(std::wstring(Const::testFileName), std::wstring(L"a\u0451c").substr(0, nameLength));
            } else {
                EXPECT_EQ(Const::testFileName, nullptr);
            }
            EXPECT_EQ(Const::shadows, flags[13]);
            EXPECT_EQ(Const::gameCamera, flags[14]);
            EXPECT_EQ(Const::testInventory, flags[15]);

            EXPECT_EQ(Const::vSync, 2u);
            EXPECT_EQ(Const::animationFPS, 31u);
            EXPECT_EQ(Const::frameSleep, 7u);
            EXPECT_EQ(Const::clipBlendSpeed, 2.5f);
            EXPECT_EQ(Const::regionCellSize, 8);
            EXPECT_EQ(Const::regionVertsAmount, 256);
            EXPECT_EQ(Const::regionIndicesAmount, 384);
            EXPECT_EQ(Const::halfRegionCellSize, 4.0f);
            EXPECT_EQ(Const::terrainUpdateStep, 1.75f);
            EXPECT_EQ(Const::tileRepeatGround, 3u);
            EXPECT_EQ(Const::tileRepeatOverlay, 5u);
            EXPECT_EQ(Const::tileRepeatBelowZero, 6u);
            EXPECT_EQ(Const::scaleSpread1, 0.15f);
            EXPECT_EQ(Const::scaleSpread2, 0.35f);
            EXPECT_EQ(Const::positionSpread, 0.45f);
            EXPECT_EQ(Const::location, 9u);
            EXPECT_EQ(Const::patchFieldSize, 40u);
            EXPECT_EQ(Const::halfPatchFieldSize, 20u);
            EXPECT_EQ(Const::patchCellSize, 64);
            EXPECT_EQ(Const::shadowMapSize, NumXY<UINT>(1030, 1020));
            EXPECT_EQ(Const::lightOffset.x, 6.5f);
            EXPECT_EQ(Const::lightOffset.y, 3.5f);
            EXPECT_EQ(Const::lightOffset.z, 12.5f);
            EXPECT_EQ(Const::shadowBox.x, -6.5f);
            EXPECT_EQ(Const::shadowBox.y, 6.5f);
            EXPECT_EQ(Const::shadowBox.z, 6.5f);
            EXPECT_EQ(Const::shadowBox.w, -6.5f);
            EXPECT_EQ(Const::shadowDepthRange.x, 9.5f);
            EXPECT_EQ(Const::shadowDepthRange.y, 21.5f);
            EXPECT_FLOAT_EQ(Const::zoomSpeed, 0.0007f);
            EXPECT_EQ(Const::showRadius, 27.5f);
            // The near limit is taken from 125 for the game camera and from 133 for the free
            // camera. The far limit is a fixed 11 or 100.
            EXPECT_EQ(Const::camMinDistance, flags[14] ? 3.25f : 0.55f);
            EXPECT_EQ(Const::camMaxDistance, flags[14] ? 11.0f : 100.0f);
            EXPECT_EQ(Const::camElevationRange.x, -0.65f);
            EXPECT_EQ(Const::camElevationRange.y, 0.85f);
            EXPECT_EQ(Const::startPosition.x, 4.25f);
            EXPECT_EQ(Const::startPosition.y, 0.0f);
            EXPECT_EQ(Const::startPosition.z, 19.25f);
            EXPECT_EQ(Const::heroSpeed, 5.5f);
            EXPECT_EQ(Const::pickDistance, 0.65f);
            EXPECT_EQ(Const::mainMenuBackgroundDepth, depths[0]);
            EXPECT_EQ(Const::mainMenuButtonsDepth, depths[1]);
            EXPECT_EQ(Const::mainMenuButtonsFontDepth, depths[2]);
            EXPECT_EQ(Const::ingameMenuBackgroundDepth, depths[3]);
            EXPECT_EQ(Const::ingameMenuButtonsDepth, depths[4]);
            EXPECT_EQ(Const::ingameMenuIconsDepth, depths[5]);
            EXPECT_EQ(Const::ingameMenuIconsFontDepth, depths[6]);
            EXPECT_EQ(Const::ingameMenuIconsUpDepth, depths[7]);
            EXPECT_EQ(Const::consoleDepth, depths[8]);
            EXPECT_EQ(Const::helpFontDepth, depths[9]);
            EXPECT_EQ(Const::mapDepth, depths[10]);
            // Called after every pass, because a pass may have stored a name.
            Const::ReleaseConstants();
        }
    }
}

// Values whose derived sizes cannot be represented or allocated, zero divisors and ranges
// the wrong way round make the file damaged, exactly like a wrong size; the largest and
// smallest values the game still serves are read.
TEST_F(ConstFile, ValuesTheGameCannotServeDamageTheFile) {
    // NaN and infinity probe the float checks, which must reject them, not just compare them
    // against bounds.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>*)> patch;
        bool accepted;
    };
    // Runs two patches in order, for cases that need two fields changed together.
    auto both = [](std::function<void(std::vector<uint8_t>*)> a, std::function<void(std::vector<uint8_t>*)> b) {
        return [=](std::vector<uint8_t>* bytes) {
            a(bytes);
            b(bytes);
        };
    };
    // Region cell sizes from 1 to 2048 are read; 2049 and up, zero, negatives and INT_MIN are not.
    // At the built-in cell size of 4, the show radius must be positive, finite and below 1024.
    // Zero divisors such as FPS and tile repeats are rejected. The patch field may be 0 to 4096,
    // and each shadow map side 1 to 16384. The light's near depth must lie below its far depth of
    // 20.
    const Case cases[] = {
        {"region cell size 1", At<int>(27, 1), true},
        // One region covers the built-in show radius; its window is 2048 cells wide.
        {"region cell size 2048", At<int>(27, 2048), true},
        {"region cell size 2049", At<int>(27, 2049), false},
        {"region cell size 20000", At<int>(27, 20000), false},
        {"region cell size 65536", At<int>(27, 65536), false},
        {"region cell size 0", At<int>(27, 0), false},
        {"region cell size -4", At<int>(27, -4), false},
        {"region cell size INT_MIN", At<int>(27, std::numeric_limits<int>::min()), false},
        // With regions of 4 cells: 512 regions of the pool per side.
        {"show radius 1023.75", At<float>(117, 1023.75f), true},
        {"show radius 1024", At<float>(117, 1024.0f), false},
        {"show radius 0.01", At<float>(117, 0.01f), true},
        {"show radius 0", At<float>(117, 0.0f), false},
        {"show radius -23", At<float>(117, -23.0f), false},
        {"show radius NaN", At<float>(117, nan), false},
        {"show radius infinite", At<float>(117, inf), false},
        {"animation FPS 1", At<UINT>(12, 1), true},
        {"animation FPS 0", At<UINT>(12, 0), false},
        {"ground tile repeat 0", At<UINT>(35, 0), false},
        {"overlay tile repeat 0", At<UINT>(39, 0), false},
        {"below-zero tile repeat 0", At<UINT>(43, 0), false},
        {"patch field 0", At<UINT>(71, 0), true},
        {"patch field 4096", At<UINT>(71, 4096), true},
        {"patch field 4097", At<UINT>(71, 4097), false},
        {"patch field 2^32 - 1", At<UINT>(71, 0xFFFFFFFFu), false},
        {"shadow map 16384 x 1", both(At<UINT>(80, 16384), At<UINT>(84, 1)), true},
        {"shadow map width 16385", At<UINT>(80, 16385), false},
        {"shadow map height 16385", At<UINT>(84, 16385), false},
        {"shadow map width 0", At<UINT>(80, 0), false},
        {"shadow map height 0", At<UINT>(84, 0), false},
        {"shadow box size 5", At<float>(100, 5.0f), true},
        {"shadow box size 0", At<float>(100, 0.0f), false},
        {"shadow box size NaN", At<float>(100, nan), false},
        {"light depth range -5 to 20", At<float>(104, -5.0f), true},
        {"light depth range empty", At<float>(104, 20.0f), false},
        {"light depth range reversed", At<float>(104, 21.0f), false},
        {"light far plane infinite", At<float>(108, inf), false},
        {"game camera near limit 11", At<float>(125, 11.0f), true},
        {"game camera near limit 11.5", At<float>(125, 11.5f), false},
        {"game camera near limit 0", At<float>(125, 0.0f), false},
        {"game camera near limit -1", At<float>(125, -1.0f), false},
        {"game camera near limit NaN", At<float>(125, nan), false},
        {"free camera near limit 100", both(At<uint8_t>(112, 0), At<float>(133, 100.0f)), true},
        {"free camera near limit 100.5", both(At<uint8_t>(112, 0), At<float>(133, 100.5f)), false},
        {"free camera's limit unused by the game camera", At<float>(133, 100.5f), true},
        {"game camera's limit unused by the free camera", both(At<uint8_t>(112, 0), At<float>(125, 50.0f)), true},
        {"elevation range of one angle", both(At<float>(137, 0.5f), At<float>(141, 0.5f)), true},
        {"elevation range reversed", both(At<float>(137, -0.5f), At<float>(141, 0.5f)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = builtIn;
        c.patch(&bytes);
        // Sentinel values that no file sets. An accepted read must replace vSync with the built-in
        // 0. A rejected read must leave both sentinels, so validation has to finish before any
        // global is written.
        Const::vSync = 3;
        Const::regionCellSize = 5;
        Const::ReadResult result = Const::ReadFromBytes(bytes.data(), bytes.size());
        if (c.accepted) {
            EXPECT_EQ(result, Const::ReadResult::Ok);
            EXPECT_EQ(Const::vSync, 0u);
        } else {
            EXPECT_EQ(result, Const::ReadResult::Damaged);
            EXPECT_EQ(Const::vSync, 3u);
            EXPECT_EQ(Const::regionCellSize, 5);
        }
        // The next case starts again from the built-in values.
        ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
    }
}

// 4 × 2048² = 16777216 vertices and 6 × 2048² = 25165824 indices, both exact and below the int
// limit.
TEST_F(ConstFile, TheLargestRegionsKeepTheirDerivedSizesExact) {
    std::vector<uint8_t> bytes = builtIn;
    Patch<int>(&bytes, 27, 2048);
    ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
    EXPECT_EQ(Const::regionVertsAmount, 16777216);
    EXPECT_EQ(Const::regionIndicesAmount, 25165824);
    EXPECT_EQ(Const::halfRegionCellSize, 1024.0f);
}

// Clearing the byte at 112 chooses the free camera. Its near limit of 0.5 comes from 133, while
// its far limit stays 100 despite the 7 at 129.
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

// The name's 8 code units add 16 bytes whether or not it is kept. Only the keep flag decides
// whether the read stores it. location is set to 1 only while writing, so reading back 1 shows
// that the field right after the name and its terminator was found.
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
        // The built-in last field, read at its shifted offset.
        EXPECT_FLOAT_EQ(Const::mapDepth, 9.0f);
        Const::ReleaseConstants();
    }
}

// The last character lies beyond the basic plane and takes two UTF-16 code units, so the name must
// round-trip as a surrogate pair.
TEST_F(ConstFile, NonBasicLettersInTheNameSurviveUtf16) {
    std::vector<uint8_t> bytes = Const::WriteToBytes(true, L"ёлка\U0001F332");
    ASSERT_EQ(Const::ReadFromBytes(bytes.data(), bytes.size()), Const::ReadResult::Ok);
    ASSERT_NE(Const::testFileName, nullptr);
    EXPECT_EQ(std::wstring(Const::testFileName), L"ёлка\U0001F332");
}

// The lengths 1000000 and 0xFFFFFFFF ask for more bytes than the file holds. For 0xFFFFFFFF,
// doubling the length to bytes overflows a 32-bit count. A trailing byte shows the file must end
// exactly at its last field.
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
    // For every damaged file, the vSync sentinel must survive and no test name may be stored.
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
