/*
 * Creates output folders and writes baked files, skipping the write when the bytes on disk already
 * match. WriteFileIfChanged first makes the folders before the last slash with MakeDirectories,
 * then reads and compares any existing file before it truncates and writes.
 */
#include "tools/bake/BakeFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

bool MakeDirectories(const std::string& path) {
    // Each prefix that ends at a slash, and then the whole path, goes to mkdir, so "a/b/c" gives
    // "a", "a/b" and "a/b/c"; mkdir errors are ignored and stat decides the result.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            mkdir(part.c_str(), 0755);
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash))) {
        std::fprintf(stderr, "vellbake: cannot create the folder of %s\n", path.c_str());
        return false;
    }
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            // An identical file is left untouched and counts as success.
            if (old == bytes) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "vellbake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
