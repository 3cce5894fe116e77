// Checks the baked resources/ tree (the tests run in the build folder): every static model
// and texture the locations load exists, parses and has a sensible shape, and the ground
// atlases hold what the terrain's texture coordinates address.
#include "core/Const.h"
#include "world/RegionMesh.h"
#include "world/StaticModelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the whole file; a missing or unreadable file gives an empty vector, which LoadDds reports
// as missing or too short.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads a 32-bit word in host byte order; the caller must keep offset + 4 within bytes.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// An uncompressed 32-bit RGBA DDS with a full mip chain; `top` is its first level.
struct Dds {
    // Size of the top level in texels, taken from header offsets 16 and 12.
    uint32_t width = 0, height = 0;
    // Only the first mip level: width × height × 4 bytes, one byte each for red, green, blue and
    // alpha.
    std::vector<uint8_t> top;
    // Points at the four bytes of texel (x, y) in row-major order; nothing checks the range, so x
    // < width and y < height are required.
    const uint8_t* At(uint32_t x, uint32_t y) const { return &top[(size_t(y) * width + x) * 4]; }
};

::testing::AssertionResult LoadDds(const std::string& path, Dds* dds) {
    const std::vector<uint8_t> file = ReadAll(path);
    if (file.size() < 128) return ::testing::AssertionFailure() << path << " is missing or too short";
    // Checks the DDS magic, the 124-byte header size at offset 4 and the 32-byte pixel-format size
    // at offset 76.
    if (std::memcmp(file.data(), "DDS ", 4) != 0 || U32(file, 4) != 124 || U32(file, 76) != 32) {
        return ::testing::AssertionFailure() << path << " has no DDS header";
    }
    // 0x40 is the pixel format's RGB flag; the masks at 92 to 104 must put red, green, blue and
    // alpha in bytes 0 to 3 of each texel, which At and the alpha reads below rely on.
    const uint32_t rgb = 0x40, bits = U32(file, 88);
    if (!(U32(file, 80) & rgb) || bits != 32 || U32(file, 92) != 0xFF || U32(file, 96) != 0xFF00 ||
        U32(file, 100) != 0xFF0000 || U32(file, 104) != 0xFF000000u) {
        return ::testing::AssertionFailure() << path << " is not 32-bit RGBA";
    }
    dds->height = U32(file, 12);
    dds->width = U32(file, 16);
    const uint32_t mips = U32(file, 28);
    uint32_t expectedMips = 1;
    size_t bytes = 0;
    // Adds up every level's bytes, halving each side and clamping at 1 until 1 × 1; e.g. 256 × 128
    // runs 256 × 128, 128 × 64, …, 2 × 1, 1 × 1, nine levels.
    for (uint32_t w = dds->width, h = dds->height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
        bytes += size_t(w) * h * 4;
        if (w == 1 && h == 1) break;
        ++expectedMips;
    }
    // A zero width is refused, and the header's mip count must equal the computed one exactly.
    if (dds->width == 0 || mips != expectedMips) return ::testing::AssertionFailure() << path << " lacks a full mip chain";
    // The file must hold exactly the header and the whole chain, with nothing before or after it.
    if (file.size() != 128 + bytes) return ::testing::AssertionFailure() << path << " has " << file.size() << " bytes";
    dds->top.assign(file.begin() + 128, file.begin() + 128 + size_t(dds->width) * dds->height * 4);
    return ::testing::AssertionSuccess();
}

// Kind selects which triangle, height and reach limits a model is held to.
enum Kind { TREE, PLANT, STONE };
// Mesh and texture pairs as the locations draw them; fir_gray and stump appear twice so that both
// textures each is drawn with are checked, which also checks those meshes twice.
const struct {
    const char* mesh;
    const char* texture;
    Kind kind;
} kModels[] = {
    {"brush", "brush", PLANT},
    {"fern_highpoly", "fern_highpoly", PLANT},
    {"fern_lowpoly", "fern_lowpoly", PLANT},
    {"mushroom", "mushroom", PLANT},
    {"fir_bold_highpoly", "fir_bold_highpoly", TREE},
    {"fir_bold_lowpoly", "fir_bold_lowpoly", TREE},
    {"fir_gray", "fir_bold_highpoly", TREE},
    {"fir_gray", "fir_bold_lowpoly", TREE},
    {"tree_highpoly", "tree_highpoly", TREE},
    {"tree_lowpoly", "tree_lowpoly", TREE},
    {"boulder", "boulder", STONE},
    {"reed", "reed", PLANT},
    {"sunflower", "sunflower", PLANT},
    {"tussock", "tussock", PLANT},
    {"dandelion", "dandelion", PLANT},
    {"wheat", "wheat", PLANT},
    {"camomile", "camomile", PLANT},
    {"stump", "fir_bold_highpoly", PLANT},
    {"stump", "fir_bold_lowpoly", PLANT},
    {"tree_type1", "tree_type1", TREE},
    {"tree_type2", "tree_type2", TREE},
    {"tree_type3", "tree_type3", TREE},
};

// Component-wise difference a - b.
DirectX::XMFLOAT3 Sub(const DirectX::XMFLOAT3& a, const DirectX::XMFLOAT3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TEST(BakedContent, EveryLocationModelLoadsStandsOnTheGroundAndFacesOutwards) {
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.mesh);
        std::ifstream in(std::string("resources/static_models/") + m.mesh + ".bin", std::ios::binary);
        std::vector<StaticModelVertex> vertices;
        std::vector<UINT> indices;
        ASSERT_TRUE(ReadStaticModel(in, &vertices, &indices));
        ASSERT_FALSE(indices.empty());
        // Indices must come in whole triangles, which the winding loop below reads three at a
        // time.
        ASSERT_EQ(indices.size() % 3, 0u);
        // Software rasterising, twice per frame: a few hundred triangles for a tree,
        // tens for a plant.
        EXPECT_LE(indices.size() / 3, m.kind == TREE ? 320u : 100u);

        float minY = 1e9f, maxY = -1e9f, reach = 0.0f;
        for (const StaticModelVertex& v : vertices) {
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
            // Reach is the horizontal distance from the vertical axis through the origin.
            reach = std::max(reach, std::hypot(v.position.x, v.position.z));
            const float length = std::sqrt(v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z);
            EXPECT_NEAR(length, 1.0f, 1e-3f);
            // Texture coordinates must stay inside [0, 1], both ends included.
            EXPECT_TRUE(v.tex.x >= 0.0f && v.tex.x <= 1.0f && v.tex.y >= 0.0f && v.tex.y <= 1.0f);
        }
        // Standing on y = 0 in a cell of one unit, sunk a little so that it sits on slopes.
        EXPECT_GE(minY, -0.2f);
        EXPECT_LE(minY, 0.05f);
        EXPECT_LE(maxY, m.kind == TREE ? 3.5f : 1.3f);
        EXPECT_GE(maxY, m.kind == TREE ? 2.0f : 0.1f);
        EXPECT_LE(reach, m.kind == TREE ? 1.2f : 0.6f);

        // Clockwise from the side the normals point to, or back-face culling hides it.
        size_t wrong = 0;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const StaticModelVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
            const DirectX::XMFLOAT3 e1 = Sub(b.position, a.position), e2 = Sub(c.position, a.position);
            // Cross product e1 × e2 of the two edges leaving a; its dot with the sum of the three
            // vertex normals must be positive.
            const DirectX::XMFLOAT3 face = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            const float along = face.x * (a.normal.x + b.normal.x + c.normal.x) +
                                face.y * (a.normal.y + b.normal.y + c.normal.y) +
                                face.z * (a.normal.z + b.normal.z + c.normal.z);
            // A zero dot counts as wrong too, so a degenerate triangle with no area fails.
            if (along <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(BakedContent, EveryModelTextureHasAFullMipChainAndFoliageIsCutOut) {
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.texture);
        Dds dds;
        ASSERT_TRUE(LoadDds(std::string("resources/textures/") + m.texture + ".dds", &dds));
        size_t transparent = 0;
        // Alpha is byte 3 of each texel, hence the start at 3 and the step of 4; values below 128
        // count as transparent.
        for (size_t i = 3; i < dds.top.size(); i += 4) transparent += dds.top[i] < 128 ? 1 : 0;
        // Firs, ferns and flowers cut their shapes out of their textures; trunks, crowns,
        // stones and mushrooms are opaque.
        const std::string name = m.texture;
        // rfind(prefix, 0) == 0 tests for a prefix, so both fir_bold textures count as foliage,
        // also where the stump is drawn with them.
        const bool foliage = name.rfind("fir", 0) == 0 || name.rfind("fern", 0) == 0 || name == "sunflower" ||
                             name == "dandelion" || name == "camomile";
        if (foliage) {
            EXPECT_GT(transparent, 0u);
        } else {
            EXPECT_EQ(transparent, 0u);
        }
    }
}

// Alpha of the atlas at texture coordinate (u, v).
float AlphaAt(const Dds& atlas, DirectX::XMFLOAT2 uv) {
    // Truncates u × width and v × height to a texel; e.g. (0.5, 0.25) on a 512 × 512 atlas reads
    // texel (256, 128). u and v must be below 1 for the texel to lie inside.
    return atlas.At(uint32_t(uv.x * float(atlas.width)), uint32_t(uv.y * float(atlas.height)))[3] / 255.0f;
}

TEST(BakedContent, TransitionTilesGiveTheOverlayExactlyToTheCornersInsideTheBand) {
    for (const char* name : {"resources/locations/location0.dds", "resources/locations/location1.dds"}) {
        SCOPED_TRACE(name);
        Dds atlas;
        ASSERT_TRUE(LoadDds(name, &atlas));
        for (int tileCase = 0; tileCase < 16; ++tileCase) {
            DirectX::XMFLOAT2 corners[4]; // V00, V01, V10, V11
            TransitionTile(tileCase, corners);
            // Each corner's bit in the case number, in corner order: V00 is 1, V01 is 4, V10 is 2,
            // V11 is 8.
            const int cornerBits[4] = {1, 4, 2, 8};
            // Case 6 sets V10 and V01 and case 9 sets V00 and V11, the two diagonal pairs.
            const bool diagonal = tileCase == 6 || tileCase == 9; // drawn with the case-0 tile
            for (int k = 0; k < 4; ++k) {
                const bool outside = !diagonal && (tileCase & cornerBits[k]);
                // A corner whose bit is set expects alpha 0 and every other corner alpha 1, within
                // 0.05; e.g. case 5 expects V00 and V01 clear and V10 and V11 opaque.
                EXPECT_NEAR(AlphaAt(atlas, corners[k]), outside ? 0.0f : 1.0f, 0.05f) << "case " << tileCase << " corner " << k;
            }
        }
    }
}

// Mean colour difference between texel columns x0 and x1 (or rows) of one quadrant.
float ColumnStep(const Dds& dds, uint32_t left, uint32_t top, uint32_t size, uint32_t x0, uint32_t x1, bool rows) {
    float sum = 0.0f;
    for (uint32_t k = 0; k < size; ++k) {
        // With rows set, x0 and x1 are row offsets in the quadrant and k walks along the row;
        // otherwise they are column offsets and k walks down the column.
        const uint8_t* a = rows ? dds.At(left + k, top + x0) : dds.At(left + x0, top + k);
        const uint8_t* b = rows ? dds.At(left + k, top + x1) : dds.At(left + x1, top + k);
        // Adds the absolute red, green and blue differences and ignores alpha, so each texel adds
        // 0 to 765.
        for (int c = 0; c < 3; ++c) sum += std::fabs(float(a[c]) - float(b[c]));
    }
    return sum / float(size);
}

TEST(BakedContent, AtlasQuadrantsTileWithoutSeams) {
    for (const char* name : {"resources/locations/location0.dds", "resources/locations/location1.dds",
                             "resources/locations/location0normals.dds"}) {
        SCOPED_TRACE(name);
        Dds atlas;
        ASSERT_TRUE(LoadDds(name, &atlas));
        ASSERT_EQ(atlas.width, atlas.height);
        // q is each quadrant's side; quadrant 0 starts at (0, 0), 1 at (q, 0), 2 at (0, q) and 3
        // at (q, q).
        const uint32_t q = atlas.width / 2;
        for (uint32_t quadrant = 0; quadrant < 4; ++quadrant) {
            const uint32_t left = (quadrant % 2) * q, top = (quadrant / 2) * q;
            for (bool rows : {false, true}) {
                float typical = 0.0f;
                // Samples every seventh neighbouring pair; for q = 512 that is x = 0, 7, …, 504,
                // 73 pairs, the count (q - 2) / 7 + 1 divides by next. The wrap compares the last
                // column or row, q - 1, with the first, 0.
                for (uint32_t x = 0; x + 1 < q; x += 7) typical += ColumnStep(atlas, left, top, q, x, x + 1, rows);
                typical /= float((q - 2) / 7 + 1);
                // Across the wrap the picture steps no more than between neighbours inside.
                EXPECT_LE(ColumnStep(atlas, left, top, q, q - 1, 0, rows), 1.5f * typical + 1.0f)
                    << "quadrant " << quadrant << (rows ? " rows" : " columns");
            }
        }
    }
}

TEST(BakedContent, NormalMapsAreUnitLengthAndFaceUp) {
    for (const char* name : {"resources/locations/location0normals.dds", "resources/locations/simpleNormals.dds"}) {
        SCOPED_TRACE(name);
        Dds normals;
        ASSERT_TRUE(LoadDds(name, &normals));
        // Checks every 97th texel of the top level rather than all of them.
        for (size_t i = 0; i < normals.top.size(); i += 4 * 97) {
            float n[3];
            // Maps each byte from [0, 255] to [-1, 1]; e.g. 255 becomes 1 and 128 about 0.004.
            for (int c = 0; c < 3; ++c) n[c] = normals.top[i + c] / 255.0f * 2.0f - 1.0f;
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 0.02f);
            // The third channel must exceed 0.3, which this test takes as facing up.
            EXPECT_GT(n[2], 0.3f);
        }
    }
}

TEST(BakedContent, SimpleTileIsAPng) {
    const std::vector<uint8_t> png = ReadAll("resources/locations/simpleTiles.png");
    // 24 bytes cover the 8-byte signature, the IHDR chunk's length and type, and the width and
    // height words.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
    // PNG stores the width big-endian at offset 16, so it is assembled byte by byte rather than
    // read with U32.
    const uint32_t width = uint32_t(png[16]) << 24 | png[17] << 16 | png[18] << 8 | png[19];
    EXPECT_GT(width, 0u);
}

// The shipped constants differ from the built-in values only in multisampling, which is
// off for the software rasteriser; shadows stay on at the built-in map size.
TEST(BakedContent, ShippedConfigTurnsOnlyMultisamplingOff) {
    const std::vector<uint8_t> shipped = ReadAll("resources/config");
    // The built-in constants written out for comparison: the shipped file must match them in size
    // and differ in exactly one byte.
    const std::vector<uint8_t> builtIn = Const::WriteToBytes(false, L"");
    ASSERT_EQ(shipped.size(), builtIn.size());
    size_t differing = 0;
    for (size_t i = 0; i < shipped.size(); ++i) differing += shipped[i] != builtIn[i];
    EXPECT_EQ(differing, 1u);

    ASSERT_EQ(Const::ReadFromBytes(shipped.data(), shipped.size()), Const::ReadResult::Ok);
    // The shipped values are copied out first, because reading the built-in bytes next overwrites
    // the same Const statics.
    const bool multisampling = Const::multisampling, shadows = Const::shadows;
    const NumXY<UINT> mapSize = Const::shadowMapSize;
    ASSERT_EQ(Const::ReadFromBytes(builtIn.data(), builtIn.size()), Const::ReadResult::Ok);
    Const::ReleaseConstants();
    EXPECT_FALSE(multisampling);
    EXPECT_TRUE(shadows);
    EXPECT_EQ(mapSize, NumXY<UINT>(1800, 1600));
}

} // namespace
