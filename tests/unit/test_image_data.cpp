// The texture loader's in-memory image work: the DDS reader (formats, mip levels, damaged
// and cut files), the mip-chain builder and the block decoder.
#include <gtest/gtest.h>

#include "platform/ImageData.h"
#include "tests/unit/DdsBytes.h"

using namespace vellgl;

namespace {

// Every DDS test reads through this helper except the cut-file test, which slices its own exactly
// sized copies.
bool Read(const std::vector<uint8_t>& file, ImageData* image, std::string* error) {
    // An exactly sized heap copy, so that a read past the end is a real overread.
    std::vector<uint8_t> copy(file);
    return ReadDds(copy.data(), copy.size(), image, error);
}

// Turns a brace list into a vector inside the aggregate case rows.
std::vector<uint8_t> Pixels(std::initializer_list<uint8_t> bytes) { return std::vector<uint8_t>(bytes); }

TEST(DdsReader, ConvertsMaskedPixelsToRgba) {
    // One uncompressed pixel format per row. The four masks say where red, green, blue and alpha
    // sit inside each stored pixel.
    struct Case {
        const char* name;
        uint32_t bitCount, pfFlags;
        uint32_t masks[4];
        uint32_t width, height;
        std::vector<uint8_t> pixels; // as stored, row after row
        std::vector<uint8_t> rgba;
    };
    // BGRA differs from RGBA only in its masks, so the stored 10, 20, 30, 40 comes out with red
    // and blue swapped. Rows with no alpha mask expect alpha 255.
    const Case kCases[] = {
        {"BGRA", 32, ddsbytes::kRgb | ddsbytes::kAlphaPixels, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 1, 1,
         Pixels({10, 20, 30, 40}), Pixels({30, 20, 10, 40})},
        {"RGBA", 32, ddsbytes::kRgb | ddsbytes::kAlphaPixels, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 1, 1,
         Pixels({10, 20, 30, 40}), Pixels({10, 20, 30, 40})},
        {"BGRX", 32, ddsbytes::kRgb, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 1, 1, Pixels({10, 20, 30, 0}),
         Pixels({30, 20, 10, 255})},
        {"BGR", 24, ddsbytes::kRgb, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 1, 1, Pixels({10, 20, 30}),
         Pixels({30, 20, 10, 255})},
        {"R5G6B5", 16, ddsbytes::kRgb, {0xF800, 0x07E0, 0x001F, 0}, 1, 1, Pixels({0x1F, 0xF8}),
         Pixels({255, 0, 255, 255})},
        // Several distinct pixels: each is read at its own 3- or 2-byte step.
        {"BGR 2x2", 24, ddsbytes::kRgb, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 2, 2,
         Pixels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         Pixels({3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255})},
        {"R5G6B5 2x2", 16, ddsbytes::kRgb, {0xF800, 0x07E0, 0x001F, 0}, 2, 2,
         Pixels({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}),
         Pixels({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})},
    };
    // Each row starts from the default header and overwrites only size, pixel size, flags and
    // masks.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ddsbytes::Header h;
        h.width = c.width;
        h.height = c.height;
        h.bitCount = c.bitCount;
        h.pfFlags = c.pfFlags;
        std::copy(c.masks, c.masks + 4, h.masks);
        ImageData image;
        std::string error;
        ASSERT_TRUE(Read(ddsbytes::Make(h, c.pixels), &image, &error)) << error;
        // Every masked format, whatever its stored bit count, becomes four bytes per pixel in
        // R8G8B8A8 with a single level.
        EXPECT_EQ(image.format, DXGI_FORMAT_R8G8B8A8_UNORM);
        ASSERT_EQ(image.levels.size(), 1u);
        EXPECT_EQ(image.levels[0], c.rgba);
    }
}

TEST(DdsReader, KeepsEveryMipLevelInFileOrder) {
    ddsbytes::Header h;
    h.width = 8;
    h.height = 4;
    h.mipCount = 4; // 8x4, 4x2, 2x1, 1x1
    h.pfFlags = ddsbytes::kFourCc;
    h.fourCc = ddsbytes::FourCc("DXT1");
    std::vector<uint8_t> payload;
    // Bytes per level are 8-byte 4x4 blocks, rounded up: 8x4 is two blocks, while 4x2, 2x1 and 1x1
    // are one block each.
    const size_t blocks[] = {2, 1, 1, 1};
    // Each level is filled with its index plus one, so a swapped, merged or shifted level fails
    // the comparison below.
    for (int level = 0; level < 4; ++level) payload.insert(payload.end(), blocks[level] * 8, uint8_t(level + 1));
    ImageData image;
    std::string error;
    ASSERT_TRUE(Read(ddsbytes::Make(h, payload), &image, &error)) << error;
    // The DXT1 code is read as BC1.
    EXPECT_EQ(image.format, DXGI_FORMAT_BC1_UNORM);
    ASSERT_EQ(image.levels.size(), 4u);
    for (size_t level = 0; level < 4; ++level)
        EXPECT_EQ(image.levels[level], std::vector<uint8_t>(blocks[level] * 8, uint8_t(level + 1))) << level;
}

// With the DX10 marker the format comes from the extended header's DXGI field rather than from the
// four-character code. The 16 payload bytes come back whole as level 0.
TEST(DdsReader, ReadsTheExtendedHeader) {
    ddsbytes::Header h;
    h.pfFlags = ddsbytes::kFourCc;
    h.fourCc = ddsbytes::FourCc("DX10");
    h.dx10 = true;
    h.dxgiFormat = DXGI_FORMAT_BC3_UNORM;
    ImageData image;
    std::string error;
    ASSERT_TRUE(Read(ddsbytes::Make(h, std::vector<uint8_t>(16, 7)), &image, &error)) << error;
    EXPECT_EQ(image.format, DXGI_FORMAT_BC3_UNORM);
    EXPECT_EQ(image.levels.at(0).size(), 16u);
}

TEST(DdsReader, RefusesDamagedHeaders) {
    auto base = [] {
        ddsbytes::Header h;
        return h;
    };
    // Each case changes one field of the default header. The reader must then fail and leave a
    // non-empty message.
    struct Case {
        const char* name;
        ddsbytes::Header header;
        size_t payload;
    };
    std::vector<Case> cases;
    // change is a generic lambda parameter, so each case can pass its own lambda type. The payload
    // defaults to 64 bytes of 1.
    auto add = [&](const char* name, auto change, size_t payload = 64) {
        Case c{name, base(), payload};
        change(c.header);
        cases.push_back(c);
    };
    add("zero width", [](ddsbytes::Header& h) { h.width = 0; });
    add("huge height", [](ddsbytes::Header& h) { h.height = 1u << 20; });
    add("more mips than the size allows", [](ddsbytes::Header& h) { h.mipCount = 4; });
    add("cube map", [](ddsbytes::Header& h) { h.caps2 = 0x200 | 0xFC00; });
    add("unknown compression", [](ddsbytes::Header& h) {
        h.pfFlags = ddsbytes::kFourCc;
        h.fourCc = ddsbytes::FourCc("ATI2");
    });
    add("8-bit pixels", [](ddsbytes::Header& h) { h.bitCount = 8; });
    add("split channel mask", [](ddsbytes::Header& h) { h.masks[0] = 0x00F0F000; });
    add("mask beyond the pixel", [](ddsbytes::Header& h) {
        h.bitCount = 16;
        h.masks[2] = 0x00FF0000;
    });
    add("array in the extended header", [](ddsbytes::Header& h) {
        h.pfFlags = ddsbytes::kFourCc;
        h.fourCc = ddsbytes::FourCc("DX10");
        h.dx10 = true;
        h.dxgiFormat = DXGI_FORMAT_R8G8B8A8_UNORM;
        h.arraySize = 6;
    });
    // Unchanged header with one payload byte fewer than the other cases.
    add("pixel data one byte short", [](ddsbytes::Header&) {}, 63);
    for (const Case& c : cases) {
        ImageData image;
        std::string error;
        EXPECT_FALSE(Read(ddsbytes::Make(c.header, std::vector<uint8_t>(c.payload, 1)), &image, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // A file from the default header whose first magic byte is then replaced.
    std::vector<uint8_t> wrongMagic = ddsbytes::Make(base(), std::vector<uint8_t>(64, 1));
    wrongMagic[0] = 'X';
    ImageData image;
    std::string error;
    EXPECT_FALSE(Read(wrongMagic, &image, &error));
}

TEST(DdsReader, EveryCutOfAFileFails) {
    ddsbytes::Header h;
    h.width = 8;
    h.height = 8;
    h.mipCount = 4;
    h.pfFlags = ddsbytes::kFourCc;
    h.fourCc = ddsbytes::FourCc("DX10");
    h.dx10 = true;
    h.dxgiFormat = DXGI_FORMAT_B8G8R8A8_UNORM;
    // (64 + 16 + 4 + 1) texels for 8x8, 4x4, 2x2 and 1x1, times 4 bytes of B8G8R8A8, gives 340
    // bytes of pixel data.
    const std::vector<uint8_t> file = ddsbytes::Make(h, std::vector<uint8_t>((64 + 16 + 4 + 1) * 4, 9));
    ImageData image;
    std::string error;
    // The whole file must read first, so each failure below comes from the cut alone.
    ASSERT_TRUE(Read(file, &image, &error)) << error;
    // Every prefix from empty to one byte short, so cuts fall inside the magic, both headers and
    // each level.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        std::vector<uint8_t> part(file.begin(), file.begin() + long(cut));
        // ReadDds is called directly on the exactly sized prefix. image and error are reused from
        // cut to cut.
        EXPECT_FALSE(ReadDds(part.data(), part.size(), &image, &error)) << "cut at " << cut;
    }
}

TEST(MipChain, AveragesBoxesDownToOneTexel) {
    ImageData image;
    image.format = DXGI_FORMAT_R8G8B8A8_UNORM;
    image.width = 3;
    image.height = 2;
    // Red channel 0..5 in row order; the other channels constant.
    std::vector<uint8_t> level0;
    // Red runs 0, 30, …, 150 in row order.
    for (uint8_t i = 0; i < 6; ++i) level0.insert(level0.end(), {uint8_t(i * 30), 7, 200, 255});
    image.levels.assign(1, level0);
    // 3x2 halves to 1x1 (3 / 2 and 2 / 2), so the chain gains exactly one level and stops there.
    BuildMipChain(&image);
    ASSERT_EQ(image.levels.size(), 2u);
    ASSERT_EQ(image.levels[1].size(), 4u); // 3x2 -> 1x1, covering all six texels
    EXPECT_EQ(image.levels[1][0], 75);     // (0+30+60+90+120+150)/6
    EXPECT_EQ(image.levels[1][1], 7);
    EXPECT_EQ(image.levels[1][2], 200);
    EXPECT_EQ(image.levels[1][3], 255);

    image.width = 4;
    image.height = 4;
    image.levels.assign(1, std::vector<uint8_t>(64, 0));
    // i < 8 covers the first two rows of four texels. Only the red byte of each texel is set; the
    // rest stay 0.
    for (int i = 0; i < 16; ++i) image.levels[0][i * 4] = uint8_t(i < 8 ? 0 : 100); // top half 0, bottom 100
    BuildMipChain(&image);
    // 4x4, 2x2 and 1x1.
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_EQ(image.levels[1][0], 0);       // 2x2: top-left
    // Byte 2 × 4 is the first texel of the 2x2 level's second row, the box over rows 2 and 3.
    EXPECT_EQ(image.levels[1][2 * 4], 100); // bottom-left
    // Average of 0, 0, 100 and 100.
    EXPECT_EQ(image.levels[2][0], 50);      // 1x1
}

TEST(BlockDecoder, DecodesColourAndAlphaBlocks) {
    // Colour block: c0 red, c1 blue, texels 0..3 use indices 0..3, the rest index 0.
    const uint8_t fourColour[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    const uint8_t threeColour[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00}; // c0 < c1
    // BC3 alpha: a0 255, a1 0 (eight-value mode); texels 0..3 use indices 0, 1, 2, 7.
    const uint8_t alphaBlock[8] = {255, 0, 0x88, 0x0E, 0x00, 0x00, 0x00, 0x00};
    struct Case {
        const char* name;
        DXGI_FORMAT format;
        std::vector<uint8_t> block;
        uint8_t texels[4][4];
    };
    // Joins two 8-byte halves; BC3 rows put the alpha half first, then the colour block.
    auto concat = [](const uint8_t* a, const uint8_t* b) {
        std::vector<uint8_t> v(a, a + 8);
        v.insert(v.end(), b, b + 8);
        return v;
    };
    // In four-colour mode texel 2 is two thirds c0 plus one third c1: 255 × 2 / 3 = 170 red and
    // 255 / 3 = 85 blue. In three-colour mode index 2 is the midpoint, 127, and index 3 is
    // transparent black. BC3 alpha with eight values gives index 1 = a1 = 0, index 2 = 6 / 7 of
    // 255 = 218.6 → 219 and index 7 = 1 / 7 of 255 = 36.4 → 36.
    const Case kCases[] = {
        {"BC1 four colours", DXGI_FORMAT_BC1_UNORM, std::vector<uint8_t>(fourColour, fourColour + 8),
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        {"BC1 three colours", DXGI_FORMAT_BC1_UNORM, std::vector<uint8_t>(threeColour, threeColour + 8),
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        {"BC3", DXGI_FORMAT_BC3_UNORM, concat(alphaBlock, fourColour),
         {{255, 0, 0, 255}, {0, 0, 255, 0}, {170, 0, 85, 219}, {85, 0, 170, 36}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ImageData image;
        image.format = c.format;
        image.width = 4;
        image.height = 4;
        image.levels.assign(1, c.block);
        DecompressBlocks(&image);
        // Decoding ends in R8G8B8A8 at 4 bytes per texel, 64 bytes for one 4x4 block.
        EXPECT_EQ(image.format, DXGI_FORMAT_R8G8B8A8_UNORM);
        ASSERT_EQ(image.levels.at(0).size(), 64u);
        for (int t = 0; t < 4; ++t) // the first row holds texels 0..3 of the block
            EXPECT_EQ(std::vector<uint8_t>(image.levels[0].begin() + 4 * t, image.levels[0].begin() + 4 * t + 4),
                      std::vector<uint8_t>(c.texels[t], c.texels[t] + 4))
                << "texel " << t;
        // A 2x2 image keeps only the block's covered corner.
        image.format = c.format;
        // The format was reset above because the first decode turned it into R8G8B8A8. Only the
        // block's top-left 2x2 texels are written, 16 bytes, with texel 1 still at bytes 4 to 7.
        image.width = image.height = 2;
        image.levels.assign(1, c.block);
        DecompressBlocks(&image);
        ASSERT_EQ(image.levels.at(0).size(), 16u);
        EXPECT_EQ(std::vector<uint8_t>(image.levels[0].begin() + 4, image.levels[0].begin() + 8),
                  std::vector<uint8_t>(c.texels[1], c.texels[1] + 4));
    }
}

} // namespace
