/*
 * Carries out D3D11 immediate-context calls on OpenGL. The binding calls only store pointers,
 * taking a reference on each through AssignRef, and set dirty flags; they make almost no GL calls.
 * GL work waits for a draw: PrepareDraw checks everything it can, then attaches targets, sets up
 * the vertex array, binds the program pipeline, constant buffers and textures, and applies dirty
 * states. Caches keyed by object serials (attachments, vertex buffers, uniform bindings, texture
 * units, pipeline, vertex array) let each step skip GL calls whose bindings already match. Clears
 * open the write masks the states closed and mark those states dirty, so the next draw puts them
 * back.
 */
#include "platform/GlContext.h"

#include <algorithm>
#include <string>

namespace vellgl {
namespace {

// The largest count or start GL's signed sizes take.
constexpr UINT kMaxGlCount = 0x7FFFFFFF;

// Any topology outside these five, the undefined one included, gives GL_NONE, and PrepareDraw
// refuses a draw on seeing it.
GLenum PrimitiveMode(D3D11_PRIMITIVE_TOPOLOGY topology) {
    switch (topology) {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_NONE;
    }
}

// D3D11's bounds of a viewport: corner and far edge within [-32768, 32767], size not
// negative, depth range within [0, 1]. Written so that NaN fails every test.
bool ViewportValid(const D3D11_VIEWPORT& v) {
    // A comparison with NaN is false, so a NaN in any field fails. The far-edge bound moves with
    // the corner: TopLeftX = 100 allows a Width of at most 32667.
    auto within = [](FLOAT x, FLOAT lo, FLOAT hi) { return x >= lo && x <= hi; };
    return within(v.TopLeftX, -32768.0f, 32767.0f) && within(v.TopLeftY, -32768.0f, 32767.0f) &&
           within(v.Width, 0.0f, 32767.0f - v.TopLeftX) && within(v.Height, 0.0f, 32767.0f - v.TopLeftY) &&
           within(v.MinDepth, 0.0f, 1.0f) && within(v.MaxDepth, 0.0f, 1.0f);
}

// Exact float equality. Only viewports that passed ViewportValid reach here, so no NaN can make a
// stored viewport look changed.
bool SameViewport(const D3D11_VIEWPORT& a, const D3D11_VIEWPORT& b) {
    return a.TopLeftX == b.TopLeftX && a.TopLeftY == b.TopLeftY && a.Width == b.Width && a.Height == b.Height &&
           a.MinDepth == b.MinDepth && a.MaxDepth == b.MaxDepth;
}

// Index 0 is the vertex stage; any other index is reported as the pixel stage. Used only in
// BindTextures' messages.
const char* StageName(int stage) { return stage == 0 ? "vertex" : "pixel"; }

} // namespace

// Sets the GL state that holds for the context's whole life once, then makes the one framebuffer
// every draw renders through and the empty vertex array used when no input layout is bound. The
// empty array takes a serial from the device, so boundVertexArray can compare it like any other
// array.
GlContext::GlContext(GlDevice* owner) : device(owner) {
    // D3D's conventions: top-left origin and depth 0..1, first-vertex flat shading,
    // strip cuts at the all-ones index, seamless cube filtering, no dithering.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_SAMPLE_MASK);
    glDisable(GL_DITHER);
    // Byte alignment for pixel packing and unpacking: rows of any width are then tightly packed,
    // with no padding at row ends.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glCreateFramebuffers(1, &framebuffer);
    glCreateVertexArrays(1, &emptyVertexArray.name);
    emptyVertexArray.serial = device->NextSerial();
}

GlContext::~GlContext() {
    // References go first, while the framebuffer and pipelines still exist; then each cached
    // pipeline is deleted, then the framebuffer and the empty vertex array.
    ReleaseBindings();
    for (auto& entry : pipelines) glDeleteProgramPipelines(1, &entry.second);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteVertexArrays(1, &emptyVertexArray.name);
}

// Only the context, device-child and IUnknown interfaces are answered. A hit adds a reference the
// caller owns; a miss clears the output.
HRESULT GlContext::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_INVALIDARG;
    if (riid == __uuidof(ID3D11DeviceContext) || riid == __uuidof(ID3D11DeviceChild) ||
        riid == __uuidof(IUnknown)) {
        AddRef();
        *ppvObject = static_cast<ID3D11DeviceContext*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// The returned device carries a new reference for the caller to release.
void GlContext::GetDevice(ID3D11Device** ppDevice) {
    device->AddRef();
    *ppDevice = device;
}

// Drops every reference the bindings hold and sets four dirty flags. The next draw therefore
// applies the null (default) rasteriser, blend and depth-stencil states and detaches every target.
// Viewports, blend factor, sample mask and the serial caches are left as they are.
void GlContext::ReleaseBindings() {
    AssignRef(inputLayout, static_cast<GlInputLayout*>(nullptr));
    for (VertexBinding& b : vertexBuffers) AssignRef(b.buffer, static_cast<GlBuffer*>(nullptr));
    AssignRef(indexBuffer, static_cast<GlBuffer*>(nullptr));
    AssignRef(vertexShader, static_cast<GlVertexShader*>(nullptr));
    AssignRef(pixelShader, static_cast<GlPixelShader*>(nullptr));
    for (int s = 0; s < 2; ++s) {
        for (GlBuffer*& b : stages[s].constantBuffers) AssignRef(b, static_cast<GlBuffer*>(nullptr));
        for (GlShaderResourceView*& v : stages[s].views)
            AssignRef(v, static_cast<GlShaderResourceView*>(nullptr));
        for (GlSamplerState*& x : stages[s].samplers) AssignRef(x, static_cast<GlSamplerState*>(nullptr));
    }
    AssignRef(rasterizerState, static_cast<GlRasterizerState*>(nullptr));
    AssignRef(blendState, static_cast<GlBlendState*>(nullptr));
    AssignRef(depthStencilState, static_cast<GlDepthStencilState*>(nullptr));
    for (GlRenderTargetView*& v : renderTargets) AssignRef(v, static_cast<GlRenderTargetView*>(nullptr));
    AssignRef(depthStencil, static_cast<GlDepthStencilView*>(nullptr));
    rasterizerDirty = blendDirty = depthDirty = targetsDirty = true;
}

// Pipelines are keyed by (vertex serial, pixel serial), so any pipeline with the shader in either
// half goes. With serial 7, the keys (7, 0), (7, 9) and (3, 7) are all removed. A bound pipeline
// is unbound and boundPipeline reset first, so the next draw binds a new one and never reuses the
// deleted name.
void GlContext::ForgetShader(uint64_t serial) {
    for (auto it = pipelines.begin(); it != pipelines.end();) {
        if (it->first.first == serial || it->first.second == serial) {
            if (boundPipeline == it->second) {
                glBindProgramPipeline(0);
                boundPipeline = 0;
            }
            glDeleteProgramPipelines(1, &it->second);
            it = pipelines.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts the distinct views on `texture` whose only references are the context's render-target
// slots. Unbinding each of them would take one reference off the texture, which is what
// ResizeBuffers subtracts. Example: view V in slots 0 and 2 with References() = 2 is counted once,
// at slot 0. If the caller also holds V, References() is 3 and V is not counted.
ULONG GlContext::TargetReferencesTo(GlTexture2D* texture) const {
    ULONG dropped = 0;
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        const GlRenderTargetView* view = renderTargets[i];
        if (!view || view->Texture() != texture) continue;
        bool counted = false;
        ULONG slots = 0;
        for (UINT j = 0; j < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++j) {
            // A view that sits in an earlier slot was already looked at there, so later slots skip
            // it.
            counted = counted || (j < i && renderTargets[j] == view);
            slots += renderTargets[j] == view;
        }
        if (!counted && view->References() == slots) ++dropped;
    }
    return dropped;
}

// Releases each slot whose view is on `texture`; the next draw's ApplyTargets then detaches it
// from the framebuffer.
void GlContext::UnbindRenderTargetsOf(GlTexture2D* texture) {
    for (GlRenderTargetView*& v : renderTargets) {
        if (v && v->Texture() == texture) {
            AssignRef(v, static_cast<GlRenderTargetView*>(nullptr));
            targetsDirty = true;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Input assembler and shader stages
// ---------------------------------------------------------------------------------------
void GlContext::IASetInputLayout(ID3D11InputLayout* pInputLayout) {
    // No dirty flag is needed: PrepareDraw asks the layout for its vertex array on every draw.
    AssignRef(inputLayout, static_cast<GlInputLayout*>(pInputLayout));
}

void GlContext::IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppVertexBuffers,
                                   const UINT* pStrides, const UINT* pOffsets) {
    // Slots at or past kVertexSlots are ignored. StartSlot = kVertexSlots - 1 with NumBuffers = 3
    // sets one slot. A null buffer array empties the slots, and null strides or offsets give 0.
    for (UINT i = 0; i < NumBuffers && StartSlot + i < kVertexSlots; ++i) {
        VertexBinding& b = vertexBuffers[StartSlot + i];
        AssignRef(b.buffer, ppVertexBuffers ? static_cast<GlBuffer*>(ppVertexBuffers[i]) : nullptr);
        b.stride = pStrides ? pStrides[i] : 0;
        b.offset = pOffsets ? pOffsets[i] : 0;
    }
}

// Neither the format nor the offset is checked here; PrepareDraw refuses indexed draws whose
// format is not R16_UINT or R32_UINT.
void GlContext::IASetIndexBuffer(ID3D11Buffer* pIndexBuffer, DXGI_FORMAT Format, UINT Offset) {
    AssignRef(indexBuffer, static_cast<GlBuffer*>(pIndexBuffer));
    indexFormat = Format;
    indexOffset = Offset;
}

// Stored as given; an unsupported topology shows up only at the next draw.
void GlContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY Topology) { topology = Topology; }

// Class instances are ignored; only the shader is bound.
void GlContext::VSSetShader(ID3D11VertexShader* pVertexShader, ID3D11ClassInstance* const*, UINT) {
    AssignRef(vertexShader, static_cast<GlVertexShader*>(pVertexShader));
}

void GlContext::PSSetShader(ID3D11PixelShader* pPixelShader, ID3D11ClassInstance* const*, UINT) {
    AssignRef(pixelShader, static_cast<GlPixelShader*>(pPixelShader));
}

// `stage` indexes `stages` (kVertexStage or kPixelStage). Slots past kConstantSlots are ignored
// and a null array empties the slots. GL sees the buffers only when BindConstantBuffers compares
// serials at the next draw.
void GlContext::SetConstantBuffers(int stage, UINT start, UINT count, ID3D11Buffer* const* buffers) {
    for (UINT i = 0; i < count && start + i < kConstantSlots; ++i) {
        AssignRef(stages[stage].constantBuffers[start + i], buffers ? static_cast<GlBuffer*>(buffers[i]) : nullptr);
    }
}

// Same rules as SetConstantBuffers, with kResourceSlots as the limit; units are bound at draw time
// by BindTextures.
void GlContext::SetShaderResources(int stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views) {
    for (UINT i = 0; i < count && start + i < kResourceSlots; ++i)
        AssignRef(stages[stage].views[start + i],
                  views ? static_cast<GlShaderResourceView*>(views[i]) : nullptr);
}

// Same rules again, with kSamplerSlots as the limit; a null array empties the sampler slots.
void GlContext::SetSamplers(int stage, UINT start, UINT count, ID3D11SamplerState* const* samplers) {
    for (UINT i = 0; i < count && start + i < kSamplerSlots; ++i)
        AssignRef(stages[stage].samplers[start + i],
                  samplers ? static_cast<GlSamplerState*>(samplers[i]) : nullptr);
}

// The stage wrappers below only pick the stage index for the shared setters.
void GlContext::VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) {
    SetConstantBuffers(kVertexStage, StartSlot, NumBuffers, ppConstantBuffers);
}
void GlContext::PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) {
    SetConstantBuffers(kPixelStage, StartSlot, NumBuffers, ppConstantBuffers);
}
void GlContext::VSSetShaderResources(UINT StartSlot, UINT NumViews, ID3D11ShaderResourceView* const* ppViews) {
    SetShaderResources(kVertexStage, StartSlot, NumViews, ppViews);
}
void GlContext::PSSetShaderResources(UINT StartSlot, UINT NumViews, ID3D11ShaderResourceView* const* ppViews) {
    SetShaderResources(kPixelStage, StartSlot, NumViews, ppViews);
}
void GlContext::VSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) {
    SetSamplers(kVertexStage, StartSlot, NumSamplers, ppSamplers);
}
void GlContext::PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) {
    SetSamplers(kPixelStage, StartSlot, NumSamplers, ppSamplers);
}

// ---------------------------------------------------------------------------------------
// Rasteriser and output merger
// ---------------------------------------------------------------------------------------
// A state bound again is no change: the binding's reference kept it alive, so the same
// pointer is the same object.
void GlContext::RSSetState(ID3D11RasterizerState* pRasterizerState) {
    GlRasterizerState* state = static_cast<GlRasterizerState*>(pRasterizerState);
    // Returning here keeps rasterizerDirty as it was; null is a state of its own and does mark a
    // change from a non-null state.
    if (state == rasterizerState) return;
    AssignRef(rasterizerState, state);
    rasterizerDirty = true;
}

void GlContext::RSSetViewports(UINT NumViewports, const D3D11_VIEWPORT* pViewports) {
    // A null array counts as zero viewports, whatever NumViewports says.
    const UINT count = pViewports ? NumViewports : 0;
    // More viewports than the pipeline has, or one outside D3D's bounds, is refused: draws
    // are skipped until valid viewports are set.
    viewportsValid = count <= D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE;
    // Stops at the first bad viewport. The stored viewports stay as they were, but viewportsValid
    // = false makes every draw skip until a valid set arrives.
    for (UINT i = 0; viewportsValid && i < count; ++i) viewportsValid = ViewportValid(pViewports[i]);
    if (!viewportsValid) return;
    // Setting the same viewports every frame therefore costs no GL calls at draw time.
    bool same = count == viewportCount;
    for (UINT i = 0; same && i < count; ++i) same = SameViewport(viewports[i], pViewports[i]);
    if (same) return;
    // A count of 0 is kept; ApplyStates then gives viewport 0 a zero size.
    viewportCount = count;
    std::copy(pViewports, pViewports + count, viewports);
    viewportDirty = true;
}

void GlContext::OMSetRenderTargets(UINT NumViews, ID3D11RenderTargetView* const* ppRenderTargetViews,
                                   ID3D11DepthStencilView* pDepthStencilView) {
    // Every slot is written: those at or past NumViews, or all of them when the array is null, are
    // emptied.
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        GlRenderTargetView* view =
            i < NumViews && ppRenderTargetViews ? static_cast<GlRenderTargetView*>(ppRenderTargetViews[i]) : nullptr;
        // Only a changed pointer marks the targets dirty; for the same pointer, the slot's
        // reference kept the same view alive.
        targetsDirty = targetsDirty || view != renderTargets[i];
        AssignRef(renderTargets[i], view);
    }
    GlDepthStencilView* depthView = static_cast<GlDepthStencilView*>(pDepthStencilView);
    targetsDirty = targetsDirty || depthView != depthStencil;
    AssignRef(depthStencil, depthView);
    // A resource is never read and written at once: shader-resource views of the new
    // targets are unbound, as D3D does.
    for (Stage& stage : stages) {
        for (GlShaderResourceView*& view : stage.views) {
            if (!view) continue;
            // Matches by texture, not by view, so a view of a different mip of the same texture is
            // unbound as well.
            bool written = depthStencil && depthStencil->Texture() == view->Texture();
            for (GlRenderTargetView* rt : renderTargets) written = written || (rt && rt->Texture() == view->Texture());
            if (written) AssignRef(view, static_cast<GlShaderResourceView*>(nullptr));
        }
    }
}

// Each returned view carries a new reference the caller must release; slots past the pipeline's
// count come back null.
void GlContext::OMGetRenderTargets(UINT NumViews, ID3D11RenderTargetView** ppRenderTargetViews,
                                   ID3D11DepthStencilView** ppDepthStencilView) {
    for (UINT i = 0; ppRenderTargetViews && i < NumViews; ++i) {
        ppRenderTargetViews[i] = i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT ? renderTargets[i] : nullptr;
        if (ppRenderTargetViews[i]) ppRenderTargetViews[i]->AddRef();
    }
    if (!ppDepthStencilView) return;
    *ppDepthStencilView = depthStencil;
    if (depthStencil) depthStencil->AddRef();
}

// A null factor array means (1, 1, 1, 1). The state, the factor and the sample mask each have
// their own dirty flag, so ApplyStates re-sends only what changed. The mask takes effect because
// the constructor enabled GL_SAMPLE_MASK.
void GlContext::OMSetBlendState(ID3D11BlendState* pBlendState, const FLOAT BlendFactor[4], UINT SampleMask) {
    GlBlendState* state = static_cast<GlBlendState*>(pBlendState);
    blendDirty = blendDirty || state != blendState;
    AssignRef(blendState, state);
    for (int i = 0; i < 4; ++i) {
        const FLOAT factor = BlendFactor ? BlendFactor[i] : 1.0f;
        blendColourDirty = blendColourDirty || factor != blendFactor[i];
        blendFactor[i] = factor;
    }
    sampleMaskDirty = sampleMaskDirty || SampleMask != sampleMask;
    sampleMask = SampleMask;
}

// The state and the stencil reference share one flag because GlDepthStencilState::Apply takes
// both.
void GlContext::OMSetDepthStencilState(ID3D11DepthStencilState* pDepthStencilState, UINT StencilRef) {
    GlDepthStencilState* state = static_cast<GlDepthStencilState*>(pDepthStencilState);
    depthDirty = depthDirty || state != depthStencilState || StencilRef != stencilRef;
    AssignRef(depthStencilState, state);
    stencilRef = StencilRef;
}

// Clears go through the view's own framebuffer, so no target has to be attached and targetsDirty
// is untouched.
void GlContext::ClearRenderTargetView(ID3D11RenderTargetView* pRenderTargetView, const FLOAT ColorRGBA[4]) {
    if (!pRenderTargetView || !ColorRGBA) return;
    // Clears ignore the blend state's write mask.
    if (colourMasked) {
        // Only draw buffer 0's mask is opened, the one the view's framebuffer clears; colourMasked
        // comes from ApplyStates. blendDirty makes the next draw close the mask again.
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        colourMasked = false;
        blendDirty = true;
    }
    glClearNamedFramebufferfv(static_cast<GlRenderTargetView*>(pRenderTargetView)->Framebuffer(), GL_COLOR, 0,
                              ColorRGBA);
}

// Stencil is cleared only when the view has a stencil part, so a stencil flag on a depth-only view
// is dropped. With neither flag set nothing is cleared, though the masks may still be opened.
void GlContext::ClearDepthStencilView(ID3D11DepthStencilView* pDepthStencilView, UINT ClearFlags, FLOAT Depth,
                                      UINT8 Stencil) {
    if (!pDepthStencilView) return;
    GlDepthStencilView* view = static_cast<GlDepthStencilView*>(pDepthStencilView);
    const bool depth = ClearFlags & D3D11_CLEAR_DEPTH;
    const bool stencil = (ClearFlags & D3D11_CLEAR_STENCIL) && view->HasStencil();
    // Clears ignore the depth-stencil state's write masks.
    if (depthMasked) {
        // Both masks are fully opened whenever the state had closed either, since MasksWrites
        // gives one answer for both; depthDirty brings the state's masks back at the next draw.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        depthMasked = false;
        depthDirty = true;
    }
    const GLuint fb = view->Framebuffer();
    if (depth && stencil) {
        // The combined call clears depth and stencil in one step; the single-part calls below
        // leave the other part untouched.
        glClearNamedFramebufferfi(fb, GL_DEPTH_STENCIL, 0, Depth, Stencil);
    } else if (depth) {
        glClearNamedFramebufferfv(fb, GL_DEPTH, 0, &Depth);
    } else if (stencil) {
        // GL's stencil clear takes an int array, so the byte is widened first.
        GLint value = Stencil;
        glClearNamedFramebufferiv(fb, GL_STENCIL, 0, &value);
    }
}

// ---------------------------------------------------------------------------------------
// Resource access
// ---------------------------------------------------------------------------------------
HRESULT GlContext::Map(ID3D11Resource* pResource, UINT Subresource, D3D11_MAP MapType, UINT MapFlags,
                       D3D11_MAPPED_SUBRESOURCE* pMappedResource) {
    // A buffer has only subresource 0; a texture checks its own subresource. A resource that is
    // neither gets E_INVALIDARG.
    if (GlBuffer* buffer = AsBuffer(pResource)) {
        if (Subresource != 0) return E_INVALIDARG;
        return buffer->Map(MapType, pMappedResource);
    }
    if (GlTexture2D* texture = AsTexture2D(pResource)) return texture->Map(Subresource, MapType, pMappedResource);
    return E_INVALIDARG;
}

// For buffers Subresource is ignored; a resource that is neither kind is ignored silently.
void GlContext::Unmap(ID3D11Resource* pResource, UINT Subresource) {
    if (GlBuffer* buffer = AsBuffer(pResource))
        buffer->Unmap();
    else if (GlTexture2D* texture = AsTexture2D(pResource))
        texture->Unmap(Subresource);
}

void GlContext::CopyResource(ID3D11Resource* pDstResource, ID3D11Resource* pSrcResource) {
    // A null resource or a copy onto itself does nothing, with no report.
    if (!pDstResource || !pSrcResource || pDstResource == pSrcResource) return;
    GlBuffer* dstBuffer = AsBuffer(pDstResource);
    GlBuffer* srcBuffer = AsBuffer(pSrcResource);
    if (dstBuffer && srcBuffer) {
        // A buffer pair that fails this test goes on to the texture test and, failing that too, to
        // the report below.
        if (dstBuffer->Desc().ByteWidth == srcBuffer->Desc().ByteWidth &&
            dstBuffer->Desc().Usage != D3D11_USAGE_IMMUTABLE) {
            dstBuffer->CopyFrom(srcBuffer);
            return;
        }
    }
    GlTexture2D* dst = AsTexture2D(pDstResource);
    GlTexture2D* src = AsTexture2D(pSrcResource);
    if (dst && src) {
        const D3D11_TEXTURE2D_DESC &d = dst->Desc(), &s = src->Desc();
        // Every field that decides the data layout must match; array size, bind flags and CPU
        // access are not compared.
        if (d.Width == s.Width && d.Height == s.Height && d.MipLevels == s.MipLevels && d.Format == s.Format &&
            d.SampleDesc.Count == s.SampleDesc.Count && d.Usage != D3D11_USAGE_IMMUTABLE) {
            dst->CopyFrom(src);
            return;
        }
    }
    device->ReportOnce("CopyResource between resources of different kind, size, format or sample count ignored");
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------
void GlContext::ApplyTargets() {
    // Cleared first, so a failing framebuffer is not rebuilt on every draw: it stays unusable
    // until the targets change again.
    targetsDirty = false;
    bool any = depthStencil != nullptr, changed = false;
    for (GLuint i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        const GlRenderTargetView* view = renderTargets[i];
        // Keyed by texture serial and mip rather than GL name, so a new texture that reuses a
        // deleted texture's name is still attached afresh.
        const Attachment wanted{view ? view->Texture()->Serial() : 0, view ? view->MipSlice() : 0};
        if (wanted != colourAttachments[i]) {
            glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0 + i, view ? view->Texture()->Name() : 0,
                                      GLint(wanted.mip));
            colourAttachments[i] = wanted;
            changed = true;
        }
        // Empty slots map to GL_NONE. Targets in slots 0 and 2 give {ATTACHMENT0, NONE,
        // ATTACHMENT2, NONE, ...}.
        const GLenum buffer = view ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (buffer != drawBuffers[i]) {
            drawBuffers[i] = buffer;
            changed = true;
        }
        any = any || view;
    }
    if (changed) glNamedFramebufferDrawBuffers(framebuffer, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT, drawBuffers);
    const Attachment wantedDepth{depthStencil ? depthStencil->Texture()->Serial() : 0,
                                 depthStencil ? depthStencil->MipSlice() : 0};
    if (wantedDepth != depthAttachment) {
        // Detaching the combined point empties both the depth and the stencil points, so a
        // depth-only view does not inherit the stencil of the view it replaces.
        glNamedFramebufferTexture(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        if (depthStencil)
            glNamedFramebufferTexture(framebuffer, depthStencil->Attachment(), depthStencil->Texture()->Name(),
                                      GLint(wantedDepth.mip));
        depthAttachment = wantedDepth;
        changed = true;
    }
    // Bound on every call that follows a target change, even when no attachment changed.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The completeness check runs only after a change; otherwise targetsUsable keeps the earlier
    // result.
    if (!changed) return;
    // Without any target nothing can be written; draws are then skipped.
    targetsUsable = any && glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (any && !targetsUsable)
        device->ReportOnce("the bound render targets do not fit together (size or samples); draws skipped");
}

// A pipeline is made once per (vertex, pixel) pair and cached, a pair that failed validation
// included; that failure is reported once and the pipeline is still used. ForgetShader is what
// removes entries.
GLuint GlContext::PipelineFor(GlVertexShader* vs, GlPixelShader* ps) {
    const auto key = std::make_pair(vs->Serial(), ps ? ps->Serial() : 0);
    auto found = pipelines.find(key);
    if (found != pipelines.end()) return found->second;
    GLuint pipeline = 0;
    glCreateProgramPipelines(1, &pipeline);
    glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vs->Program());
    if (ps) glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, ps->Program());
    glValidateProgramPipeline(pipeline);
    GLint valid = GL_FALSE;
    glGetProgramPipelineiv(pipeline, GL_VALIDATE_STATUS, &valid);
    if (!valid) {
        GLint length = 0;
        glGetProgramPipelineiv(pipeline, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, so data() is valid when the log is empty; c_str() stops at the
        // terminator GL writes.
        std::string log(size_t(length > 0 ? length : 1), '\0');
        glGetProgramPipelineInfoLog(pipeline, length, nullptr, log.data());
        device->ReportOnce(std::string("vertex and pixel shader do not combine: ") + log.c_str());
    }
    pipelines.emplace(key, pipeline);
    return pipeline;
}

// Each slot the array reads needs a buffer made with the vertex bind flag and a stride no larger
// than kMaxVertexBytes. PrepareDraw has already made sure an indexed draw has an index buffer.
bool GlContext::CheckBuffers(const GlVertexArray* array, bool indexed) {
    for (UINT slot : array->slots) {
        const VertexBinding& b = vertexBuffers[slot];
        if (!b.buffer) {
            device->ReportOnce("draw with an empty vertex-buffer slot the layout reads skipped");
            return false;
        }
        if (!(b.buffer->Desc().BindFlags & D3D11_BIND_VERTEX_BUFFER)) {
            device->ReportOnce("draw from a vertex-buffer slot holding a buffer without D3D11_BIND_VERTEX_BUFFER "
                               "skipped");
            return false;
        }
        if (b.stride > kMaxVertexBytes) {
            device->ReportOnce("draw with a vertex stride over 2048 bytes skipped");
            return false;
        }
    }
    if (indexed && !(indexBuffer->Desc().BindFlags & D3D11_BIND_INDEX_BUFFER)) {
        device->ReportOnce("draw from an index buffer made without D3D11_BIND_INDEX_BUFFER skipped");
        return false;
    }
    return true;
}

// An empty slot passes and is bound as buffer 0 later; only a buffer lacking the constant bind
// flag refuses the draw.
bool GlContext::CheckConstantBuffers(const TranslatedShader& shader, const Stage& stage) {
    for (const UniformBlock& block : shader.blocks) {
        const GlBuffer* buffer = stage.constantBuffers[block.cbufferRegister];
        if (buffer && !(buffer->Desc().BindFlags & D3D11_BIND_CONSTANT_BUFFER)) {
            device->ReportOnce("draw with a constant-buffer slot holding a buffer without "
                               "D3D11_BIND_CONSTANT_BUFFER skipped");
            return false;
        }
    }
    return true;
}

// A buffer deleted while its vertex array is not bound stays attached to that array, still
// under its old name. Mesa takes a vertex-buffer name equal to the attached one's as that
// same object, so a new buffer that got the deleted one's name would not replace it; such
// a slot is emptied first. (Its element-buffer binding looks the name up every time.)
void GlContext::ApplyVertexArray(GlVertexArray* array, bool indexed) {
    // array->bound[i] records the serial, name, offset and stride last given to the array's slot,
    // so an unchanged slot costs no GL call.
    for (size_t i = 0; i < array->slots.size(); ++i) {
        const UINT slot = array->slots[i];
        const VertexBinding& b = vertexBuffers[slot];
        const VertexBufferBinding wanted{b.buffer->Serial(), b.buffer->Name(), b.offset, b.stride};
        VertexBufferBinding& bound = array->bound[i];
        if (bound == wanted) continue;
        if (bound.buffer != wanted.buffer && bound.name == wanted.name)
            glVertexArrayVertexBuffer(array->name, slot, 0, 0, 0);
        glVertexArrayVertexBuffer(array->name, slot, wanted.name, b.offset, GLsizei(b.stride));
        bound = wanted;
    }
    // Compared by serial, so a new buffer under an old name is still attached.
    if (indexed && array->indexBuffer != indexBuffer->Serial()) {
        glVertexArrayElementBuffer(array->name, indexBuffer->Name());
        array->indexBuffer = indexBuffer->Serial();
    }
    // One serial check replaces querying GL for the bound array.
    if (boundVertexArray != array->serial) {
        glBindVertexArray(array->name);
        boundVertexArray = array->serial;
    }
}

// The blob's binding table is the one source of where each block goes.
void GlContext::BindConstantBuffers(const TranslatedShader& shader, const Stage& stage) {
    // uniformBuffers is indexed by GL binding and shared by both stages, so a vertex and a pixel
    // block on one binding overwrite each other. An empty slot binds 0.
    for (const UniformBlock& block : shader.blocks) {
        const GlBuffer* buffer = stage.constantBuffers[block.cbufferRegister];
        const uint64_t wanted = buffer ? buffer->Serial() : 0;
        if (uniformBuffers[block.binding] == wanted) continue;
        glBindBufferBase(GL_UNIFORM_BUFFER, block.binding, buffer ? buffer->Name() : 0);
        uniformBuffers[block.binding] = wanted;
    }
}

// Each combined sampler gets one texture unit. A fetch-only entry binds sampler 0, so the unit
// uses the texture's own parameters. A comparison mismatch is only reported; the draw goes ahead.
void GlContext::BindTextures(const TranslatedShader& shader, int stageIndex) {
    const Stage& stage = stages[stageIndex];
    for (const CombinedSampler& cs : shader.samplers) {
        const GlShaderResourceView* view = stage.views[cs.textureRegister];
        const bool fetchOnly = cs.samplerRegister == kNoSampler;
        const GlSamplerState* sampler = fetchOnly ? nullptr : stage.samplers[cs.samplerRegister];
        if (!fetchOnly && cs.comparison != (sampler && sampler->Compares())) {
            device->ReportOnce(std::string(StageName(stageIndex)) + " shader samples t" +
                               std::to_string(cs.textureRegister) + " through s" + std::to_string(cs.samplerRegister) +
                               (cs.comparison ? " with a comparison, but the sampler state bound there has none"
                                              : " without a comparison, but the sampler state bound there compares"));
        }
        UnitBinding& unit = units[cs.unit];
        const uint64_t wantedView = view ? view->Serial() : 0, wantedSampler = sampler ? sampler->Serial() : 0;
        if (unit.view != wantedView) {
            glBindTextureUnit(cs.unit, view ? view->Name() : 0);
            unit.view = wantedView;
        }
        if (unit.sampler != wantedSampler) {
            glBindSampler(cs.unit, sampler ? sampler->Name() : 0);
            unit.sampler = wantedSampler;
        }
    }
}

// colourMasked and depthMasked record whether the applied states close any write mask, so the
// clears know when to open them.
void GlContext::ApplyStates() {
    if (rasterizerDirty) {
        GlRasterizerState::Apply(rasterizerState, device->Limits());
        rasterizerDirty = false;
    }
    if (blendDirty) {
        GlBlendState::Apply(blendState);
        colourMasked = GlBlendState::MasksColour(blendState);
        blendDirty = false;
    }
    if (blendColourDirty) {
        glBlendColor(blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]);
        blendColourDirty = false;
    }
    if (sampleMaskDirty) {
        glSampleMaski(0, sampleMask);
        sampleMaskDirty = false;
    }
    if (depthDirty) {
        GlDepthStencilState::Apply(depthStencilState, stencilRef);
        depthMasked = GlDepthStencilState::MasksWrites(depthStencilState);
        depthDirty = false;
    }
    if (viewportDirty) {
        // The framebuffer's row 0 is the top (upper-left clip origin), so D3D's top-left
        // viewport corner is GL's viewport origin as it stands.
        for (UINT i = 0; i < viewportCount; ++i) {
            const D3D11_VIEWPORT& v = viewports[i];
            glViewportIndexedf(i, v.TopLeftX, v.TopLeftY, v.Width, v.Height);
            glDepthRangeIndexed(i, v.MinDepth, v.MaxDepth);
        }
        // With no viewports, viewport 0 is given a zero size.
        if (viewportCount == 0) glViewportIndexedf(0, 0, 0, 0, 0);
        viewportDirty = false;
    }
}

// Everything is checked before GL is touched (but for the targets, which only attach), so
// a refused draw leaves no half-applied bindings behind.
bool GlContext::PrepareDraw(bool indexed) {
    // The order matters: the checks come first, then ApplyTargets, then the layout and buffer
    // checks, and only then the bindings that write to GL.
    if (!vertexShader) {
        device->ReportOnce("draw without a vertex shader skipped");
        return false;
    }
    if (PrimitiveMode(topology) == GL_NONE) {
        device->ReportOnce("draw without a primitive topology skipped");
        return false;
    }
    if (indexed && (!indexBuffer || (indexFormat != DXGI_FORMAT_R32_UINT && indexFormat != DXGI_FORMAT_R16_UINT))) {
        device->ReportOnce("indexed draw without a usable index buffer skipped");
        return false;
    }
    if (!viewportsValid) {
        device->ReportOnce("draw after viewports outside D3D11's bounds were set skipped");
        return false;
    }
    if (targetsDirty) ApplyTargets();
    if (!targetsUsable) return false;

    GlVertexArray* array = &emptyVertexArray;
    if (inputLayout) {
        // A null array refuses the draw.
        array = inputLayout->VertexArrayFor(vertexShader);
        if (!array) return false;
    } else if (!vertexShader->Info().inputs.empty()) {
        device->ReportOnce("draw without an input layout for a vertex shader with inputs skipped");
        return false;
    }
    if (!CheckBuffers(array, indexed) || !CheckConstantBuffers(vertexShader->Info(), stages[kVertexStage]) ||
        (pixelShader && !CheckConstantBuffers(pixelShader->Info(), stages[kPixelStage])))
        return false;

    // The vertex array comes before the pipeline and resource bindings, and states come last.
    ApplyVertexArray(array, indexed);
    const GLuint pipeline = PipelineFor(vertexShader, pixelShader);
    if (pipeline != boundPipeline) {
        glBindProgramPipeline(pipeline);
        boundPipeline = pipeline;
    }
    BindConstantBuffers(vertexShader->Info(), stages[kVertexStage]);
    BindTextures(vertexShader->Info(), kVertexStage);
    if (pixelShader) {
        BindConstantBuffers(pixelShader->Info(), stages[kPixelStage]);
        BindTextures(pixelShader->Info(), kPixelStage);
    }
    ApplyStates();
    return true;
}

void GlContext::Draw(UINT VertexCount, UINT StartVertexLocation) {
    // One instance from instance 0.
    DrawInstanced(VertexCount, 1, StartVertexLocation, 0);
}

void GlContext::DrawIndexed(UINT IndexCount, UINT StartIndexLocation, INT BaseVertexLocation) {
    // One instance from instance 0.
    DrawIndexedInstanced(IndexCount, 1, StartIndexLocation, BaseVertexLocation, 0);
}

void GlContext::DrawInstanced(UINT VertexCountPerInstance, UINT InstanceCount, UINT StartVertexLocation,
                              UINT StartInstanceLocation) {
    // Empty draws return before any checks, so they report nothing.
    if (VertexCountPerInstance == 0 || InstanceCount == 0) return;
    // GL takes these as signed 32-bit values: a count of 0x80000000 would turn negative, so it is
    // refused.
    if (VertexCountPerInstance > kMaxGlCount || InstanceCount > kMaxGlCount || StartVertexLocation > kMaxGlCount) {
        device->ReportOnce("draw with a count or start vertex over 2^31 - 1, which GL cannot take, skipped");
        return;
    }
    if (!PrepareDraw(false)) return;
    glDrawArraysInstancedBaseInstance(PrimitiveMode(topology), GLint(StartVertexLocation),
                                      GLsizei(VertexCountPerInstance), GLsizei(InstanceCount),
                                      StartInstanceLocation);
}

void GlContext::DrawIndexedInstanced(UINT IndexCountPerInstance, UINT InstanceCount, UINT StartIndexLocation,
                                     INT BaseVertexLocation, UINT StartInstanceLocation) {
    if (IndexCountPerInstance == 0 || InstanceCount == 0) return;
    if (IndexCountPerInstance > kMaxGlCount || InstanceCount > kMaxGlCount) {
        device->ReportOnce("draw with a count over 2^31 - 1, which GL cannot take, skipped");
        return;
    }
    if (!PrepareDraw(true)) return;
    const bool wide = indexFormat == DXGI_FORMAT_R32_UINT;
    // Byte offset into the index buffer. Offset 64, start 10 and R16 give 64 + 10 * 2 = 84. It is
    // computed in uintptr_t because GL takes it as a pointer.
    const uintptr_t first = indexOffset + uintptr_t(StartIndexLocation) * (wide ? 4 : 2);
    glDrawElementsInstancedBaseVertexBaseInstance(
        PrimitiveMode(topology), GLsizei(IndexCountPerInstance), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(first), GLsizei(InstanceCount), BaseVertexLocation, StartInstanceLocation);
}

// Waits until the commands given so far have been drawn. The software rasteriser bins the
// draws of one pass into a scene of at most some 36 MB and frees a scene's bins only when it
// takes that scene up again for new draws; a flush that does not wait sends the next draws
// into another scene, whose bins (a full one after a heavy pass) would stay resident until
// that scene comes round again. After a wait the next draws go into the first scene, which
// every frame uses again.
void GlContext::Flush() { glFinish(); }

} // namespace vellgl
