// A reference-counted block of bytes handed out as ID3D10Blob: compiled shader code or
// compiler messages.
#pragma once
#include "platform/unknown.h"

#include <vector>

class Blob : public RefCounted<ID3D10Blob> {
public:
    Blob(const void* data, size_t size);
    void* GetBufferPointer() override;
    SIZE_T GetBufferSize() override;

private:
    std::vector<unsigned char> bytes;
};
