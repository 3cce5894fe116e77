// Appends raw little-endian values to a byte vector (bool as one byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteWriter {
public:
    template <typename T> void Put(const T& value) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void Put(bool value) { bytes.push_back(value ? 1 : 0); }
    void PutBytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<uint8_t> bytes;
};
