/*
 * Reads a static model from a stream and refuses damaged data. It first measures the bytes left
 * after the current position, then checks the two counts against that size before resizing
 * anything. It reads the vertex and index arrays directly into the vectors and finally checks that
 * each index stays inside the vertex range.
 */
#include "world/StaticModelFile.h"

#include <cstdint>

bool ReadStaticModel(std::istream& in, std::vector<StaticModelVertex>* vertices,
                     std::vector<UINT>* indices) {
    // The size is measured from the current position to the end, and the read position is put back
    // afterwards. Data before the model in the stream is therefore not counted.
    const std::streampos start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(start);
    // A failed tellg gives -1, so a stream that cannot seek is refused here.
    if (start < 0 || end < start) return false;
    const uint64_t available = static_cast<uint64_t>(end - start);

    uint32_t counts[2];
    if (available < sizeof(counts)) return false;
    in.read(reinterpret_cast<char*>(counts), sizeof(counts));
    // 64-bit sizes: 32 x V and 4 x I cannot wrap, so a huge count is simply too long.
    const uint64_t needed = sizeof(counts) + uint64_t(counts[0]) * sizeof(StaticModelVertex) +
                            uint64_t(counts[1]) * sizeof(UINT);
    if (!in || needed > available) return false;

    // The vectors are resized only after the size check. A count larger than the stream can hold
    // therefore never causes a large allocation.
    vertices->resize(counts[0]);
    indices->resize(counts[1]);
    in.read(reinterpret_cast<char*>(vertices->data()),
            std::streamsize(vertices->size() * sizeof(StaticModelVertex)));
    in.read(reinterpret_cast<char*>(indices->data()), std::streamsize(indices->size() * sizeof(UINT)));
    if (!in) return false;
    for (UINT index : *indices) {
        // Indices are checked against the vertex count. With V = 3, only the indices 0, 1 and 2
        // pass.
        if (index >= counts[0]) return false;
    }
    return true;
}
