// The animated model file, little-endian with no header or version: vertex count V, index
// count I, bone count B (at most 32), clip count K, the K frame counts, V 44-byte vertex
// records, I 32-bit indices (a triangle list), B signed parents (-1 for a root), B offset
// records, then the key records of every clip (clip by clip, frame by frame, bone by
// bone). Offset and key records are a translation (3 floats) and a rotation quaternion
// (x, y, z, w). A key is a bone's transform relative to its parent; an offset takes a
// model-space vertex into its bone's bind space.
#pragma once
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct AnimVertex {
    DirectX::XMFLOAT3 position;
    DirectX::XMFLOAT3 normal;
    DirectX::XMFLOAT2 tex;
    float weight;     // of bone index 0; bone index 1 takes 1 - weight
    UINT bones[2];
};
static_assert(sizeof(AnimVertex) == 44, "a file vertex record is 44 bytes");

struct AnimKey {
    DirectX::XMFLOAT3 translation;
    DirectX::XMFLOAT4 rotation;
};
static_assert(sizeof(AnimKey) == 28, "a file key record is 28 bytes");

constexpr UINT maxAnimBones = 32;

struct AnimModelData {
    std::vector<AnimVertex> vertices;
    std::vector<UINT> indices;
    std::vector<int> parents;                 // B entries
    std::vector<AnimKey> offsets;             // B entries
    std::vector<UINT> framesAmount;           // K entries
    std::vector<std::vector<AnimKey>> clips;  // K entries of framesAmount[n] × B keys
};

// Why a file was refused. Each reason has the failure text the loader pushes.
enum class AnimFileError {
    None,
    NotOpen,        // "fin.is_open()"
    TooManyBones,   // "bonesAmount <= 32"
    EndInKeys,      // "!fin.eof()": the file ends inside the key records
    TrailingBytes,  // "fin.eof()": four or more bytes follow the last key record
    Damaged,        // counts that do not fit the file, no clips, an empty clip, a vertex
                    // bone index at or above B, an index at or above V
};
const wchar_t* AnimFileErrorText(AnimFileError error);

// Parses a whole file image. Never reads past `size` and never allocates more than the
// bytes present can fill.
AnimFileError ReadAnimModelBytes(const uint8_t* data, size_t size, AnimModelData* out);
AnimFileError ReadAnimModelFile(const wchar_t* path, AnimModelData* out);
// The file image of a model (the content baker writes its characters with it).
std::vector<uint8_t> WriteAnimModelBytes(const AnimModelData& model);
