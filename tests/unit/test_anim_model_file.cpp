/*
 * Round-trips animated models through WriteAnimModelBytes and ReadAnimModelBytes or
 * ReadAnimModelFile, and pins the byte layout the two share: vertex, index, bone and clip counts,
 * one frame count per clip, then vertices, indices, parent indices, bone offsets and the keys of
 * every clip. SmallModel builds the fixture, and the k*At constants give where each of its
 * sections starts. Tests cut, pad or overwrite words of a written file and check which
 * AnimFileError the reader reports. A cut before the keys is expected to read as Damaged, and a
 * cut inside them as EndInKeys. The bone limit is expected to be judged before the vertices are
 * read.
 */
#include "characters/AnimModelFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// A key at translation (x, y, z) with the identity quaternion, stored as x, y, z, w with w = 1.
AnimKey Key(float x, float y, float z) { return {{x, y, z}, {0, 0, 0, 1}}; }

// A root and one child, one triangle, a two-frame clip and a one-frame clip.
AnimModelData SmallModel(UINT boneCount = 2) {
    AnimModelData model;
    // The third vertex's second bone is always the last bone, so SmallModel(32) uses bone 31 and
    // SmallModel(33) uses bone 32, the top of each range.
    model.vertices = {
        {{0, 0, 0}, {0, 0, -1}, {0, 0}, 1.0f, {0, 0}},
        {{0, 1, 0}, {0, 0, -1}, {0, 1}, 0.5f, {0, 1}},
        {{1, 1, 0}, {0, 0, -1}, {1, 1}, 0.0f, {1, boneCount - 1}},
    };
    model.indices = {0, 1, 2};
    for (UINT b = 0; b < boneCount; ++b) {
        // Bone b's parent is b - 1, which makes a chain rooted at bone 0, whose parent of -1 marks
        // the root.
        model.parents.push_back(int(b) - 1);
        // Each offset moves bone b down by b along y, so no two offsets are equal.
        model.offsets.push_back(Key(0, -float(b), 0));
    }
    model.framesAmount = {2, 1};
    for (UINT frames : model.framesAmount) {
        std::vector<AnimKey> keys;
        // Within a clip, key k is frame k / boneCount, bone k % boneCount, and gets translation x
        // = k so a test can tell keys apart by their bytes; e.g. clip 1 has 2 keys, and its last
        // (frame 0, bone 1) has x = 1.
        for (UINT k = 0; k < frames * boneCount; ++k) keys.push_back(Key(float(k), 1, 2));
        model.clips.push_back(keys);
    }
    return model;
}

// Reads into a throwaway model when the caller needs only the error.
AnimFileError Read(const Bytes& bytes, AnimModelData* out = nullptr) {
    AnimModelData model;
    return ReadAnimModelBytes(bytes.data(), bytes.size(), out ? out : &model);
}

// Copies the word in host byte order; the caller must keep offset + 4 within the buffer.
void SetWord(Bytes* bytes, size_t offset, uint32_t value) { std::memcpy(bytes->data() + offset, &value, 4); }

// Offsets of the sections of SmallModel(): 3 vertices, 3 indices, 2 bones, clips of 2 and 1 frames.
constexpr size_t kVerticesAt = 16 + 4 * 2;
// Vertices take 44 bytes each, indices and parents 4, offsets and keys 28 (translation and
// quaternion), so SmallModel() writes 24 + 132 + 12 + 8 + 56 + 168 = 400 bytes.
constexpr size_t kIndicesAt = kVerticesAt + 44 * 3;
constexpr size_t kParentsAt = kIndicesAt + 4 * 3;
constexpr size_t kOffsetsAt = kParentsAt + 4 * 2;
constexpr size_t kKeysAt = kOffsetsAt + 28 * 2;
// Keys: 2 + 1 frames over both clips, times 2 bones, 28 bytes each.
constexpr size_t kFileSize = kKeysAt + 28 * 2 * 3;

TEST(AnimModelFile, WritesTheDocumentedLayoutAndReadsItBack) {
    const AnimModelData model = SmallModel();
    const Bytes bytes = WriteAnimModelBytes(model);
    // Asserting the exact size first keeps every memcpy below inside the buffer.
    ASSERT_EQ(bytes.size(), kFileSize);
    uint32_t header[6];
    std::memcpy(header, bytes.data(), sizeof(header));
    EXPECT_EQ(header[0], 3u); // V
    EXPECT_EQ(header[1], 3u); // I
    EXPECT_EQ(header[2], 2u); // B
    EXPECT_EQ(header[3], 2u); // K
    EXPECT_EQ(header[4], 2u); // F[0]
    EXPECT_EQ(header[5], 1u); // F[1]
    int parents[2];
    std::memcpy(parents, bytes.data() + kParentsAt, sizeof(parents));
    EXPECT_EQ(parents[0], -1);
    EXPECT_EQ(parents[1], 0);
    AnimKey lastKey;
    std::memcpy(&lastKey, bytes.data() + kFileSize - 28, 28);
    EXPECT_EQ(lastKey.translation.x, 1.0f); // clip 1, frame 0, bone 1

    AnimModelData back;
    ASSERT_EQ(Read(bytes, &back), AnimFileError::None);
    EXPECT_EQ(back.framesAmount, model.framesAmount);
    EXPECT_EQ(back.indices, model.indices);
    EXPECT_EQ(back.parents, model.parents);
    ASSERT_EQ(back.vertices.size(), 3u);
    // Vertices, keys and offsets are compared with memcmp, so a write and read must keep every
    // float bit, normals and weights included.
    EXPECT_EQ(std::memcmp(back.vertices.data(), model.vertices.data(), 3 * sizeof(AnimVertex)), 0);
    ASSERT_EQ(back.clips.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        ASSERT_EQ(back.clips[n].size(), model.clips[n].size());
        EXPECT_EQ(std::memcmp(back.clips[n].data(), model.clips[n].data(), model.clips[n].size() * 28), 0);
    }
    EXPECT_EQ(std::memcmp(back.offsets.data(), model.offsets.data(), 2 * 28), 0);
    // Writing the read model again must give the input back byte for byte.
    EXPECT_EQ(WriteAnimModelBytes(back), bytes);
}

TEST(AnimModelFile, CutFilesAreRefused) {
    const Bytes good = WriteAnimModelBytes(SmallModel());
    const struct {
        const char* where;
        size_t size;
        AnimFileError error;
    } cases[] = {
        {"empty", 0, AnimFileError::Damaged},
        {"inside the header", 10, AnimFileError::Damaged},
        {"inside the frame counts", 20, AnimFileError::Damaged},
        {"inside the vertices", kVerticesAt + 50, AnimFileError::Damaged},
        {"inside the indices", kIndicesAt + 6, AnimFileError::Damaged},
        {"inside the parents", kParentsAt + 4, AnimFileError::Damaged},
        {"inside the offsets", kOffsetsAt + 30, AnimFileError::Damaged},
        {"before the first key", kKeysAt, AnimFileError::EndInKeys},
        {"inside the first translation", kKeysAt + 5, AnimFileError::EndInKeys},
        {"inside the second clip", kKeysAt + 28 * 4 + 10, AnimFileError::EndInKeys},
        {"inside the last rotation", kFileSize - 4, AnimFileError::EndInKeys},
    };
    for (const auto& c : cases) {
        // Each case keeps only the first c.size bytes; e.g. kKeysAt + 28 * 4 + 10 is 10 bytes into
        // clip 1, since clip 0 holds 2 frames × 2 bones = 4 keys. A cut exactly at kKeysAt already
        // counts as EndInKeys.
        const Bytes cut(good.begin(), good.begin() + c.size);
        EXPECT_EQ(Read(cut), c.error) << c.where;
    }
}

TEST(AnimModelFile, ThirtyTwoBonesLoadAndThirtyThreeAreRefusedBeforeTheVertices) {
    // 32 bones is the largest count expected to load.
    EXPECT_EQ(Read(WriteAnimModelBytes(SmallModel(32))), AnimFileError::None);
    EXPECT_EQ(Read(WriteAnimModelBytes(SmallModel(33))), AnimFileError::TooManyBones);
    // The header and frame counts alone, with vertices promised that are not there: the
    // bone count is judged first.
    Bytes headerOnly = WriteAnimModelBytes(SmallModel(33));
    // Header plus two frame counts is 16 + 8 bytes, exactly kVerticesAt; with 0xFFFFFFFF vertices
    // claimed as well, the reader must still answer TooManyBones rather than Damaged.
    headerOnly.resize(kVerticesAt);
    SetWord(&headerOnly, 0, 0xFFFFFFFFu);
    EXPECT_EQ(Read(headerOnly), AnimFileError::TooManyBones);
}

TEST(AnimModelFile, UpToThreeStrayBytesAfterTheLastKeyAreTolerated) {
    const Bytes good = WriteAnimModelBytes(SmallModel());
    const struct {
        size_t extra;
        AnimFileError error;
    } cases[] = {
        {1, AnimFileError::None},          {2, AnimFileError::None},
        {3, AnimFileError::None},          {4, AnimFileError::TrailingBytes},
        {100, AnimFileError::TrailingBytes},
    };
    for (const auto& c : cases) {
        Bytes longer = good;
        // Pads with 0xAB rather than zeros; one to three extra bytes must read as None with both
        // clips intact, four or more as TrailingBytes.
        longer.resize(good.size() + c.extra, 0xAB);
        AnimModelData model;
        EXPECT_EQ(Read(longer, &model), c.error) << c.extra << " extra bytes";
        if (c.error == AnimFileError::None) {
            EXPECT_EQ(model.clips.size(), 2u);
        }
    }
}

TEST(AnimModelFile, InconsistentContentIsDamaged) {
    const struct {
        const char* what;
        void (*damage)(AnimModelData*);
    } cases[] = {
        {"no clips", [](AnimModelData* m) { m->framesAmount.clear(), m->clips.clear(); }},
        {"a clip without frames", [](AnimModelData* m) { m->framesAmount[1] = 0, m->clips[1].clear(); }},
        {"first bone index equal to B", [](AnimModelData* m) { m->vertices[0].bones[0] = 2; }},
        {"second bone index far past B", [](AnimModelData* m) { m->vertices[2].bones[1] = 31; }},
        {"index equal to V", [](AnimModelData* m) { m->indices[2] = 3; }},
    };
    for (const auto& c : cases) {
        AnimModelData model = SmallModel();
        // Each damage is applied to a valid model before writing, so the writer must accept it and
        // only the reader refuses it; e.g. bone index 2 with B = 2, or index 3 with V = 3, is one
        // past the end.
        c.damage(&model);
        EXPECT_EQ(Read(WriteAnimModelBytes(model)), AnimFileError::Damaged) << c.what;
    }
}

TEST(AnimModelFile, HugeCountsAreRefusedWithoutAllocating) {
    const Bytes good = WriteAnimModelBytes(SmallModel());
    const struct {
        const char* what;
        size_t offset;
        uint32_t value;
        AnimFileError error;
    } cases[] = {
        {"vertex count", 0, 0xFFFFFFFFu, AnimFileError::Damaged},
        {"index count", 4, 0xFFFFFFFFu, AnimFileError::Damaged},
        {"clip count", 12, 0xFFFFFFFFu, AnimFileError::Damaged},
        {"index count past the data", 4, 100, AnimFileError::Damaged},
        // One index more shifts the later sections: the file now ends inside the keys.
        {"index count one past the data", 4, 4, AnimFileError::EndInKeys},
        {"frame count", 16, 0xFFFFFFFFu, AnimFileError::EndInKeys},
        {"frame count one past the data", 20, 2, AnimFileError::EndInKeys},
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        SetWord(&bytes, c.offset, c.value);
        EXPECT_EQ(Read(bytes), c.error) << c.what;
    }
}

TEST(AnimModelFile, FailureTexts) {
    const struct {
        AnimFileError error;
        std::wstring text;
    } cases[] = {
        {AnimFileError::NotOpen, L"fin.is_open()"},
        {AnimFileError::TooManyBones, L"bonesAmount <= 32"},
        {AnimFileError::EndInKeys, L"!fin.eof()"},
        {AnimFileError::TrailingBytes, L"fin.eof()"},
    };
    // Each listed error must map to exactly this text; Damaged needs only some non-empty text.
    for (const auto& c : cases) EXPECT_EQ(AnimFileErrorText(c.error), c.text);
    EXPECT_NE(std::wstring(AnimFileErrorText(AnimFileError::Damaged)), L"");
}

TEST(AnimModelFile, OpensWidePathsWithBackslashes) {
    const Bytes bytes = WriteAnimModelBytes(SmallModel());
    const char* name = "anim_model_file_test_\xD0\xBC.bin"; // a Cyrillic letter in UTF-8
    {
        // The inner scope closes the stream, so the file is complete on disk before it is read.
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    AnimModelData model;
    // The wide name spells the same letter as one UTF-16 unit and adds a ".\" prefix with a
    // backslash; the reader is expected to find the file written under the narrow UTF-8 name.
    EXPECT_EQ(ReadAnimModelFile(L".\\anim_model_file_test_\x043C.bin", &model), AnimFileError::None);
    EXPECT_EQ(model.vertices.size(), 3u);
    std::remove(name);
    // Once the file is removed the same call must report NotOpen; model is reused and not checked
    // after this.
    EXPECT_EQ(ReadAnimModelFile(L".\\anim_model_file_test_\x043C.bin", &model), AnimFileError::NotOpen);
}

} // namespace
