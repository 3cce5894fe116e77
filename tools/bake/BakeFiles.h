// Small file helpers shared by the bake steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Creates `path` and its parents; true when the folder exists afterwards.
bool MakeDirectories(const std::string& path);

// Writes `bytes` to `path` (creating parent folders) only when the content differs,
// so unchanged resources keep their timestamps.
bool WriteFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes);

// Appends little-endian raw values to a byte vector.
class ByteWriter {
public:
    template <typename T> void Put(const T& value) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<uint8_t> bytes;
};
