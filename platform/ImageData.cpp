/*
 * Handles texture images in memory: the byte size of each mip level, box-filtered mip chains for
 * R8G8B8A8 images, decoding of BC1/BC2/BC3 blocks to R8G8B8A8, and a DDS reader. ReadDds fills an
 * ImageData either with the file's raw block levels or with levels converted to R8G8B8A8 through
 * per-channel bit masks. DecompressBlocks and BuildMipChain then work on that image in place.
 * DecompressBlocks turns level 0 into R8G8B8A8 so that BuildMipChain can average it. FullMipCount
 * bounds both the levels a DDS file may declare and the chain BuildMipChain builds.
 */
#include "platform/ImageData.h"

#include <algorithm>

namespace vellgl {

// Block formats round each side up to whole 4 x 4 blocks: a 10 x 6 BC1 level is 3 x 2 blocks of 8
// bytes, 48 bytes. One R8G8B8A8 texel is 4 bytes.
uint64_t LevelBytes(DXGI_FORMAT format, uint32_t width, uint32_t height) {
    const uint64_t blocks = uint64_t((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM: return uint64_t(width) * height * 4;
    case DXGI_FORMAT_BC1_UNORM: return blocks * 8;
    case DXGI_FORMAT_BC2_UNORM:
    case DXGI_FORMAT_BC3_UNORM: return blocks * 16;
    default: return 0;
    }
}

// Counts one level, then one more for each halving of the longer side until it reaches 1. For
// example, 10 x 6 gives 10, 5, 2, 1, which is 4 levels. A 1 x 1 image gives 1.
uint32_t FullMipCount(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1) ++levels;
    return levels;
}

void BuildMipChain(ImageData* image) {
    // Keeps only level 0, which must be R8G8B8A8 of width x height x 4 bytes; any lower levels
    // already present are replaced.
    image->levels.resize(1);
    uint32_t w = image->width, h = image->height;
    const uint32_t count = FullMipCount(w, h);
    for (uint32_t level = 1; level < count; ++level) {
        // Taken anew on each pass because the push_back at the end may move the level vectors,
        // which would leave an older reference dangling.
        const std::vector<uint8_t>& src = image->levels[level - 1];
        // Halves each side but never goes below 1, so a 5 x 1 level becomes 2 x 1.
        const uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
        std::vector<uint8_t> dst(size_t(nw) * nh * 4);
        // Each texel averages the box of texels it covers above: 2 x 2, or 3 wide (high)
        // at the end of an odd row (column), so no texel is left out.
        for (uint32_t y = 0; y < nh; ++y) {
            // Rows use the same span rule as the columns below.
            const uint32_t y0 = y * h / nh, y1 = std::max(y0 + 1, (y + 1) * h / nh);
            for (uint32_t x = 0; x < nw; ++x) {
                // Source span of this texel. For w = 5 and nw = 2, texel 0 takes columns 0..1 and
                // texel 1 takes columns 2..4 (x0 = 2, x1 = 5). When w is 1, the max keeps a span
                // of one column.
                const uint32_t x0 = x * w / nw, x1 = std::max(x0 + 1, (x + 1) * w / nw);
                const uint32_t n = (y1 - y0) * (x1 - x0);
                for (uint32_t c = 0; c < 4; ++c) {
                    uint32_t sum = 0;
                    for (uint32_t sy = y0; sy < y1; ++sy)
                        for (uint32_t sx = x0; sx < x1; ++sx) sum += src[(size_t(sy) * w + sx) * 4 + c];
                    // Rounds to nearest by adding half the count first: a 2 x 3 box (n = 6) with a
                    // sum of 1000 gives (1000 + 3) / 6 = 167.
                    dst[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + n / 2) / n);
                }
            }
        }
        image->levels.push_back(std::move(dst));
        // The new level is the source size for the next pass.
        w = nw;
        h = nh;
    }
}

namespace {

// Little-endian reads of block and header fields.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// Widens the 5-6-5 bit fields of a colour endpoint to 0..255 by scaling with truncation: red 31
// gives 255, and red 16 gives 4080 / 31 = 131.
void Expand565(uint16_t c, uint8_t rgb[3]) {
    rgb[0] = uint8_t(((c >> 11) & 31) * 255 / 31);
    rgb[1] = uint8_t(((c >> 5) & 63) * 255 / 63);
    rgb[2] = uint8_t((c & 31) * 255 / 31);
}

// Colours of one BC colour block into 16 RGBA texels (alpha 255, or 0 for the transparent
// entry of a three-colour BC1 block).
void DecodeColourBlock(const uint8_t* block, bool allowThreeColour, uint8_t out[16][4]) {
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    // Four-colour mode applies when c0 > c1, and always for BC2 and BC3 blocks. The two middle
    // entries lie a third and two thirds of the way from c0 to c1, rounded.
    if (c0 > c1 || !allowThreeColour) {
        for (int i = 0; i < 3; ++i) {
            palette[2][i] = uint8_t((2 * palette[0][i] + palette[1][i] + 1) / 3);
            palette[3][i] = uint8_t((palette[0][i] + 2 * palette[1][i] + 1) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    } else {
        // Three-colour mode of BC1, used when c0 <= c1 (equal endpoints included): entry 2 is the
        // midpoint and entry 3 is transparent black.
        for (int i = 0; i < 3; ++i) {
            palette[2][i] = uint8_t((palette[0][i] + palette[1][i]) / 2);
            palette[3][i] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = 0;
    }
    // Two index bits per texel, with texel 0 in the lowest bits; texels run in row order, as
    // DecompressBlocks places them.
    const uint32_t indices = Read32(block + 4);
    for (int t = 0; t < 16; ++t) std::copy(palette[(indices >> (2 * t)) & 3], palette[(indices >> (2 * t)) & 3] + 4, out[t]);
}

void DecodeAlphaBlock(const uint8_t* block, bool interpolated, uint8_t out[16][4]) {
    if (!interpolated) { // BC2: 4 bits per texel
        // Low nibble first within each byte; multiplying by 17 stretches 0..15 exactly over 0..255
        // (15 x 17 = 255).
        for (int t = 0; t < 16; ++t) out[t][3] = uint8_t(((block[t / 2] >> ((t & 1) * 4)) & 15) * 17);
        return;
    }
    const uint8_t a0 = block[0], a1 = block[1];
    uint8_t palette[8] = {a0, a1};
    // When a0 > a1 there are six interpolated steps between the endpoints; for a0 = 255 and a1 =
    // 0, entry 2 is (6 x 255 + 3) / 7 = 219. Otherwise there are four steps plus fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) palette[i + 1] = uint8_t(((7 - i) * a0 + i * a1 + 3) / 7);
    } else {
        for (int i = 1; i < 5; ++i) palette[i + 1] = uint8_t(((5 - i) * a0 + i * a1 + 2) / 5);
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t bits = 0;
    // The 16 three-bit indices fill the six bytes after the endpoints, gathered here into one
    // 48-bit value.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t) out[t][3] = palette[(bits >> (3 * t)) & 7];
}

} // namespace

// Requires level 0 to hold bw x bh whole blocks; only level 0 is decoded.
void DecompressBlocks(ImageData* image) {
    const uint32_t w = image->width, h = image->height;
    const bool bc1 = image->format == DXGI_FORMAT_BC1_UNORM;
    const size_t blockBytes = bc1 ? 8 : 16;
    const std::vector<uint8_t>& src = image->levels[0];
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    const uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4;
    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            const uint8_t* block = &src[(size_t(by) * bw + bx) * blockBytes];
            uint8_t texels[16][4];
            // BC1 blocks hold colour only. BC2 and BC3 blocks put 8 bytes of alpha before the 8
            // bytes of colour, hence block + 8.
            DecodeColourBlock(bc1 ? block : block + 8, bc1, texels);
            // DecodeAlphaBlock overwrites only the alpha byte, so it must run after the colour
            // decode, which set alpha to 255.
            if (!bc1) DecodeAlphaBlock(block, image->format == DXGI_FORMAT_BC3_UNORM, texels);
            for (uint32_t t = 0; t < 16; ++t) {
                const uint32_t x = bx * 4 + t % 4, y = by * 4 + t / 4;
                // Edge blocks of an image whose size is not a multiple of 4 hang past its border,
                // and their outside texels are dropped. A 6-wide image keeps 2 of each row of 4 in
                // the second block column.
                if (x < w && y < h) std::copy(texels[t], texels[t] + 4, &rgba[(size_t(y) * w + x) * 4]);
            }
        }
    }
    image->format = DXGI_FORMAT_R8G8B8A8_UNORM;
    // Any lower compressed levels are discarded, so the caller must rebuild the chain.
    image->levels.assign(1, std::move(rgba));
}

// ---------------------------------------------------------------------------------------
// DDS
// ---------------------------------------------------------------------------------------
namespace {

constexpr uint32_t kMagic = 0x20534444;          // "DDS "
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kFlagMipMapCount = 0x20000;   // DDSD_MIPMAPCOUNT
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCc = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;
constexpr uint32_t kMaxSize = 16384;

// Packs four characters the way Read32 reads them, first character in the lowest byte, so a code
// compares directly with the header field.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) | (uint32_t(uint8_t(d)) << 24);
}

// One channel of a masked pixel: where it sits and how wide it is.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// The shift is the count of zero bits below the mask, and the width is the run of ones after it:
// 0x07E0 gives shift 5, bits 6. A zero mask is an absent channel and succeeds. Masks with gaps, or
// wider than 8 bits, fail.
bool MakeChannel(uint32_t mask, Channel* c) {
    c->mask = mask;
    if (!mask) return true;
    while (!((mask >> c->shift) & 1)) ++c->shift;
    uint32_t m = mask >> c->shift;
    while (m & 1) {
        ++c->bits;
        m >>= 1;
    }
    return m == 0 && c->bits <= 8; // one contiguous run of at most 8 bits
}

// Scales the field from 0..max to 0..255 with rounding: a 6-bit value of 32 gives (32 x 255 + 31)
// / 63 = 130. An absent channel yields `absent`.
uint8_t Extract(uint32_t pixel, const Channel& c, uint8_t absent) {
    if (!c.mask) return absent;
    const uint32_t v = (pixel & c.mask) >> c.shift;
    const uint32_t max = (1u << c.bits) - 1;
    return uint8_t((v * 255 + max / 2) / max);
}

} // namespace

bool ReadDds(const uint8_t* data, size_t size, ImageData* out, std::string* error) {
    // *out is written only after every level has been read, so any failure leaves it untouched.
    auto fail = [&](const char* why) {
        *error = why;
        return false;
    };
    // The size check covers the magic and the whole fixed header, so every header field read below
    // lies inside the data.
    if (size < 4 + kHeaderSize || Read32(data) != kMagic) return fail("not a DDS file");
    const uint8_t* h = data + 4;
    // Both size fields must match the fixed layout that the fixed offsets below assume.
    if (Read32(h) != kHeaderSize || Read32(h + 72) != kPixelFormatSize) return fail("damaged DDS header");
    const uint32_t flags = Read32(h + 4);
    const uint32_t height = Read32(h + 8), width = Read32(h + 12);
    const uint32_t mipCount = Read32(h + 24);
    const uint8_t* pf = h + 72;
    const uint32_t pfFlags = Read32(pf + 4), fourCc = Read32(pf + 8), bitCount = Read32(pf + 12);
    const uint32_t caps2 = Read32(h + 108);
    if (width == 0 || height == 0 || width > kMaxSize || height > kMaxSize) return fail("DDS size out of range");
    if (caps2 & (kCaps2CubeMap | kCaps2Volume)) return fail("cube-map and volume DDS files are not supported");

    // The file's mip count is used only when its flag is set and it is non-zero; otherwise only
    // level 0 is read. Capping it at FullMipCount keeps the shifts below meaningful.
    uint32_t levels = (flags & kFlagMipMapCount) && mipCount > 0 ? mipCount : 1;
    if (levels > FullMipCount(width, height)) return fail("DDS mip count larger than its size allows");

    size_t offset = 4 + kHeaderSize;
    // UNKNOWN marks the converted path: pixels are read through channels and bytesPerPixel and
    // stored as R8G8B8A8.
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    Channel channels[4];
    uint32_t bytesPerPixel = 0;
    if (pfFlags & kPfFourCc) {
        if (fourCc == FourCc('D', 'X', 'T', '1')) {
            format = DXGI_FORMAT_BC1_UNORM;
        } else if (fourCc == FourCc('D', 'X', 'T', '3')) {
            format = DXGI_FORMAT_BC2_UNORM;
        } else if (fourCc == FourCc('D', 'X', 'T', '5')) {
            format = DXGI_FORMAT_BC3_UNORM;
        } else if (fourCc == FourCc('D', 'X', '1', '0')) {
            // The extended header is 20 bytes following the fixed one, and the texel data starts
            // after it.
            if (size < offset + 20) return fail("truncated DDS extended header");
            const uint32_t dxgi = Read32(data + offset), dimension = Read32(data + offset + 4);
            const uint32_t arraySize = Read32(data + offset + 12);
            offset += 20;
            if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D || arraySize > 1)
                return fail("only single 2-D DDS textures are supported");
            switch (dxgi) {
            case DXGI_FORMAT_BC1_UNORM:
            case DXGI_FORMAT_BC2_UNORM:
            case DXGI_FORMAT_BC3_UNORM: format = DXGI_FORMAT(dxgi); break;
            // Uncompressed DX10 formats reuse the mask conversion with fixed byte masks. Each mask
            // is one contiguous 8-bit run, so MakeChannel's result needs no check.
            case DXGI_FORMAT_R8G8B8A8_UNORM:
                bytesPerPixel = 4;
                MakeChannel(0x000000FF, &channels[0]);
                MakeChannel(0x0000FF00, &channels[1]);
                MakeChannel(0x00FF0000, &channels[2]);
                MakeChannel(0xFF000000, &channels[3]);
                break;
            case DXGI_FORMAT_B8G8R8A8_UNORM:
                bytesPerPixel = 4;
                MakeChannel(0x00FF0000, &channels[0]);
                MakeChannel(0x0000FF00, &channels[1]);
                MakeChannel(0x000000FF, &channels[2]);
                MakeChannel(0xFF000000, &channels[3]);
                break;
            default: return fail("unsupported DDS pixel format");
            }
        } else {
            return fail("unsupported DDS compression");
        }
    } else if (pfFlags & kPfRgb) {
        if (bitCount != 16 && bitCount != 24 && bitCount != 32) return fail("unsupported DDS bit count");
        bytesPerPixel = bitCount / 8;
        // The alpha mask is used only with the alpha-pixels flag; otherwise alpha is absent and
        // reads as 255.
        const uint32_t alphaMask = (pfFlags & kPfAlphaPixels) ? Read32(pf + 28) : 0;
        if (!MakeChannel(Read32(pf + 16), &channels[0]) || !MakeChannel(Read32(pf + 20), &channels[1]) ||
            !MakeChannel(Read32(pf + 24), &channels[2]) || !MakeChannel(alphaMask, &channels[3]))
            return fail("unsupported DDS channel masks");
        // Each mask must fit in the bytes read per pixel: a 16-bit pixel allows masks up to
        // 0xFFFF.
        const uint64_t limit = bitCount == 32 ? 0xFFFFFFFFull : (1ull << bitCount) - 1;
        for (const Channel& c : channels)
            if (c.mask > limit) return fail("DDS channel mask wider than the pixel");
    } else {
        return fail("unsupported DDS pixel format");
    }

    ImageData image;
    image.width = width;
    image.height = height;
    image.format = format == DXGI_FORMAT_UNKNOWN ? DXGI_FORMAT_R8G8B8A8_UNORM : format;
    for (uint32_t level = 0; level < levels; ++level) {
        // Level sizes halve per level but never go below 1.
        const uint32_t lw = std::max(1u, width >> level), lh = std::max(1u, height >> level);
        const uint64_t bytes = format != DXGI_FORMAT_UNKNOWN ? LevelBytes(format, lw, lh)
                                                             : uint64_t(lw) * lh * bytesPerPixel;
        // offset never exceeds size here, because it only grows by amounts checked against the
        // bytes left, so the subtraction cannot wrap.
        if (bytes > size - offset) return fail("DDS data shorter than its header says");
        const uint8_t* src = data + offset;
        if (format != DXGI_FORMAT_UNKNOWN) {
            image.levels.emplace_back(src, src + bytes);
        } else {
            std::vector<uint8_t> rgba(size_t(lw) * lh * 4);
            for (size_t p = 0; p < size_t(lw) * lh; ++p) {
                uint32_t pixel = 0;
                // Assembles the pixel little-endian from its 2, 3 or 4 bytes.
                for (uint32_t b = 0; b < bytesPerPixel; ++b) pixel |= uint32_t(src[p * bytesPerPixel + b]) << (8 * b);
                rgba[p * 4 + 0] = Extract(pixel, channels[0], 0);
                rgba[p * 4 + 1] = Extract(pixel, channels[1], 0);
                rgba[p * 4 + 2] = Extract(pixel, channels[2], 0);
                rgba[p * 4 + 3] = Extract(pixel, channels[3], 255);
            }
            image.levels.push_back(std::move(rgba));
        }
        // Levels follow one another with no padding.
        offset += size_t(bytes);
    }
    *out = std::move(image);
    return true;
}

} // namespace vellgl
