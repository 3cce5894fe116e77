/*
 * Turns wide resource paths into UTF-8 strings with forward slashes, and reads whole files through
 * the C library.
 */
#include "platform/NativePath.h"

#include <cstdio>

std::string NativePath(const wchar_t* path) {
    std::string out;
    for (; *path; ++path) {
        char32_t c = static_cast<char32_t>(*path);
        if (c == U'\\') c = U'/';
        // Encodes each code as UTF-8 by range: one byte below 0x80, two below 0x800, three below
        // 0x10000, else four. For example, U+00E9 gives 0xC3 0xA9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Reads in 64 KiB pieces until fread returns 0. After a read error, the bytes read before it
    // stay appended, but the result is false.
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
