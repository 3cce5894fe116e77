// Texture files in memory to images: DDS and PNG told apart by their signatures, every
// other picture format refused, single levels completed to a full mip chain.
#include <gtest/gtest.h>

#include "platform/ImageData.h"
#include "tests/unit/DdsBytes.h"

using namespace vellgl;

namespace {

// A 2x2 RGBA PNG: red, green / blue, transparent white.
const std::vector<uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x0C, 0x81, 0x34, 0x08, 0x30, 0x00, 0x00, 0x48, 0xC9, 0x08, 0xF8, 0xC5, 0x34, 0xFD, 0x05,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

bool Decode(const std::vector<uint8_t>& file, ImageData* image, std::string* error) {
    // An exactly sized heap copy, so that a read past the end is a real overread.
    std::vector<uint8_t> copy(file);
    return DecodeTextureFile(copy.data(), copy.size(), image, error);
}

TEST(TextureFile, PngDecodesWithItsMipChain) {
    ImageData image;
    std::string error;
    ASSERT_TRUE(Decode(kPng, &image, &error)) << error;
    EXPECT_EQ(image.format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 2u);
    ASSERT_EQ(image.levels.size(), 2u);
    EXPECT_EQ(image.levels[0], (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(image.levels[1], (std::vector<uint8_t>{128, 128, 128, 191}));
}

TEST(TextureFile, SingleLevelCompressedDdsIsDecodedForItsChain) {
    ddsbytes::Header h;
    h.width = 4;
    h.height = 4;
    h.pfFlags = ddsbytes::kFourCc;
    h.fourCc = ddsbytes::FourCc("DXT1");
    // One BC1 block, every texel colour 0 = pure red.
    const std::vector<uint8_t> block = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    ImageData image;
    std::string error;
    ASSERT_TRUE(Decode(ddsbytes::Make(h, block), &image, &error)) << error;
    EXPECT_EQ(image.format, DXGI_FORMAT_R8G8B8A8_UNORM);
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_EQ(image.levels[2], (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(TextureFile, OtherPictureFormatsAreRefused) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } kCases[] = {
        // Start of a JPEG whose Huffman table's code counts sum past 256.
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF}},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0}},
        {"BMP", {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0}},
        {"PNG signature cut short", std::vector<uint8_t>(kPng.begin(), kPng.begin() + 7)},
        {"DDS signature cut short", {'D', 'D', 'S'}},
        {"empty", {}},
    };
    for (const auto& c : kCases) {
        ImageData image;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &image, &error)) << c.name;
        EXPECT_EQ(error, kUnsupportedPictureText) << c.name;
    }
}

TEST(TextureFile, DamagedPngFailsWithTheDecodersReason) {
    std::vector<uint8_t> damaged(kPng);
    damaged[41] = 0xFF; // the image data's compression header
    ImageData image;
    std::string error;
    EXPECT_FALSE(Decode(damaged, &image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error, kUnsupportedPictureText);
    EXPECT_NE(error, kPngChunkText);
}

// Found by fuzzing: 127 bytes whose second image data chunk states 0x42990022 bytes. The
// decoder grew its buffer to 2 GB for it before finding the data missing.
const std::vector<uint8_t> kHugeChunkPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9D, 0x74, 0x66,
    0x1A, 0x00, 0x00, 0x00, 0x22, 0x49, 0x44, 0x41, 0x54, 0xD8, 0x9C, 0x63, 0x60, 0x60, 0x64, 0x62,
    0x66, 0x61, 0xFF, 0x00, 0xE7, 0xE0, 0xE4, 0xE2, 0x66, 0xE4, 0x78, 0x9C, 0x63, 0x60, 0x60, 0x64,
    0x62, 0x66, 0x61, 0x65, 0x13, 0xE6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
    0x99, 0x00, 0x22, 0x49, 0x44, 0x41, 0x54, 0xD8, 0x9C, 0x63, 0x60, 0x60, 0x64, 0x62, 0x66, 0x61,
    0xFF, 0x00, 0xE7, 0xE0, 0xE4, 0xE2, 0x66, 0xE4, 0x78, 0x9C, 0x63, 0x60, 0x60, 0x64, 0x62, 0x66,
    0x61, 0x65, 0x13, 0xE6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x82};

TEST(TextureFile, PngChunksMustFitTheFile) {
    std::vector<uint8_t> longFirstChunk(kPng);
    longFirstChunk[11] = 0x0E; // the header chunk states one byte more
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } kCases[] = {
        {"chunk of a gigabyte", kHugeChunkPng},
        {"chunk one byte too long", longFirstChunk},
        {"no end chunk", std::vector<uint8_t>(kPng.begin(), kPng.end() - 12)},
        {"cut inside the data", std::vector<uint8_t>(kPng.begin(), kPng.begin() + 50)},
        {"signature alone", std::vector<uint8_t>(kPng.begin(), kPng.begin() + 8)},
    };
    for (const auto& c : kCases) {
        ImageData image;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &image, &error)) << c.name;
        EXPECT_EQ(error, kPngChunkText) << c.name;
    }
}

// Found by fuzzing: an empty image data chunk first made the decoder copy to a null buffer.
TEST(TextureFile, PngImageDataChunksMustHoldData) {
    const std::vector<uint8_t> kEmptyDataChunkPng = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x6B, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4E, 0x53, 0x80, 0x00, 0x4D, 0x10, 0x55, 0x73, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x21, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x3D, 0x01, 0x02, 0x3B, 0xFC, 0x49, 0x42, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
        0x42, 0x60, 0x82};
    ImageData image;
    std::string error;
    EXPECT_FALSE(Decode(kEmptyDataChunkPng, &image, &error));
    EXPECT_EQ(error, kPngEmptyDataText);
}

} // namespace
