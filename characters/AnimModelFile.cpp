/*
 * Loads and saves the animated model file as a byte image. ReadAnimModelFile reads the whole file
 * into memory and passes it to ReadAnimModelBytes. That function checks the header counts against
 * the image size in 64-bit arithmetic before it allocates anything. It then copies each section in
 * file order with one ByteCursor and finally checks the indices against the counts.
 * WriteAnimModelBytes emits the header and sections in the same order the reader consumes them.
 */
#include "characters/AnimModelFile.h"

#include "core/ByteWriter.h"
#include "platform/NativePath.h"

#include <cstring>
#include <fstream>

namespace {

// The header is four 32-bit counts (vertices, indices, bones, clips), so 16 bytes.
constexpr uint64_t headerBytes = 16;
constexpr uint64_t parentBytes = 4;
constexpr uint64_t indexBytes = 4;

// Reads consecutive raw values from a byte range whose length the caller has checked.
class ByteCursor {
public:
    explicit ByteCursor(const uint8_t* data) : at(data) {}
    // memcpy rather than a pointer cast, so values at any byte offset in the image are read
    // without alignment requirements.
    template <typename T> T Get() {
        T value;
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    template <typename T> void GetArray(std::vector<T>* values) {
        // An empty vector's data() may be null, and memcpy with a null pointer is undefined even
        // for zero bytes.
        if (values->empty()) return;
        std::memcpy(values->data(), at, values->size() * sizeof(T));
        at += values->size() * sizeof(T);
    }

private:
    const uint8_t* at;
};

// Faults inside the sections, once every section is known to lie within the file.
bool ContentAgrees(const AnimModelData& model) {
    // Every vertex's two bone indices must name an existing bone, and every triangle index an
    // existing vertex.
    const UINT vertexCount = UINT(model.vertices.size());
    const UINT boneCount = UINT(model.parents.size());
    for (const AnimVertex& vertex : model.vertices) {
        if (vertex.bones[0] >= boneCount || vertex.bones[1] >= boneCount) return false;
    }
    for (UINT index : model.indices) {
        if (index >= vertexCount) return false;
    }
    return true;
}

} // namespace

// Each text names the check that failed, in the form the loader pushes; None maps to an empty
// string.
const wchar_t* AnimFileErrorText(AnimFileError error) {
    switch (error) {
    case AnimFileError::None: return L"";
    case AnimFileError::NotOpen: return L"fin.is_open()";
    case AnimFileError::TooManyBones: return L"bonesAmount <= 32";
    case AnimFileError::EndInKeys: return L"!fin.eof()";
    case AnimFileError::TrailingBytes: return L"fin.eof()";
    case AnimFileError::Damaged: return L"clipsAmount > 0 && counts fit the file";
    }
    return L"";
}

AnimFileError ReadAnimModelBytes(const uint8_t* data, size_t size, AnimModelData* out) {
    const uint64_t fileBytes = size;
    // An image shorter than the header cannot even hold the counts.
    if (fileBytes < headerBytes) return AnimFileError::Damaged;
    ByteCursor cursor(data);
    const uint32_t vertexCount = cursor.Get<uint32_t>();
    const uint32_t indexCount = cursor.Get<uint32_t>();
    const uint32_t boneCount = cursor.Get<uint32_t>();
    const uint32_t clipCount = cursor.Get<uint32_t>();
    // The K frame counts must fit before they are read; for example K = 3 needs 16 + 12 = 28
    // bytes.
    if (headerBytes + 4 * uint64_t(clipCount) > fileBytes) return AnimFileError::Damaged;
    std::vector<UINT> framesAmount(clipCount);
    cursor.GetArray(&framesAmount);

    // Refused before the vertices: a palette holds 32 bones.
    if (boneCount > maxAnimBones) return AnimFileError::TooManyBones;
    // The bone limit is tested before the clip checks, so a file with too many bones and no clips
    // reports TooManyBones.
    if (clipCount == 0) return AnimFileError::Damaged;
    for (UINT frames : framesAmount) {
        if (frames == 0) return AnimFileError::Damaged;
    }

    // 64-bit sizes: no product of 32-bit counts and record sizes can wrap here.
    const uint64_t keysStart = headerBytes + 4 * uint64_t(clipCount) +
                               sizeof(AnimVertex) * uint64_t(vertexCount) + indexBytes * uint64_t(indexCount) +
                               (parentBytes + sizeof(AnimKey)) * uint64_t(boneCount);
    // For V = 1, I = 3, B = 2, K = 1 the keys start at 16 + 4 + 44 + 12 + 32 × 2 = 140.
    if (keysStart > fileBytes) return AnimFileError::Damaged;
    // Summed clip by clip so that the total stops as soon as it passes the file's end.
    const uint64_t keysAvailable = fileBytes - keysStart;
    uint64_t keysBytes = 0;
    for (UINT frames : framesAmount) {
        // Each clip takes 28 × B × frames bytes; B = 2 and 10 frames add 560.
        keysBytes += sizeof(AnimKey) * uint64_t(boneCount) * frames;
        if (keysBytes > keysAvailable) return AnimFileError::EndInKeys;
    }
    // Up to three stray bytes are tolerated, as a 4-byte read past them finds the end.
    if (keysAvailable - keysBytes >= 4) return AnimFileError::TrailingBytes;

    AnimModelData model;
    model.framesAmount = std::move(framesAmount);
    model.vertices.resize(vertexCount);
    cursor.GetArray(&model.vertices);
    model.indices.resize(indexCount);
    cursor.GetArray(&model.indices);
    model.parents.resize(boneCount);
    cursor.GetArray(&model.parents);
    model.offsets.resize(boneCount);
    cursor.GetArray(&model.offsets);
    model.clips.resize(clipCount);
    for (UINT n = 0; n < clipCount; ++n) {
        // This size is covered by the byte totals checked above, so the copy stays inside the
        // image.
        model.clips[n].resize(size_t(model.framesAmount[n]) * boneCount);
        cursor.GetArray(&model.clips[n]);
    }
    // Only index ranges remain to check; on failure `out` is left untouched.
    if (!ContentAgrees(model)) return AnimFileError::Damaged;
    *out = std::move(model);
    return AnimFileError::None;
}

AnimFileError ReadAnimModelFile(const wchar_t* path, AnimModelData* out) {
    std::ifstream fin(NativePath(path), std::ios::binary);
    if (!fin.is_open()) return AnimFileError::NotOpen;
    // The size comes from seeking to the end; tellg yields -1 on failure.
    fin.seekg(0, std::ios::end);
    const std::streamoff size = fin.tellg();
    fin.seekg(0);
    if (size < 0) return AnimFileError::Damaged;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    fin.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read leaves the stream failed and is refused as Damaged.
    if (!fin) return AnimFileError::Damaged;
    return ReadAnimModelBytes(bytes.data(), bytes.size(), out);
}

// Clips carry no length of their own, so the reader accepts the image only if each clips[n] holds
// framesAmount[n] × B keys.
std::vector<uint8_t> WriteAnimModelBytes(const AnimModelData& model) {
    ByteWriter writer;
    writer.Put(uint32_t(model.vertices.size()));
    writer.Put(uint32_t(model.indices.size()));
    writer.Put(uint32_t(model.parents.size()));
    writer.Put(uint32_t(model.framesAmount.size()));
    writer.PutBytes(model.framesAmount.data(), model.framesAmount.size() * sizeof(UINT));
    writer.PutBytes(model.vertices.data(), model.vertices.size() * sizeof(AnimVertex));
    writer.PutBytes(model.indices.data(), model.indices.size() * sizeof(UINT));
    writer.PutBytes(model.parents.data(), model.parents.size() * sizeof(int));
    writer.PutBytes(model.offsets.data(), model.offsets.size() * sizeof(AnimKey));
    for (const std::vector<AnimKey>& clip : model.clips) {
        writer.PutBytes(clip.data(), clip.size() * sizeof(AnimKey));
    }
    return writer.bytes;
}
