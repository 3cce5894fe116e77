// Buffers, 2-D textures and the three kinds of views over them.
#pragma once
#include <epoxy/gl.h>

#include <vector>

#include "platform/GlDeviceChild.h"
#include "platform/GlFormats.h"

namespace vellgl {

// A GL buffer, or CPU memory for staging usage. Dynamic buffers keep a CPU copy that Map
// hands out; Unmap uploads it into fresh storage (the old contents are discarded).
class GlBuffer final : public DeviceChild<ID3D11Buffer> {
public:
    static HRESULT Create(GlDevice* device, const D3D11_BUFFER_DESC* pDesc,
                          const D3D11_SUBRESOURCE_DATA* pInitialData, ID3D11Buffer** ppBuffer);
    ~GlBuffer() override;

    void GetType(D3D11_RESOURCE_DIMENSION* pResourceDimension) override;
    void GetDesc(D3D11_BUFFER_DESC* pDesc) override;

    HRESULT Map(D3D11_MAP mapType, D3D11_MAPPED_SUBRESOURCE* mapped);
    void Unmap();
    // Copies the whole contents of `source`, which has the same size.
    void CopyFrom(GlBuffer* source);

    GLuint Name() const { return name; }
    const D3D11_BUFFER_DESC& Desc() const { return desc; }

private:
    GlBuffer(GlDevice* device, const D3D11_BUFFER_DESC& desc) : DeviceChild(device), desc(desc) {}

    D3D11_BUFFER_DESC desc;
    GLuint name = 0;
    std::vector<uint8_t> cpuData; // dynamic: the mapped copy; staging: the contents
    bool mapped = false;
    D3D11_MAP mappedAs = D3D11_MAP_READ;
};

// A GL texture (single- or multisampled), or CPU memory per mip level for staging usage.
class GlTexture2D final : public DeviceChild<ID3D11Texture2D> {
public:
    static HRESULT Create(GlDevice* device, const D3D11_TEXTURE2D_DESC* pDesc,
                          const D3D11_SUBRESOURCE_DATA* pInitialData,
                          ID3D11Texture2D** ppTexture2D);
    ~GlTexture2D() override;

    void GetType(D3D11_RESOURCE_DIMENSION* pResourceDimension) override;
    void GetDesc(D3D11_TEXTURE2D_DESC* pDesc) override;

    HRESULT Map(UINT subresource, D3D11_MAP mapType, D3D11_MAPPED_SUBRESOURCE* mapped);
    void Unmap(UINT subresource);
    // Copies every level of `source`, which matches in size, levels, samples and format.
    void CopyFrom(GlTexture2D* source);

    GLuint Name() const { return name; }
    GLenum Target() const { return target; }
    GLenum InternalFormat() const { return internalFormat; }
    const D3D11_TEXTURE2D_DESC& Desc() const { return desc; }
    const TextureFormat& Format() const { return *format; }
    UINT LevelWidth(UINT level) const;
    UINT LevelHeight(UINT level) const;

private:
    GlTexture2D(GlDevice* device, const D3D11_TEXTURE2D_DESC& desc, const TextureFormat* format)
        : DeviceChild(device), desc(desc), format(format) {}
    bool IsStaging() const { return desc.Usage == D3D11_USAGE_STAGING; }
    void Upload(UINT level, const void* data, UINT pitch);
    void Download(UINT level, std::vector<uint8_t>* out);

    D3D11_TEXTURE2D_DESC desc;
    const TextureFormat* format;
    GLenum target = GL_TEXTURE_2D;
    GLenum internalFormat = 0;
    GLuint name = 0;
    std::vector<std::vector<uint8_t>> levels; // staging contents, one per mip level
    std::vector<bool> mappedLevels;
};

class GlRenderTargetView final : public DeviceChild<ID3D11RenderTargetView> {
public:
    static HRESULT Create(GlDevice* device, ID3D11Resource* pResource,
                          const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                          ID3D11RenderTargetView** ppRTView);
    ~GlRenderTargetView() override;
    void GetResource(ID3D11Resource** ppResource) override;

    GlTexture2D* Texture() const { return texture; }
    UINT MipSlice() const { return mipSlice; }
    // A framebuffer with just this view attached, used to clear it.
    GLuint Framebuffer() const { return framebuffer; }

private:
    GlRenderTargetView(GlDevice* device, GlTexture2D* texture, UINT mipSlice);
    GlTexture2D* texture;
    UINT mipSlice;
    GLuint framebuffer = 0;
};

class GlDepthStencilView final : public DeviceChild<ID3D11DepthStencilView> {
public:
    static HRESULT Create(GlDevice* device, ID3D11Resource* pResource,
                          const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                          ID3D11DepthStencilView** ppDepthStencilView);
    ~GlDepthStencilView() override;
    void GetResource(ID3D11Resource** ppResource) override;

    GlTexture2D* Texture() const { return texture; }
    UINT MipSlice() const { return mipSlice; }
    bool HasStencil() const { return texture->Format().stencil; }
    // GL_DEPTH_STENCIL_ATTACHMENT or GL_DEPTH_ATTACHMENT.
    GLenum Attachment() const { return HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT; }
    GLuint Framebuffer() const { return framebuffer; }

private:
    GlDepthStencilView(GlDevice* device, GlTexture2D* texture, UINT mipSlice);
    GlTexture2D* texture;
    UINT mipSlice;
    GLuint framebuffer = 0;
};

class GlShaderResourceView final : public DeviceChild<ID3D11ShaderResourceView> {
public:
    static HRESULT Create(GlDevice* device, ID3D11Resource* pResource,
                          const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                          ID3D11ShaderResourceView** ppSRView);
    ~GlShaderResourceView() override;
    void GetResource(ID3D11Resource** ppResource) override;

    GlTexture2D* Texture() const { return texture; }
    // The texture the shaders sample: the resource's own, or a GL view of a mip range.
    GLuint Name() const { return viewName ? viewName : texture->Name(); }

private:
    GlShaderResourceView(GlDevice* device, GlTexture2D* texture);
    GlTexture2D* texture;
    GLuint viewName = 0;
};

// The texture behind a resource pointer, or null when it is not a 2-D texture.
GlTexture2D* AsTexture2D(ID3D11Resource* resource);
GlBuffer* AsBuffer(ID3D11Resource* resource);

} // namespace vellgl
