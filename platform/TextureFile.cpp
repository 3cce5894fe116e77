// Texture files to images in memory: DDS through the own reader, PNG through stb_image.
// Only the PNG decoder of stb_image is compiled in, and only files with the PNG signature
// reach it: the game ships no other picture format.
#include "platform/ImageData.h"

#include <cstring>

// The decoder stays private to this file (the content baker may carry its own copy).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace vellgl {

const char* const kUnsupportedPictureText = "not a DDS or PNG file";
const char* const kPngChunkText = "PNG chunks do not fit the file";
const char* const kPngEmptyDataText = "empty PNG image data chunk";

namespace {

constexpr uint8_t kDdsSignature[4] = {'D', 'D', 'S', ' '};
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsWith(const uint8_t* data, size_t size, const uint8_t* signature, size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// Refuses chunk layouts stb_image mishandles. It grows its buffer for the image data to
// each chunk's stated length before it reads the chunk, so a file of a hundred bytes that
// states a chunk of a gigabyte makes it allocate gigabytes: every chunk must lie within
// the file, up to the end chunk. An empty image data chunk before any other has it copy
// to a buffer not yet allocated: image data chunks must hold data.
const char* PngChunkFault(const uint8_t* data, size_t size) {
    constexpr size_t kChunkFrame = 12; // length, type, checksum
    size_t at = sizeof(kPngSignature);
    while (size - at >= kChunkFrame) {
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]);
        if (length > size - at - kChunkFrame) return kPngChunkText;
        const uint8_t* type = data + at + 4;
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) return kPngEmptyDataText;
        at += kChunkFrame + length;
        if (std::memcmp(type, "IEND", 4) == 0) return nullptr;
    }
    return kPngChunkText;
}

bool DecodePng(const uint8_t* data, size_t size, ImageData* image, std::string* error) {
    if (size > size_t(INT32_MAX)) {
        *error = "picture file too large";
        return false;
    }
    if (const char* fault = PngChunkFault(data, size)) {
        *error = fault;
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        *error = stbi_failure_reason();
        return false;
    }
    image->format = DXGI_FORMAT_R8G8B8A8_UNORM;
    image->width = uint32_t(w);
    image->height = uint32_t(h);
    image->levels.assign(1, std::vector<uint8_t>(pixels, pixels + size_t(w) * h * 4));
    stbi_image_free(pixels);
    return true;
}

} // namespace

bool DecodeTextureFile(const uint8_t* data, size_t size, ImageData* out, std::string* error) {
    ImageData image;
    if (StartsWith(data, size, kDdsSignature, sizeof(kDdsSignature))) {
        if (!ReadDds(data, size, &image, error)) return false;
    } else if (StartsWith(data, size, kPngSignature, sizeof(kPngSignature))) {
        if (!DecodePng(data, size, &image, error)) return false;
    } else {
        *error = kUnsupportedPictureText;
        return false;
    }
    if (image.levels.size() == 1 && FullMipCount(image.width, image.height) > 1) {
        if (image.format != DXGI_FORMAT_R8G8B8A8_UNORM) DecompressBlocks(&image);
        BuildMipChain(&image);
    }
    *out = std::move(image);
    return true;
}

} // namespace vellgl
