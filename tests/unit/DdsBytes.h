// Builds DDS files in memory for tests: the 128-byte header (with an optional DX10
// extension) followed by the given payload.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace ddsbytes {

// Pixel format flag bits written at offset 80: kFourCc for a four-character format, kRgb for
// uncompressed masks, and kAlphaPixels to mark the alpha mask as valid.
constexpr uint32_t kFourCc = 0x4, kRgb = 0x40, kAlphaPixels = 0x1;

// Packs four characters with the first in the lowest byte. s must hold at least four characters.
inline uint32_t FourCc(const char* s) {
    return uint32_t(uint8_t(s[0])) | (uint32_t(uint8_t(s[1])) << 8) | (uint32_t(uint8_t(s[2])) << 16) |
           (uint32_t(uint8_t(s[3])) << 24);
}

// The defaults describe a 4x4, single-level, 32-bit uncompressed texture. dx10 adds the 20-byte
// extension after the header.
struct Header {
    uint32_t width = 4, height = 4, mipCount = 1;
    uint32_t pfFlags = kRgb | kAlphaPixels;
    uint32_t fourCc = 0;
    uint32_t bitCount = 32;
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; // B8G8R8A8 in memory
    uint32_t caps2 = 0;
    bool dx10 = false;
    uint32_t dxgiFormat = 0, dimension = 3, arraySize = 1;
};

// The buffer must already reach at + 4. Make sizes it before any Put.
inline void Put(std::vector<uint8_t>* out, size_t at, uint32_t v) { std::memcpy(out->data() + at, &v, 4); }

inline std::vector<uint8_t> Make(const Header& h, const std::vector<uint8_t>& payload) {
    // Zero-filled, so every field not written stays 0. The size is the magic plus the 124-byte
    // header, plus 20 for the extension.
    std::vector<uint8_t> out(128 + (h.dx10 ? 20 : 0), 0);
    std::memcpy(out.data(), "DDS ", 4);
    Put(&out, 4, 124);
    // Caps, height, width and pixel format flags are always set. The mipmap count flag is added
    // only when there is more than one level.
    Put(&out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (h.mipCount > 1 ? 0x20000u : 0u));
    Put(&out, 12, h.height);
    Put(&out, 16, h.width);
    Put(&out, 28, h.mipCount);
    Put(&out, 76, 32);
    Put(&out, 80, h.pfFlags);
    Put(&out, 84, h.fourCc);
    Put(&out, 88, h.bitCount);
    for (int i = 0; i < 4; ++i) Put(&out, 92 + 4 * i, h.masks[i]);
    Put(&out, 108, 0x1000);
    Put(&out, 112, h.caps2);
    // The extension fields: format at 128, dimension at 132, array size at 140. The words at 136
    // and 144 stay zero.
    if (h.dx10) {
        Put(&out, 128, h.dxgiFormat);
        Put(&out, 132, h.dimension);
        Put(&out, 140, h.arraySize);
    }
    // The payload follows the header directly, with no padding.
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace ddsbytes
