/*
 * Maps each accepted DXGI format to how OpenGL stores, uploads and reads it, using two fixed
 * tables that are searched linearly, and works out a mip level's row size and row count from a
 * table entry. Textures and vertex inputs look formats up here, and a null result means the format
 * is refused.
 */
#include "platform/GlFormats.h"

namespace vellgl {
namespace {

// Entries follow TextureFormat's field order: format, storage, pixel format, pixel type, bytes per
// unit, then the compressed, depth, stencil and typeless flags. Compressed entries leave pixel
// format and type at zero because they move through the compressed upload and read calls.
const TextureFormat kTextureFormats[] = {
    {DXGI_FORMAT_R8G8B8A8_UNORM, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, false, false, false},
    {DXGI_FORMAT_B8G8R8A8_UNORM, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, false, false, false},
    {DXGI_FORMAT_R32G32B32A32_FLOAT, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, false, false, false, false},
    {DXGI_FORMAT_R32_FLOAT, GL_R32F, GL_RED, GL_FLOAT, 4, false, false, false, false},
    {DXGI_FORMAT_R32_TYPELESS, GL_R32F, GL_RED, GL_FLOAT, 4, false, false, false, true},
    {DXGI_FORMAT_D32_FLOAT, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, false, true,
     false, false},
    {DXGI_FORMAT_D24_UNORM_S8_UINT, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4,
     false, true, true, false},
    {DXGI_FORMAT_BC1_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, true, false, false, false},
    {DXGI_FORMAT_BC2_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, true, false, false, false},
    {DXGI_FORMAT_BC3_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, true, false, false, false},
};

// R8G8B8A8_UNORM feeds bytes to the shader as normalised floats, while R8G8B8A8_UINT feeds the
// same bytes as integers.
const VertexFormat kVertexFormats[] = {
    {DXGI_FORMAT_R32G32B32A32_FLOAT, 4, GL_FLOAT, false, false, 16},
    {DXGI_FORMAT_R32G32B32_FLOAT, 3, GL_FLOAT, false, false, 12},
    {DXGI_FORMAT_R32G32_FLOAT, 2, GL_FLOAT, false, false, 8},
    {DXGI_FORMAT_R32_FLOAT, 1, GL_FLOAT, false, false, 4},
    {DXGI_FORMAT_R32G32B32A32_UINT, 4, GL_UNSIGNED_INT, false, true, 16},
    {DXGI_FORMAT_R32G32B32_UINT, 3, GL_UNSIGNED_INT, false, true, 12},
    {DXGI_FORMAT_R32G32_UINT, 2, GL_UNSIGNED_INT, false, true, 8},
    {DXGI_FORMAT_R32_UINT, 1, GL_UNSIGNED_INT, false, true, 4},
    {DXGI_FORMAT_R8G8B8A8_UNORM, 4, GL_UNSIGNED_BYTE, true, false, 4},
    {DXGI_FORMAT_R8G8B8A8_UINT, 4, GL_UNSIGNED_BYTE, false, true, 4},
};

} // namespace

const TextureFormat* FindTextureFormat(DXGI_FORMAT format) {
    // A linear scan, so a format listed twice would always resolve to its first entry.
    for (const TextureFormat& f : kTextureFormats)
        if (f.format == format) return &f;
    return nullptr;
}

GLenum TextureInternalFormat(const TextureFormat& format, UINT bindFlags) {
    // A typeless 32-bit texture that is rendered as depth must be stored as depth; its
    // shader-resource view then reads the depth value as R32_FLOAT.
    if (format.typeless && (bindFlags & D3D11_BIND_DEPTH_STENCIL)) return GL_DEPTH_COMPONENT32F;
    return format.internalFormat;
}

UINT RowBytes(const TextureFormat& format, UINT width) {
    // Width is rounded up to whole 4-pixel blocks. For example, BC1 at width 10 gives (10+3)/4 = 3
    // blocks, times 8 bytes, which is 24 bytes.
    if (format.compressed) return ((width + 3) / 4) * format.bytesPerUnit;
    return width * format.bytesPerUnit;
}

UINT RowCount(const TextureFormat& format, UINT height) {
    // Height 5 gives 2 block rows when compressed and 5 pixel rows otherwise.
    return format.compressed ? (height + 3) / 4 : height;
}

const VertexFormat* FindVertexFormat(DXGI_FORMAT format) {
    for (const VertexFormat& f : kVertexFormats)
        if (f.format == format) return &f;
    return nullptr;
}

} // namespace vellgl
