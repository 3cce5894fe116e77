// The device: owns the OpenGL 4.5 core context (made on a hidden SDL window) and the
// immediate context, and creates every resource, view, shader and state object.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/d3d11.h"

struct SDL_Window;

namespace vellgl {

class GlContext;

struct GlLimits {
    UINT maxTextureSize = 16384; // D3D11's limit, or the driver's when smaller
    UINT vertexSlots = D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT; // likewise
    float maxAnisotropy = 1.0f;
    bool anisotropic = false;
    bool polygonOffsetClamp = false;
    bool s3tc = false; // the BC1-BC3 formats
};

// Reference counting follows D3D11: the public count covers the device and its immediate
// context; every object the device created holds a private reference so that the GL
// context outlives the last GL object. When the public count drops to zero the immediate
// context lets go of its bindings, and the device is destroyed once no child remains.
class GlDevice final : public ID3D11Device {
public:
    // Creates the GL context; returns null and fills `error` with a reason on failure. With
    // `debug` GL's own error messages reach ReportOnce.
    static GlDevice* Create(D3D_FEATURE_LEVEL featureLevel, bool debug, const char** error);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                         ID3D11Buffer** ppBuffer) override;
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc,
                            const D3D11_SUBRESOURCE_DATA* pInitialData,
                            ID3D11Texture2D** ppTexture2D) override;
    HRESULT CreateShaderResourceView(ID3D11Resource* pResource,
                                     const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                     ID3D11ShaderResourceView** ppSRView) override;
    HRESULT CreateRenderTargetView(ID3D11Resource* pResource,
                                   const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                   ID3D11RenderTargetView** ppRTView) override;
    HRESULT CreateDepthStencilView(ID3D11Resource* pResource,
                                   const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                   ID3D11DepthStencilView** ppDepthStencilView) override;
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                              const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                              ID3D11InputLayout** ppInputLayout) override;
    HRESULT CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                               ID3D11ClassLinkage* pClassLinkage,
                               ID3D11VertexShader** ppVertexShader) override;
    HRESULT CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                              ID3D11ClassLinkage* pClassLinkage,
                              ID3D11PixelShader** ppPixelShader) override;
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc,
                             ID3D11BlendState** ppBlendState) override;
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                    ID3D11DepthStencilState** ppDepthStencilState) override;
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                  ID3D11RasterizerState** ppRasterizerState) override;
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc,
                               ID3D11SamplerState** ppSamplerState) override;
    HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT Format, UINT SampleCount,
                                          UINT* pNumQualityLevels) override;
    D3D_FEATURE_LEVEL GetFeatureLevel() override;
    void GetImmediateContext(ID3D11DeviceContext** ppImmediateContext) override;

    // Private references held by the objects this device created.
    void AddChild();
    void ReleaseChild();

    GlContext* Context() { return context.get(); }
    const GlLimits& Limits() const { return limits; }
    // Whether GL stores `internalFormat` multisampled with `count` samples.
    bool SupportsSamples(GLenum internalFormat, UINT count) const;
    // Writes a problem to standard error, the first time it occurs only.
    void ReportOnce(const std::string& message);
    // True once GL has reported that the context was reset (lost); stays true.
    bool Lost();
    // A fresh number for each shader, used as a cache key that is never reused.
    uint64_t NextSerial() { return ++serial; }

    // Makes the GL context current on `window`; on the device's own hidden window for null.
    bool MakeCurrent(SDL_Window* window);
    // Makes the GL context current again if it is not (SDL drops it when the window it was
    // current on is destroyed), so that GL objects can still be deleted.
    void EnsureCurrent();

private:
    GlDevice() = default;
    ~GlDevice();
    void DestroyIfUnused();
    bool CreateGlContext(bool debug);
    void ReadLimits();

    ULONG publicRefs = 1;
    ULONG childRefs = 0;
    bool releasingBindings = false;
    D3D_FEATURE_LEVEL featureLevel = D3D_FEATURE_LEVEL_11_0;
    SDL_Window* hiddenWindow = nullptr;
    void* glContext = nullptr;
    bool videoInitialised = false;
    std::unique_ptr<GlContext> context;
    GlLimits limits;
    uint64_t serial = 0;
    std::set<std::string> reported;
    bool lost = false;
};

} // namespace vellgl
