// Descriptions of the two kinds of buffers the game makes: immutable ones filled once at
// creation, and dynamic ones the CPU rewrites with Map(discard).
#pragma once
#include "platform/d3d11.h"

inline D3D11_BUFFER_DESC ImmutableBufferDesc(UINT byteWidth, UINT bindFlags) {
    D3D11_BUFFER_DESC desc = {};
    desc.ByteWidth = byteWidth;
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = bindFlags;
    return desc;
}

inline D3D11_BUFFER_DESC DynamicBufferDesc(UINT byteWidth, UINT bindFlags) {
    D3D11_BUFFER_DESC desc = {};
    desc.ByteWidth = byteWidth;
    desc.Usage = D3D11_USAGE_DYNAMIC;
    desc.BindFlags = bindFlags;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    return desc;
}
