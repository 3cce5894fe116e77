// Decoded texture images held in memory before upload: one byte block per mip level,
// rows top first and tightly packed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11.h"

namespace vellgl {

struct ImageData {
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN; // R8G8B8A8_UNORM or BC1/BC2/BC3_UNORM
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<std::vector<uint8_t>> levels;
};

// Bytes of one mip level of `format` (4 per pixel, or 8 / 16 per 4x4 block); 0 for a format
// these images do not hold.
uint64_t LevelBytes(DXGI_FORMAT format, uint32_t width, uint32_t height);

// Number of levels of a full chain down to 1 x 1.
uint32_t FullMipCount(uint32_t width, uint32_t height);

// Replaces the levels of an R8G8B8A8 image by the full chain built from level 0, each
// level the box average of the one above.
void BuildMipChain(ImageData* image);

// Decodes level 0 of a BC1/BC2/BC3 image into R8G8B8A8 and drops the other levels.
void DecompressBlocks(ImageData* image);

// Parses a DDS file held in memory: uncompressed 16/24/32-bit colour described by channel
// masks (converted to R8G8B8A8) and DXT1/DXT3/DXT5 (or the same as DX10 formats), with
// every mip level the file holds. Cube maps, volumes and arrays are refused. Every size
// in the header is checked against the data, so a damaged or cut file fails with a reason
// rather than being read past its end.
bool ReadDds(const uint8_t* data, size_t size, ImageData* out, std::string* error);

// Failure texts: a file that is neither DDS nor PNG; a PNG file whose chunks run past its
// end or that has no end chunk; a PNG file with an image data chunk of no bytes.
extern const char* const kUnsupportedPictureText;
extern const char* const kPngChunkText;
extern const char* const kPngEmptyDataText;

// The texture loader's work before the device: decodes a DDS (ReadDds) or PNG file held in
// memory, told apart by their signatures, and completes a single level to its full mip
// chain (compressed blocks are decoded first to build it). Any other format is refused
// with kUnsupportedPictureText, a damaged file with the decoder's reason.
bool DecodeTextureFile(const uint8_t* data, size_t size, ImageData* out, std::string* error);

} // namespace vellgl
