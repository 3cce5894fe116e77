/*
 * Implements buffers, 2D textures and the render-target, depth-stencil and shader-resource views
 * over them, turning each D3D11 creation description into GL objects. Every Create checks the
 * whole description before allocating anything, and returns S_FALSE with no object when the output
 * pointer is null. Staging resources live only in CPU vectors and get no GL name. Dynamic buffers
 * keep a CPU shadow that Unmap pushes to GL, while default and immutable resources live only in
 * GL. CopyFrom picks a CPU copy, read-back, upload or GL-to-GL copy depending on which side is
 * staging, and views hold a reference on their texture until they are destroyed.
 */
#include "platform/GlResources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ImageData.h"

namespace vellgl {
namespace {

// Copies `rows` rows of `rowBytes` from a source laid out with `pitch` bytes per row.
void CopyRows(uint8_t* dst, const void* src, UINT pitch, UINT rowBytes, UINT rows) {
    const uint8_t* s = static_cast<const uint8_t*>(src);
    // Row r is read at r*pitch and written at r*rowBytes, which drops any padding in the source.
    // The offsets are computed in size_t so large images do not wrap a 32-bit product.
    for (UINT r = 0; r < rows; ++r) std::memcpy(dst + size_t(r) * rowBytes, s + size_t(r) * pitch, rowBytes);
}

} // namespace

// ---------------------------------------------------------------------------------------
// GlBuffer
// ---------------------------------------------------------------------------------------
HRESULT GlBuffer::Create(GlDevice* device, const D3D11_BUFFER_DESC* pDesc,
                         const D3D11_SUBRESOURCE_DATA* pInitialData, ID3D11Buffer** ppBuffer) {
    // Zero-sized buffers and any MiscFlags at all are refused.
    if (!pDesc || pDesc->ByteWidth == 0 || pDesc->MiscFlags != 0) return E_INVALIDARG;
    const D3D11_BUFFER_DESC& d = *pDesc;
    const UINT knownBinds = D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER;
    if (d.BindFlags & ~knownBinds) return E_INVALIDARG;
    // A constant buffer is bound as nothing else, is a whole number of 16-byte registers
    // and holds at most 4096 of them.
    if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) &&
        (d.BindFlags != D3D11_BIND_CONSTANT_BUFFER || d.ByteWidth % 16 != 0 || d.ByteWidth > 65536))
        return E_INVALIDARG;
    // If initial data is given, it must point at bytes; ByteWidth bytes are later read from it.
    if (pInitialData && !pInitialData->pSysMem) return E_INVALIDARG;
    // Immutable buffers need initial data and no CPU access. Default buffers need no CPU access.
    // Dynamic buffers need exactly write access. Staging buffers take no bind flags and only read
    // and/or write access. Every usage except staging needs at least one bind flag.
    switch (d.Usage) {
    case D3D11_USAGE_IMMUTABLE:
        if (!pInitialData || d.CPUAccessFlags != 0 || d.BindFlags == 0) return E_INVALIDARG;
        break;
    case D3D11_USAGE_DEFAULT:
        if (d.CPUAccessFlags != 0 || d.BindFlags == 0) return E_INVALIDARG;
        break;
    case D3D11_USAGE_DYNAMIC:
        if (d.CPUAccessFlags != D3D11_CPU_ACCESS_WRITE || d.BindFlags == 0) return E_INVALIDARG;
        break;
    case D3D11_USAGE_STAGING:
        if (d.BindFlags != 0 || d.CPUAccessFlags == 0 ||
            (d.CPUAccessFlags & ~(D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE)))
            return E_INVALIDARG;
        break;
    default:
        return E_INVALIDARG;
    }
    // A null output pointer means the caller only wants validation, so nothing is created.
    if (!ppBuffer) return S_FALSE;

    GlBuffer* buffer = new GlBuffer(device, d);
    const void* init = pInitialData ? pInitialData->pSysMem : nullptr;
    // Staging and dynamic buffers keep a full-size CPU copy, zero-filled when there is no initial
    // data. Map hands out this copy.
    if (d.Usage == D3D11_USAGE_STAGING || d.Usage == D3D11_USAGE_DYNAMIC) {
        buffer->cpuData.assign(d.ByteWidth, 0);
        if (init) std::memcpy(buffer->cpuData.data(), init, d.ByteWidth);
    }
    // A staging buffer gets no GL buffer, so its name stays zero and the destructor skips the
    // delete.
    if (d.Usage != D3D11_USAGE_STAGING) {
        glCreateBuffers(1, &buffer->name);
        if (d.Usage == D3D11_USAGE_DYNAMIC) {
            // Dynamic buffers use respecifiable storage so that Unmap after a discard can hand GL
            // fresh storage.
            glNamedBufferData(buffer->name, d.ByteWidth, buffer->cpuData.data(), GL_STREAM_DRAW);
        } else {
            std::vector<uint8_t> zeros;
            if (!init) zeros.assign(d.ByteWidth, 0);
            // Immutable storage, zero-filled when no data is given. Only default buffers get
            // GL_DYNAMIC_STORAGE_BIT, which GL requires before glNamedBufferSubData may change the
            // contents.
            glNamedBufferStorage(buffer->name, d.ByteWidth, init ? init : zeros.data(),
                                 d.Usage == D3D11_USAGE_DEFAULT ? GL_DYNAMIC_STORAGE_BIT : 0);
        }
    }
    *ppBuffer = buffer;
    return S_OK;
}

GlBuffer::~GlBuffer() {
    if (name) glDeleteBuffers(1, &name);
}

void GlBuffer::GetType(D3D11_RESOURCE_DIMENSION* pResourceDimension) {
    *pResourceDimension = D3D11_RESOURCE_DIMENSION_BUFFER;
}

void GlBuffer::GetDesc(D3D11_BUFFER_DESC* pDesc) { *pDesc = desc; }

HRESULT GlBuffer::Map(D3D11_MAP mapType, D3D11_MAPPED_SUBRESOURCE* out) {
    // A buffer maps once at a time; a second Map before Unmap fails.
    if (mapped) return E_INVALIDARG;
    bool allowed = false;
    if (desc.Usage == D3D11_USAGE_DYNAMIC) {
        // Constant buffers only take discard; vertex and index buffers may also append.
        allowed = mapType == D3D11_MAP_WRITE_DISCARD ||
                  (mapType == D3D11_MAP_WRITE_NO_OVERWRITE && !(desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER));
    } else if (desc.Usage == D3D11_USAGE_STAGING) {
        // For staging buffers, READ needs read access, WRITE needs write access and READ_WRITE
        // needs both. Default and immutable buffers fall through with allowed false, so they never
        // map.
        bool canRead = desc.CPUAccessFlags & D3D11_CPU_ACCESS_READ;
        bool canWrite = desc.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE;
        allowed = (mapType == D3D11_MAP_READ && canRead) || (mapType == D3D11_MAP_WRITE && canWrite) ||
                  (mapType == D3D11_MAP_READ_WRITE && canRead && canWrite);
    }
    if (!allowed) return E_INVALIDARG;
    mapped = true;
    mappedAs = mapType;
    // With a null out the buffer still counts as mapped. Both pitches report the whole buffer
    // size.
    if (out) {
        out->pData = cpuData.data();
        out->RowPitch = desc.ByteWidth;
        out->DepthPitch = desc.ByteWidth;
    }
    return S_OK;
}

void GlBuffer::Unmap() {
    if (!mapped) return;
    mapped = false;
    // Staging data already lives in the CPU copy, so there is nothing to push to GL.
    if (desc.Usage != D3D11_USAGE_DYNAMIC) return;
    // Both paths upload the whole shadow, whatever range was written. Discard replaces the
    // storage, while NO_OVERWRITE rewrites it in place.
    if (mappedAs == D3D11_MAP_WRITE_DISCARD)
        glNamedBufferData(name, desc.ByteWidth, cpuData.data(), GL_STREAM_DRAW); // fresh storage
    else
        glNamedBufferSubData(name, 0, desc.ByteWidth, cpuData.data());
}

void GlBuffer::CopyFrom(GlBuffer* source) {
    // The byte count is the destination's ByteWidth; nothing here compares it with the source's
    // size.
    const UINT size = desc.ByteWidth;
    const bool srcCpu = source->desc.Usage == D3D11_USAGE_STAGING;
    const bool dstCpu = desc.Usage == D3D11_USAGE_STAGING;
    if (srcCpu && dstCpu) {
        cpuData = source->cpuData;
    } else if (dstCpu) {
        // GL source into a staging destination reads the GL contents straight into the CPU copy.
        glGetNamedBufferSubData(source->name, 0, size, cpuData.data());
    } else if (srcCpu) {
        // A dynamic destination also updates its shadow, so that a later NO_OVERWRITE Unmap does
        // not push stale bytes back over the copy.
        if (desc.Usage == D3D11_USAGE_DYNAMIC) cpuData = source->cpuData;
        glNamedBufferSubData(name, 0, size, source->cpuData.data());
    } else {
        glCopyNamedBufferSubData(source->name, name, 0, 0, size);
        // Reads the copied bytes back into a dynamic destination's shadow for the same reason.
        if (desc.Usage == D3D11_USAGE_DYNAMIC) glGetNamedBufferSubData(name, 0, size, cpuData.data());
    }
}

// ---------------------------------------------------------------------------------------
// GlTexture2D
// ---------------------------------------------------------------------------------------
HRESULT GlTexture2D::Create(GlDevice* device, const D3D11_TEXTURE2D_DESC* pDesc,
                            const D3D11_SUBRESOURCE_DATA* pInitialData,
                            ID3D11Texture2D** ppTexture2D) {
    if (!pDesc) return E_INVALIDARG;
    // Works on a copy so that MipLevels 0 can be replaced by the real count before the description
    // is stored.
    D3D11_TEXTURE2D_DESC d = *pDesc;
    const TextureFormat* fmt = FindTextureFormat(d.Format);
    const UINT maxSize = device->Limits().maxTextureSize;
    // Only single-slice textures with no misc flags are accepted, each side within the driver's
    // limit.
    if (!fmt || d.Width == 0 || d.Height == 0 || d.Width > maxSize || d.Height > maxSize || d.ArraySize != 1 ||
        d.MiscFlags != 0)
        return E_INVALIDARG;
    // BC formats depend on the s3tc extension; when it is absent they are refused with a one-time
    // report.
    if (fmt->compressed && !device->Limits().s3tc) {
        device->ReportOnce("BC1-BC3 textures need GL_EXT_texture_compression_s3tc, which this GL driver lacks; "
                           "such textures are refused");
        return E_INVALIDARG;
    }
    const UINT binds = d.BindFlags;
    const UINT samples = d.SampleDesc.Count;
    // A sample count of zero or any nonzero quality is refused.
    if (samples == 0 || d.SampleDesc.Quality != 0) return E_INVALIDARG;
    const UINT fullLevels = FullMipCount(d.Width, d.Height);
    // MipLevels 0 asks for the full chain from FullMipCount, or a single level when multisampled.
    if (d.MipLevels == 0) d.MipLevels = samples > 1 ? 1 : fullLevels;
    if (d.MipLevels > fullLevels) return E_INVALIDARG;
    // A multisampled texture needs one level, no initial data, an uncompressed format and default
    // usage. GL must also support that sample count for the storage actually used, so a typeless
    // texture bound as depth is checked as depth.
    if (samples > 1 && (d.MipLevels != 1 || pInitialData || fmt->compressed || d.Usage != D3D11_USAGE_DEFAULT ||
                        !device->SupportsSamples(TextureInternalFormat(*fmt, binds), samples)))
        return E_INVALIDARG;

    if (binds & ~(D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL))
        return E_INVALIDARG;
    // Typeless formats can be depth targets because TextureInternalFormat stores them as depth
    // when they are bound that way.
    const bool depthCapable = fmt->depth || fmt->typeless;
    if ((binds & D3D11_BIND_RENDER_TARGET) && (binds & D3D11_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
    // A render target cannot also be a depth target, and needs a plain colour format.
    if ((binds & D3D11_BIND_RENDER_TARGET) && (fmt->depth || fmt->compressed || fmt->typeless))
        return E_INVALIDARG;
    if ((binds & D3D11_BIND_DEPTH_STENCIL) && !depthCapable) return E_INVALIDARG;
    // Depth formats are sampled only through a typeless texture and a typed view.
    if ((binds & D3D11_BIND_SHADER_RESOURCE) && fmt->depth) return E_INVALIDARG;

    // Default usage allows no CPU access. Immutable needs initial data and no render or depth
    // binding. Staging takes no binds and only read and/or write access. Dynamic and any other
    // usage are refused.
    switch (d.Usage) {
    case D3D11_USAGE_DEFAULT:
        if (d.CPUAccessFlags != 0) return E_INVALIDARG;
        break;
    case D3D11_USAGE_IMMUTABLE:
        if (!pInitialData || d.CPUAccessFlags != 0 ||
            (binds & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL)))
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_STAGING:
        if (binds != 0 || d.CPUAccessFlags == 0 ||
            (d.CPUAccessFlags & ~(D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE)))
            return E_INVALIDARG;
        break;
    default: // dynamic textures are not provided
        return E_INVALIDARG;
    }
    if (pInitialData) {
        // Initial data for depth-capable formats is accepted only by staging textures.
        if (depthCapable && d.Usage != D3D11_USAGE_STAGING) return E_INVALIDARG;
        // pInitialData is read as one entry per mip level. Each pitch must cover the packed row,
        // so RGBA8 at width 100 needs at least 100 bytes at level 2, where the width is 25.
        for (UINT level = 0; level < d.MipLevels; ++level) {
            const D3D11_SUBRESOURCE_DATA& s = pInitialData[level];
            UINT width = std::max(1u, d.Width >> level);
            if (!s.pSysMem || s.SysMemPitch < RowBytes(*fmt, width)) return E_INVALIDARG;
        }
    }
    if (!ppTexture2D) return S_FALSE;

    GlTexture2D* texture = new GlTexture2D(device, d, fmt);
    // Each staging level is a zeroed, packed vector of rowBytes*rows, and initial data is repacked
    // into it without its padding.
    if (d.Usage == D3D11_USAGE_STAGING) {
        texture->levels.resize(d.MipLevels);
        texture->mappedLevels.assign(d.MipLevels, false);
        for (UINT level = 0; level < d.MipLevels; ++level) {
            UINT rowBytes = RowBytes(*fmt, texture->LevelWidth(level));
            UINT rows = RowCount(*fmt, texture->LevelHeight(level));
            texture->levels[level].assign(size_t(rowBytes) * rows, 0);
            if (pInitialData)
                CopyRows(texture->levels[level].data(), pInitialData[level].pSysMem,
                         pInitialData[level].SysMemPitch, rowBytes, rows);
        }
    } else {
        // For example, R32_TYPELESS with a depth bind is stored as GL_DEPTH_COMPONENT32F, and R32F
        // otherwise.
        texture->internalFormat = TextureInternalFormat(*fmt, binds);
        texture->target = samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
        glCreateTextures(texture->target, 1, &texture->name);
        if (samples > 1) {
            // GL_TRUE fixes sample locations across the whole image.
            glTextureStorage2DMultisample(texture->name, samples, texture->internalFormat, d.Width,
                                          d.Height, GL_TRUE);
        } else {
            glTextureStorage2D(texture->name, d.MipLevels, texture->internalFormat, d.Width, d.Height);
            // Limits sampling to the levels actually allocated.
            glTextureParameteri(texture->name, GL_TEXTURE_MAX_LEVEL, d.MipLevels - 1);
        }
        if (pInitialData)
            for (UINT level = 0; level < d.MipLevels; ++level)
                texture->Upload(level, pInitialData[level].pSysMem, pInitialData[level].SysMemPitch);
    }
    *ppTexture2D = texture;
    return S_OK;
}

GlTexture2D::~GlTexture2D() {
    // Staging textures have no GL name.
    if (name) glDeleteTextures(1, &name);
}

void GlTexture2D::GetType(D3D11_RESOURCE_DIMENSION* pResourceDimension) {
    *pResourceDimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D;
}

void GlTexture2D::GetDesc(D3D11_TEXTURE2D_DESC* pDesc) { *pDesc = desc; }

// Each level halves the size, rounding down, with a floor of 1. A width of 100 is 12 at level 3
// and 1 from level 7 on.
UINT GlTexture2D::LevelWidth(UINT level) const { return std::max(1u, desc.Width >> level); }
UINT GlTexture2D::LevelHeight(UINT level) const { return std::max(1u, desc.Height >> level); }

void GlTexture2D::Upload(UINT level, const void* data, UINT pitch) {
    const UINT width = LevelWidth(level), height = LevelHeight(level);
    const UINT rowBytes = RowBytes(*format, width), rows = RowCount(*format, height);
    std::vector<uint8_t> packed;
    // A padded source is repacked into a temporary so that GL receives contiguous rows.
    if (pitch != rowBytes) {
        packed.resize(size_t(rowBytes) * rows);
        CopyRows(packed.data(), data, pitch, rowBytes, rows);
        data = packed.data();
    }
    if (format->compressed)
        glCompressedTextureSubImage2D(name, level, 0, 0, width, height, internalFormat,
                                      GLsizei(rowBytes * rows), data);
    else
        glTextureSubImage2D(name, level, 0, 0, width, height, format->pixelFormat,
                            format->pixelType, data);
}

void GlTexture2D::Download(UINT level, std::vector<uint8_t>* out) {
    // The read size is the size of the destination vector. GL refuses the read when the level
    // needs more bytes than that.
    const GLsizei size = GLsizei(out->size());
    // The read must see every earlier write, as a Map of D3D's staging copy does. Mesa's
    // software rasteriser can still be running a colour clear of this texture on its own
    // threads when the read starts (seen when a depth clear followed it), so wait for all
    // queued work first.
    glFinish();
    if (format->compressed) {
        glGetCompressedTextureImage(name, level, size, out->data());
    } else if (internalFormat == GL_DEPTH_COMPONENT32F) {
        glGetTextureImage(name, level, GL_DEPTH_COMPONENT, GL_FLOAT, size, out->data());
    } else if (internalFormat == GL_DEPTH24_STENCIL8) {
        glGetTextureImage(name, level, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, size, out->data());
        // GL packs depth in the high 24 bits; D3D keeps it in the low 24 and stencil above.
        for (size_t i = 0; i + 4 <= out->size(); i += 4) {
            uint32_t v;
            std::memcpy(&v, out->data() + i, 4);
            // For example, 0x12345678, with depth 0x123456 and stencil 0x78, becomes 0x78123456.
            v = (v >> 8) | ((v & 0xFFu) << 24);
            std::memcpy(out->data() + i, &v, 4);
        }
    } else {
        glGetTextureImage(name, level, format->pixelFormat, format->pixelType, size, out->data());
    }
}

HRESULT GlTexture2D::Map(UINT subresource, D3D11_MAP mapType, D3D11_MAPPED_SUBRESOURCE* out) {
    // Only staging textures map, and each level maps at most once until it is unmapped. The
    // subresource index is the mip level because array textures are refused.
    if (!IsStaging() || subresource >= desc.MipLevels || mappedLevels[subresource]) return E_INVALIDARG;
    bool canRead = desc.CPUAccessFlags & D3D11_CPU_ACCESS_READ;
    bool canWrite = desc.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE;
    bool allowed = (mapType == D3D11_MAP_READ && canRead) || (mapType == D3D11_MAP_WRITE && canWrite) ||
                   (mapType == D3D11_MAP_READ_WRITE && canRead && canWrite);
    if (!allowed) return E_INVALIDARG;
    mappedLevels[subresource] = true;
    if (out) {
        out->pData = levels[subresource].data();
        // Rows are packed, so the pitch is the level's row size and DepthPitch is the whole level.
        out->RowPitch = RowBytes(*format, LevelWidth(subresource));
        out->DepthPitch = UINT(levels[subresource].size());
    }
    return S_OK;
}

void GlTexture2D::Unmap(UINT subresource) {
    // Unmap only clears the flag; staging data needs no GL work. Out-of-range levels are ignored.
    if (IsStaging() && subresource < desc.MipLevels) mappedLevels[subresource] = false;
}

void GlTexture2D::CopyFrom(GlTexture2D* source) {
    const bool srcCpu = source->IsStaging(), dstCpu = IsStaging();
    // Copies every level of the destination's chain; nothing here compares the two descriptions.
    for (UINT level = 0; level < desc.MipLevels; ++level) {
        if (srcCpu && dstCpu) {
            levels[level] = source->levels[level];
        } else if (dstCpu) {
            // The read into the staging level is sized by that level's vector.
            source->Download(level, &levels[level]);
        } else if (srcCpu) {
            // The format is the same for every level, so this returns before any level is copied.
            if (format->depth || format->typeless) {
                std::fprintf(stderr, "CopyResource: uploading depth data is not supported\n");
                return;
            }
            // Staging rows are packed, so the pitch passed is the level's row size.
            Upload(level, source->levels[level].data(), RowBytes(*format, LevelWidth(level)));
        } else {
            // Copies the full level between the two GL textures, one layer deep.
            glCopyImageSubData(source->name, source->target, level, 0, 0, 0, name, target, level, 0,
                               0, 0, LevelWidth(level), LevelHeight(level), 1);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------------------
GlTexture2D* AsTexture2D(ID3D11Resource* resource) {
    if (!resource) return nullptr;
    D3D11_RESOURCE_DIMENSION dimension;
    resource->GetType(&dimension);
    if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D) return nullptr;
    // The dimension is checked before the cast, which takes any resource reporting TEXTURE2D to be
    // a GlTexture2D.
    return static_cast<GlTexture2D*>(static_cast<ID3D11Texture2D*>(resource));
}

GlBuffer* AsBuffer(ID3D11Resource* resource) {
    if (!resource) return nullptr;
    D3D11_RESOURCE_DIMENSION dimension;
    resource->GetType(&dimension);
    if (dimension != D3D11_RESOURCE_DIMENSION_BUFFER) return nullptr;
    return static_cast<GlBuffer*>(static_cast<ID3D11Buffer*>(resource));
}

GlRenderTargetView::GlRenderTargetView(GlDevice* device, GlTexture2D* texture, UINT mipSlice)
    : DeviceChild(device), texture(texture), mipSlice(mipSlice) {
    // Holds the texture while the view exists; the destructor deletes the framebuffer and then
    // releases it.
    texture->AddRef();
    // Each view owns a framebuffer that draws to the chosen mip on colour attachment 0.
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture->Name(), mipSlice);
    glNamedFramebufferDrawBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
}

GlRenderTargetView::~GlRenderTargetView() {
    glDeleteFramebuffers(1, &framebuffer);
    texture->Release();
}

HRESULT GlRenderTargetView::Create(GlDevice* device, ID3D11Resource* pResource,
                                   const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                   ID3D11RenderTargetView** ppRTView) {
    GlTexture2D* texture = AsTexture2D(pResource);
    if (!texture || !(texture->Desc().BindFlags & D3D11_BIND_RENDER_TARGET)) return E_INVALIDARG;
    const bool multisampled = texture->Desc().SampleDesc.Count > 1;
    UINT mip = 0;
    if (pDesc) {
        // The view format may only be UNKNOWN or the texture's own format.
        if (pDesc->Format != DXGI_FORMAT_UNKNOWN && pDesc->Format != texture->Desc().Format)
            return E_INVALIDARG;
        // A multisampled view must be TEXTURE2DMS and uses mip 0. Otherwise the mip must exist,
        // and a null description selects mip 0.
        if (multisampled) {
            if (pDesc->ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2DMS) return E_INVALIDARG;
        } else {
            if (pDesc->ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D) return E_INVALIDARG;
            mip = pDesc->Texture2D.MipSlice;
            if (mip >= texture->Desc().MipLevels) return E_INVALIDARG;
        }
    }
    if (!ppRTView) return S_FALSE;
    *ppRTView = new GlRenderTargetView(device, texture, mip);
    return S_OK;
}

void GlRenderTargetView::GetResource(ID3D11Resource** ppResource) {
    texture->AddRef();
    *ppResource = texture;
}

GlDepthStencilView::GlDepthStencilView(GlDevice* device, GlTexture2D* texture, UINT mipSlice)
    : DeviceChild(device), texture(texture), mipSlice(mipSlice) {
    texture->AddRef();
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, Attachment(), texture->Name(), mipSlice);
    // A depth-only framebuffer: no colour buffer is drawn or read.
    glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
    glNamedFramebufferReadBuffer(framebuffer, GL_NONE);
}

GlDepthStencilView::~GlDepthStencilView() {
    glDeleteFramebuffers(1, &framebuffer);
    texture->Release();
}

HRESULT GlDepthStencilView::Create(GlDevice* device, ID3D11Resource* pResource,
                                   const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                   ID3D11DepthStencilView** ppDepthStencilView) {
    GlTexture2D* texture = AsTexture2D(pResource);
    if (!texture || !(texture->Desc().BindFlags & D3D11_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
    const bool multisampled = texture->Desc().SampleDesc.Count > 1;
    const bool typeless = texture->Format().typeless;
    UINT mip = 0;
    if (pDesc) {
        // Typeless textures, which hold depth storage, must be viewed as D32_FLOAT. Typed ones
        // take their own format or UNKNOWN, and any Flags are refused.
        DXGI_FORMAT expected = typeless ? DXGI_FORMAT_D32_FLOAT : texture->Desc().Format;
        bool formatOk = pDesc->Format == expected || (!typeless && pDesc->Format == DXGI_FORMAT_UNKNOWN);
        if (!formatOk || pDesc->Flags != 0) return E_INVALIDARG;
        if (multisampled) {
            if (pDesc->ViewDimension != D3D11_DSV_DIMENSION_TEXTURE2DMS) return E_INVALIDARG;
        } else {
            if (pDesc->ViewDimension != D3D11_DSV_DIMENSION_TEXTURE2D) return E_INVALIDARG;
            mip = pDesc->Texture2D.MipSlice;
            if (mip >= texture->Desc().MipLevels) return E_INVALIDARG;
        }
    } else if (typeless) {
        return E_INVALIDARG; // a typeless texture needs a typed view
    }
    if (!ppDepthStencilView) return S_FALSE;
    *ppDepthStencilView = new GlDepthStencilView(device, texture, mip);
    return S_OK;
}

void GlDepthStencilView::GetResource(ID3D11Resource** ppResource) {
    texture->AddRef();
    *ppResource = texture;
}

GlShaderResourceView::GlShaderResourceView(GlDevice* device, GlTexture2D* texture)
    : DeviceChild(device), texture(texture) {
    // The view holds the texture until its destructor releases it.
    texture->AddRef();
}

GlShaderResourceView::~GlShaderResourceView() {
    if (viewName) glDeleteTextures(1, &viewName);
    texture->Release();
}

HRESULT GlShaderResourceView::Create(GlDevice* device, ID3D11Resource* pResource,
                                     const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                     ID3D11ShaderResourceView** ppSRView) {
    GlTexture2D* texture = AsTexture2D(pResource);
    // Needs the shader-resource bind; multisampled textures are refused.
    if (!texture || !(texture->Desc().BindFlags & D3D11_BIND_SHADER_RESOURCE) ||
        texture->Desc().SampleDesc.Count > 1)
        return E_INVALIDARG;
    const bool typeless = texture->Format().typeless;
    const UINT totalLevels = texture->Desc().MipLevels;
    UINT first = 0, count = totalLevels;
    if (pDesc) {
        // A typeless texture is read as R32_FLOAT, which returns its depth values.
        DXGI_FORMAT expected = typeless ? DXGI_FORMAT_R32_FLOAT : texture->Desc().Format;
        bool formatOk = pDesc->Format == expected || (!typeless && pDesc->Format == DXGI_FORMAT_UNKNOWN);
        if (!formatOk || pDesc->ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D) return E_INVALIDARG;
        first = pDesc->Texture2D.MostDetailedMip;
        if (first >= totalLevels) return E_INVALIDARG;
        // -1 means all the remaining levels. With 5 levels and a first level of 2, count is 3, and
        // a count of 4 is refused.
        count = pDesc->Texture2D.MipLevels == UINT(-1) ? totalLevels - first : pDesc->Texture2D.MipLevels;
        if (count == 0 || count > totalLevels - first) return E_INVALIDARG;
    } else if (typeless) {
        return E_INVALIDARG;
    }
    if (!ppSRView) return S_FALSE;
    GlShaderResourceView* view = new GlShaderResourceView(device, texture);
    // A GL texture view is made only for a partial mip range; viewName stays zero when the whole
    // chain is viewed.
    if (first != 0 || count != totalLevels) {
        glGenTextures(1, &view->viewName);
        // Views levels first to first+count-1 as one layer, in the texture's own storage format.
        glTextureView(view->viewName, GL_TEXTURE_2D, texture->Name(), texture->InternalFormat(),
                      first, count, 0, 1);
    }
    *ppSRView = view;
    return S_OK;
}

void GlShaderResourceView::GetResource(ID3D11Resource** ppResource) {
    // The caller receives its own reference on the texture.
    texture->AddRef();
    *ppResource = texture;
}

} // namespace vellgl
