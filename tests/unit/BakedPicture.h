// Reads a baked screen picture: an uncompressed 32-bit DDS (blue, green, red, alpha byte
// order, one level) as the baker writes the menu and HUD art.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct Texel {
    int r, g, b, a;
};

struct BakedPicture {
    int width = 0, height = 0;
    std::vector<Texel> texels; // rows top to bottom

    const Texel& At(int x, int y) const { return texels[size_t(y) * width + x]; }

    // Texels of [x0, x1) × [y0, y1) that pass `test`.
    template <typename Test> int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

inline ::testing::AssertionResult LoadPicture(const std::string& path, BakedPicture* picture) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    if (file.size() < 128 || std::memcmp(file.data(), "DDS ", 4) != 0 || u32(88) != 32 || u32(92) != 0x00FF0000u)
        return ::testing::AssertionFailure() << path << " is not a 32-bit BGRA DDS";
    picture->height = int(u32(12));
    picture->width = int(u32(16));
    if (file.size() != 128 + size_t(picture->width) * picture->height * 4)
        return ::testing::AssertionFailure() << path << " has " << file.size() << " bytes";
    picture->texels.clear();
    for (size_t i = 128; i < file.size(); i += 4)
        picture->texels.push_back(Texel{file[i + 2], file[i + 1], file[i], file[i + 3]});
    return ::testing::AssertionSuccess();
}
