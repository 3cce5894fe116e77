// The immediate context: records D3D11 pipeline bindings (holding a reference on every
// bound object, as D3D does) and turns them into GL state when a draw is issued. A draw is
// checked whole before GL sees any of it: one GL would reject is skipped with a report, so
// it never runs with what an earlier draw left bound. The context remembers what GL holds
// (textures, samplers, uniform buffers, vertex buffers, index buffer, vertex array,
// programs, targets, fixed-function states) and sets only what changed.
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <utility>

#include "platform/GlDevice.h"
#include "platform/GlResources.h"
#include "platform/GlShaders.h"
#include "platform/GlStates.h"

namespace vellgl {

class GlContext final : public ID3D11DeviceContext {
public:
    explicit GlContext(GlDevice* device);
    ~GlContext() override;

    // The immediate context shares the device's reference count.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override { return device->AddRef(); }
    ULONG Release() override { return device->Release(); }
    void GetDevice(ID3D11Device** ppDevice) override;

    void IASetInputLayout(ID3D11InputLayout* pInputLayout) override;
    void IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppVertexBuffers,
                            const UINT* pStrides, const UINT* pOffsets) override;
    void IASetIndexBuffer(ID3D11Buffer* pIndexBuffer, DXGI_FORMAT Format, UINT Offset) override;
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY Topology) override;

    void VSSetShader(ID3D11VertexShader* pVertexShader, ID3D11ClassInstance* const* ppClassInstances,
                     UINT NumClassInstances) override;
    void VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) override;
    void VSSetShaderResources(UINT StartSlot, UINT NumViews,
                              ID3D11ShaderResourceView* const* ppShaderResourceViews) override;
    void VSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) override;

    void PSSetShader(ID3D11PixelShader* pPixelShader, ID3D11ClassInstance* const* ppClassInstances,
                     UINT NumClassInstances) override;
    void PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) override;
    void PSSetShaderResources(UINT StartSlot, UINT NumViews,
                              ID3D11ShaderResourceView* const* ppShaderResourceViews) override;
    void PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) override;

    void RSSetState(ID3D11RasterizerState* pRasterizerState) override;
    void RSSetViewports(UINT NumViewports, const D3D11_VIEWPORT* pViewports) override;

    void OMSetRenderTargets(UINT NumViews, ID3D11RenderTargetView* const* ppRenderTargetViews,
                            ID3D11DepthStencilView* pDepthStencilView) override;
    void OMGetRenderTargets(UINT NumViews, ID3D11RenderTargetView** ppRenderTargetViews,
                            ID3D11DepthStencilView** ppDepthStencilView) override;
    void OMSetBlendState(ID3D11BlendState* pBlendState, const FLOAT BlendFactor[4], UINT SampleMask) override;
    void OMSetDepthStencilState(ID3D11DepthStencilState* pDepthStencilState, UINT StencilRef) override;

    void ClearRenderTargetView(ID3D11RenderTargetView* pRenderTargetView, const FLOAT ColorRGBA[4]) override;
    void ClearDepthStencilView(ID3D11DepthStencilView* pDepthStencilView, UINT ClearFlags, FLOAT Depth,
                               UINT8 Stencil) override;

    HRESULT Map(ID3D11Resource* pResource, UINT Subresource, D3D11_MAP MapType, UINT MapFlags,
                D3D11_MAPPED_SUBRESOURCE* pMappedResource) override;
    void Unmap(ID3D11Resource* pResource, UINT Subresource) override;
    void CopyResource(ID3D11Resource* pDstResource, ID3D11Resource* pSrcResource) override;

    void Draw(UINT VertexCount, UINT StartVertexLocation) override;
    void DrawIndexed(UINT IndexCount, UINT StartIndexLocation, INT BaseVertexLocation) override;
    void DrawInstanced(UINT VertexCountPerInstance, UINT InstanceCount, UINT StartVertexLocation,
                       UINT StartInstanceLocation) override;
    void DrawIndexedInstanced(UINT IndexCountPerInstance, UINT InstanceCount, UINT StartIndexLocation,
                              INT BaseVertexLocation, UINT StartInstanceLocation) override;
    void Flush() override;

    // Drops every binding (and the references they hold).
    void ReleaseBindings();
    // Deletes the program pipelines that use the shader with this serial.
    void ForgetShader(uint64_t serial);
    // The references on `texture` that unbinding its render-target views would drop: one
    // for each such view that nothing but these bindings keeps.
    ULONG TargetReferencesTo(GlTexture2D* texture) const;
    // Unbinds every render-target view of `texture` (the swap chain does so before it
    // replaces its buffer, as DXGI does).
    void UnbindRenderTargetsOf(GlTexture2D* texture);

private:
    static constexpr UINT kVertexSlots = D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;
    static constexpr UINT kConstantSlots = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;
    static constexpr UINT kResourceSlots = D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT;
    static constexpr UINT kSamplerSlots = D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT;

    struct VertexBinding {
        GlBuffer* buffer = nullptr;
        UINT stride = 0;
        UINT offset = 0;
    };
    struct Stage {
        GlBuffer* constantBuffers[kConstantSlots] = {};
        GlShaderResourceView* views[kResourceSlots] = {};
        GlSamplerState* samplers[kSamplerSlots] = {};
    };
    enum { kVertexStage = 0, kPixelStage = 1 };
    // What GL holds on one texture unit: view and sampler state, by serial.
    struct UnitBinding {
        uint64_t view = 0;
        uint64_t sampler = 0;
    };
    // What the context's framebuffer has attached at one point: texture serial and level.
    struct Attachment {
        uint64_t texture = 0;
        UINT mip = 0;
        bool operator!=(const Attachment& o) const { return texture != o.texture || mip != o.mip; }
    };

    void SetConstantBuffers(int stage, UINT start, UINT count, ID3D11Buffer* const* buffers);
    void SetShaderResources(int stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views);
    void SetSamplers(int stage, UINT start, UINT count, ID3D11SamplerState* const* samplers);
    // Checks what a draw needs and applies it; false (with a report) when it cannot run.
    bool PrepareDraw(bool indexed);
    bool CheckBuffers(const GlVertexArray* array, bool indexed);
    bool CheckConstantBuffers(const TranslatedShader& shader, const Stage& stage);
    void ApplyTargets();
    void ApplyVertexArray(GlVertexArray* array, bool indexed);
    void ApplyStates();
    GLuint PipelineFor(GlVertexShader* vs, GlPixelShader* ps);
    void BindConstantBuffers(const TranslatedShader& shader, const Stage& stage);
    void BindTextures(const TranslatedShader& shader, int stage);

    GlDevice* device;
    GlInputLayout* inputLayout = nullptr;
    VertexBinding vertexBuffers[kVertexSlots];
    GlBuffer* indexBuffer = nullptr;
    DXGI_FORMAT indexFormat = DXGI_FORMAT_R32_UINT;
    UINT indexOffset = 0;
    D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    GlVertexShader* vertexShader = nullptr;
    GlPixelShader* pixelShader = nullptr;
    Stage stages[2];
    GlRasterizerState* rasterizerState = nullptr;
    GlBlendState* blendState = nullptr;
    FLOAT blendFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    UINT sampleMask = D3D11_DEFAULT_SAMPLE_MASK;
    GlDepthStencilState* depthStencilState = nullptr;
    UINT stencilRef = 0;
    D3D11_VIEWPORT viewports[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE] = {};
    UINT viewportCount = 0;
    bool viewportsValid = true;
    GlRenderTargetView* renderTargets[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    GlDepthStencilView* depthStencil = nullptr;

    // What GL holds; a draw sets only what differs.
    bool rasterizerDirty = true, blendDirty = true, blendColourDirty = true, sampleMaskDirty = true;
    bool depthDirty = true, viewportDirty = true, targetsDirty = true, targetsUsable = false;
    bool colourMasked = false, depthMasked = false; // GL's write masks keep something out
    GLuint framebuffer = 0;
    Attachment colourAttachments[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    Attachment depthAttachment;
    GLenum drawBuffers[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    GlVertexArray emptyVertexArray;
    uint64_t boundVertexArray = 0;
    std::map<std::pair<uint64_t, uint64_t>, GLuint> pipelines; // by (VS serial, PS serial)
    GLuint boundPipeline = 0;
    uint64_t uniformBuffers[kUniformBindings] = {};
    UnitBinding units[kTextureUnits];
};

} // namespace vellgl
