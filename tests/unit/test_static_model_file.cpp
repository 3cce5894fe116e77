/*
 * Checks ReadStaticModel against files built in memory: two 4-byte counts, then the vertices and
 * then the indices as raw bytes. One test reads a stored triangle back, one reads zero counts, and
 * one feeds truncated files, counts larger than the data and indices that name no vertex, all of
 * which must be refused.
 */
#include "world/StaticModelFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// Copies an object's raw bytes, so the file takes the host's byte order and struct layout.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

// A file with the given counts followed by `vertices` and `indices` as stored.
std::string ModelFile(uint32_t vertexCount, uint32_t indexCount, const std::vector<StaticModelVertex>& vertices,
                      const std::vector<UINT>& indices) {
    std::string file = Bytes(&vertexCount, 4) + Bytes(&indexCount, 4);
    // Writes the vectors' own sizes, not the counts, so a file can claim more or fewer items than
    // it holds.
    file += Bytes(vertices.data(), vertices.size() * sizeof(StaticModelVertex));
    file += Bytes(indices.data(), indices.size() * sizeof(UINT));
    return file;
}

const std::vector<StaticModelVertex> kTriangle = {
    {{0, 0, 0}, {0, 1, 0}, {0, 0}},
    {{0, 0, 1}, {0, 1, 0}, {0, 1}},
    {{1, 0, 0}, {0, 1, 0}, {1, 0}},
};
const std::vector<UINT> kTriangleIndices = {0, 1, 2};

bool Read(const std::string& file, std::vector<StaticModelVertex>* vertices, std::vector<UINT>* indices) {
    std::istringstream in(file);
    return ReadStaticModel(in, vertices, indices);
}

TEST(StaticModelFile, ReadsVerticesAndIndicesAsStored) {
    std::vector<StaticModelVertex> vertices;
    std::vector<UINT> indices;
    // Bytes after the last index are not part of the model.
    ASSERT_TRUE(Read(ModelFile(3, 3, kTriangle, kTriangleIndices) + "trailing", &vertices, &indices));
    ASSERT_EQ(vertices.size(), 3u);
    // Compares bytes, so every field of each vertex must come back exactly as written.
    EXPECT_EQ(std::memcmp(vertices.data(), kTriangle.data(), 3 * sizeof(StaticModelVertex)), 0);
    EXPECT_EQ(indices, kTriangleIndices);
}

TEST(StaticModelFile, ZeroCountsReadAsAnEmptyModel) {
    // The reader accepts them; creating the empty buffers is what fails later.
    std::vector<StaticModelVertex> vertices(1);
    // Both vectors start non-empty, so the empty results show the reader replaces what the caller
    // passed in.
    std::vector<UINT> indices(1);
    ASSERT_TRUE(Read(ModelFile(0, 0, {}, {}), &vertices, &indices));
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
}

TEST(StaticModelFile, RefusesDamagedFiles) {
    // The cuts below are offsets into this file: 8 bytes of counts, then 96 bytes for the three
    // vertices, then the indices. With 4-byte indices, 0x40000000 of them would take 2^32 bytes, a
    // size that wraps to zero in 32-bit arithmetic.
    const std::string good = ModelFile(3, 3, kTriangle, kTriangleIndices);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"half a count", good.substr(0, 4)},
        {"counts only", good.substr(0, 8)},
        {"cut inside the vertices", good.substr(0, 8 + 50)},
        {"cut after the vertices", good.substr(0, 8 + 96)},
        {"cut inside the last index", good.substr(0, good.size() - 1)},
        {"counts far beyond the data", ModelFile(0xFFFFFFFFu, 0xFFFFFFFFu, kTriangle, kTriangleIndices)},
        {"index count beyond the data", ModelFile(3, 0x40000000u, kTriangle, kTriangleIndices)},
        {"index past the last vertex", ModelFile(3, 3, kTriangle, {0, 1, 3})},
        {"indices without vertices", ModelFile(0, 3, {}, kTriangleIndices)},
    };
    for (const auto& c : cases) {
        std::vector<StaticModelVertex> vertices;
        std::vector<UINT> indices;
        // Fresh vectors for each case; the case name is printed with any failure.
        EXPECT_FALSE(Read(c.file, &vertices, &indices)) << c.what;
    }
}

} // namespace
