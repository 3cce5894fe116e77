// How each DXGI format the layer accepts is stored, uploaded and read in OpenGL.
#pragma once
#include <epoxy/gl.h>

#include "platform/d3d11.h"

namespace vellgl {

struct TextureFormat {
    DXGI_FORMAT format;
    GLenum internalFormat; // storage; R32_TYPELESS uses depthInternalFormat when bound as depth
    GLenum pixelFormat;    // client-side layout for uploads and read-back
    GLenum pixelType;
    UINT bytesPerUnit;     // per pixel, or per 4x4 block when compressed
    bool compressed;
    bool depth;
    bool stencil;
    bool typeless;
};

// Null for a format textures cannot use.
const TextureFormat* FindTextureFormat(DXGI_FORMAT format);

// The GL storage format of a texture of `format` with D3D11 bind flags `bindFlags`.
GLenum TextureInternalFormat(const TextureFormat& format, UINT bindFlags);

// Bytes of one row of pixels (or of 4x4 blocks) and the number of such rows in a level.
UINT RowBytes(const TextureFormat& format, UINT width);
UINT RowCount(const TextureFormat& format, UINT height);

struct VertexFormat {
    DXGI_FORMAT format;
    GLint components;
    GLenum type;
    bool normalized;
    bool integer; // read as integers (glVertexAttribIFormat)
    UINT bytes;
};

// Null for a format vertex inputs cannot use.
const VertexFormat* FindVertexFormat(DXGI_FORMAT format);

// D3D11's largest vertex: no stride is longer and no element ends beyond it.
constexpr UINT kMaxVertexBytes = 2048;

} // namespace vellgl
