// The static model file: little-endian vertex count V and index count I (32-bit each),
// then V records of position, normal and texture coordinate (32 bytes), then I 32-bit
// indices of a triangle list. There is no header or version.
#pragma once
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <istream>
#include <vector>

struct StaticModelVertex {
    DirectX::XMFLOAT3 position;
    DirectX::XMFLOAT3 normal;
    DirectX::XMFLOAT2 tex;
};
static_assert(sizeof(StaticModelVertex) == 32, "a file vertex record is 32 bytes");

// Reads a whole model from `in`. A stream shorter than its counts promise, or an index
// that points past the vertices, is a damaged file: the function returns false without
// reading past the end of the data or allocating more than the stream holds. Counts of
// zero are read as they are; the device refuses the empty buffers later.
bool ReadStaticModel(std::istream& in, std::vector<StaticModelVertex>* vertices,
                     std::vector<UINT>* indices);
