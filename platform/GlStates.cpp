/*
 * Translates D3D11 blend, rasterizer, depth-stencil and sampler descriptions into GL. Each Create
 * checks its description, returning E_INVALIDARG for an unknown or unsupported value and S_FALSE
 * when the output pointer is null. The blend, rasterizer and depth-stencil states keep a copy of
 * their description; their static Apply methods write it into GL's global state, and a null state
 * means the D3D defaults. The sampler instead sets all its parameters on a GL sampler object when
 * it is created. The mapping helpers return 0 for a value they do not know, and the checks use
 * that except where 0 is also a real GL value.
 */
#include "platform/GlStates.h"

#include <algorithm>

namespace vellgl {
namespace {

// The dual-source factors are not among these cases, and ValidBlend refuses them too, so a blend
// using them fails at creation.
GLenum BlendFactor(D3D11_BLEND b) {
    switch (b) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_ONE: return GL_ONE;
    case D3D11_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return 0;
}

// Every GL equation here is nonzero, so a return of 0 itself marks an unknown operation, and
// Create tests it directly.
GLenum BlendOp(D3D11_BLEND_OP op) {
    switch (op) {
    case D3D11_BLEND_OP_ADD: return GL_FUNC_ADD;
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
    }
    return 0;
}

// All eight GL comparison values are nonzero, so callers use a return of 0 as the validity test.
GLenum CompareFunc(D3D11_COMPARISON_FUNC f) {
    switch (f) {
    case D3D11_COMPARISON_NEVER: return GL_NEVER;
    case D3D11_COMPARISON_LESS: return GL_LESS;
    case D3D11_COMPARISON_EQUAL: return GL_EQUAL;
    case D3D11_COMPARISON_LESS_EQUAL: return GL_LEQUAL;
    case D3D11_COMPARISON_GREATER: return GL_GREATER;
    case D3D11_COMPARISON_NOT_EQUAL: return GL_NOTEQUAL;
    case D3D11_COMPARISON_GREATER_EQUAL: return GL_GEQUAL;
    case D3D11_COMPARISON_ALWAYS: return GL_ALWAYS;
    }
    return 0;
}

// D3D's saturating ops map to GL's clamping GL_INCR/GL_DECR and the wrapping ones to the _WRAP
// variants; GL_ZERO is 0, so validity comes from ValidStencilOp instead.
GLenum StencilOp(D3D11_STENCIL_OP op) {
    switch (op) {
    case D3D11_STENCIL_OP_KEEP: return GL_KEEP;
    case D3D11_STENCIL_OP_ZERO: return GL_ZERO;
    case D3D11_STENCIL_OP_REPLACE: return GL_REPLACE;
    case D3D11_STENCIL_OP_INCR_SAT: return GL_INCR;
    case D3D11_STENCIL_OP_DECR_SAT: return GL_DECR;
    case D3D11_STENCIL_OP_INVERT: return GL_INVERT;
    case D3D11_STENCIL_OP_INCR: return GL_INCR_WRAP;
    case D3D11_STENCIL_OP_DECR: return GL_DECR_WRAP;
    }
    return 0;
}

// Every GL wrap mode here is nonzero, so 0 means an unknown mode and the sampler is refused.
GLenum AddressMode(D3D11_TEXTURE_ADDRESS_MODE m) {
    switch (m) {
    case D3D11_TEXTURE_ADDRESS_WRAP: return GL_REPEAT;
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return 0;
}

// GL_ZERO is 0, so validity is decided on the D3D values rather than on the mapping.
bool ValidBlend(D3D11_BLEND b) {
    return (b >= D3D11_BLEND_ZERO && b <= D3D11_BLEND_SRC_ALPHA_SAT) || b == D3D11_BLEND_BLEND_FACTOR ||
           b == D3D11_BLEND_INV_BLEND_FACTOR;
}

// The D3D stencil ops are numbered contiguously from KEEP to DECR, so this range is exactly the
// eight cases StencilOp maps.
bool ValidStencilOp(D3D11_STENCIL_OP op) { return op >= D3D11_STENCIL_OP_KEEP && op <= D3D11_STENCIL_OP_DECR; }

// The face's comparison is valid when CompareFunc gives a nonzero GL value.
bool ValidStencilFace(const D3D11_DEPTH_STENCILOP_DESC& f) {
    return ValidStencilOp(f.StencilFailOp) && ValidStencilOp(f.StencilDepthFailOp) &&
           ValidStencilOp(f.StencilPassOp) && CompareFunc(f.StencilFunc);
}

// Both faces receive the same reference value and read mask, since D3D has one of each for the
// whole state.
void ApplyStencilFace(GLenum face, const D3D11_DEPTH_STENCILOP_DESC& f, UINT ref, UINT readMask) {
    glStencilFuncSeparate(face, CompareFunc(f.StencilFunc), GLint(ref), readMask);
    glStencilOpSeparate(face, StencilOp(f.StencilFailOp), StencilOp(f.StencilDepthFailOp),
                        StencilOp(f.StencilPassOp));
}

// The filter's bits: 0x01 mip linear, 0x04 magnification linear, 0x10 minification
// linear, 0x40 anisotropic, 0x80 comparison; nothing else may be set.
bool ValidFilter(UINT filter) { return (filter & ~0xD5u) == 0 && (!(filter & 0x40) || (filter & 0x15) == 0x15); }

} // namespace

// ---------------------------------------------------------------------------------------
HRESULT GlBlendState::Create(GlDevice* device, const D3D11_BLEND_DESC* pDesc, ID3D11BlendState** pp) {
    // All eight targets are checked whenever their blending is on, even though with
    // IndependentBlendEnable off only the first is applied.
    if (!pDesc) return E_INVALIDARG;
    for (const D3D11_RENDER_TARGET_BLEND_DESC& rt : pDesc->RenderTarget) {
        if (!rt.BlendEnable) continue;
        if (!ValidBlend(rt.SrcBlend) || !ValidBlend(rt.DestBlend) || !BlendOp(rt.BlendOp) ||
            !ValidBlend(rt.SrcBlendAlpha) || !ValidBlend(rt.DestBlendAlpha) || !BlendOp(rt.BlendOpAlpha))
            return E_INVALIDARG;
    }
    if (!pp) return S_FALSE;
    *pp = new GlBlendState(device, *pDesc);
    return S_OK;
}

namespace {

// Non-indexed GL calls, so one description sets blending and the write mask for every draw buffer
// at once.
void ApplyTargetBlend(const D3D11_RENDER_TARGET_BLEND_DESC& rt) {
    if (rt.BlendEnable) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(BlendFactor(rt.SrcBlend), BlendFactor(rt.DestBlend), BlendFactor(rt.SrcBlendAlpha),
                            BlendFactor(rt.DestBlendAlpha));
        glBlendEquationSeparate(BlendOp(rt.BlendOp), BlendOp(rt.BlendOpAlpha));
    } else {
        glDisable(GL_BLEND);
    }
    const UINT m = rt.RenderTargetWriteMask;
    // The mask bits are red 1, green 2, blue 4 and alpha 8; a mask of 7, for example, writes RGB
    // and leaves alpha untouched.
    glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
}

} // namespace

// Alpha-to-coverage is set first and independently of the per-target path; a null state turns it
// off.
void GlBlendState::Apply(const GlBlendState* state) {
    if (state && state->desc.AlphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    if (!state || !state->desc.IndependentBlendEnable) {
        // One setting for every target: GL's calls without an index set all draw buffers.
        D3D11_RENDER_TARGET_BLEND_DESC defaults{};
        // A zeroed description already has blending off, but a zero write mask would block every
        // channel, so only the mask is set.
        defaults.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
        ApplyTargetBlend(state ? state->desc.RenderTarget[0] : defaults);
        return;
    }
    // With independent blending, each of the eight targets is set by index, including targets with
    // no view bound.
    for (GLuint i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC& rt = state->desc.RenderTarget[i];
        if (rt.BlendEnable) {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, BlendFactor(rt.SrcBlend), BlendFactor(rt.DestBlend),
                                 BlendFactor(rt.SrcBlendAlpha), BlendFactor(rt.DestBlendAlpha));
            glBlendEquationSeparatei(i, BlendOp(rt.BlendOp), BlendOp(rt.BlendOpAlpha));
        } else {
            glDisablei(GL_BLEND, i);
        }
        const UINT m = rt.RenderTargetWriteMask;
        glColorMaski(i, (m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }
}

// Matches Apply: only target 0 counts unless blending is independent, and a null state writes
// every channel, so it never masks.
bool GlBlendState::MasksColour(const GlBlendState* state) {
    if (!state) return false;
    const UINT targets = state->desc.IndependentBlendEnable ? D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT : 1;
    for (UINT i = 0; i < targets; ++i)
        if ((state->desc.RenderTarget[i].RenderTargetWriteMask & D3D11_COLOR_WRITE_ENABLE_ALL) !=
            D3D11_COLOR_WRITE_ENABLE_ALL)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------
HRESULT GlRasterizerState::Create(GlDevice* device, const D3D11_RASTERIZER_DESC* pDesc,
                                  ID3D11RasterizerState** pp) {
    if (!pDesc) return E_INVALIDARG;
    if (pDesc->FillMode != D3D11_FILL_SOLID && pDesc->FillMode != D3D11_FILL_WIREFRAME) return E_INVALIDARG;
    // D3D numbers the cull modes NONE, FRONT, BACK contiguously, so this range is those three.
    if (pDesc->CullMode < D3D11_CULL_NONE || pDesc->CullMode > D3D11_CULL_BACK) return E_INVALIDARG;
    // Scissor rectangles are not part of this layer, so a state that needs them is refused.
    if (pDesc->ScissorEnable) return E_INVALIDARG;
    if (!pp) return S_FALSE;
    *pp = new GlRasterizerState(device, *pDesc);
    return S_OK;
}

// A null state is the D3D default: solid fill, back faces culled, clockwise front faces, depth
// clipping on and no bias, since the other fields stay zero.
void GlRasterizerState::Apply(const GlRasterizerState* state, const GlLimits& limits) {
    D3D11_RASTERIZER_DESC d{};
    if (state) {
        d = state->desc;
    } else {
        d.FillMode = D3D11_FILL_SOLID;
        d.CullMode = D3D11_CULL_BACK;
        d.DepthClipEnable = TRUE;
    }
    glPolygonMode(GL_FRONT_AND_BACK, d.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    if (d.CullMode == D3D11_CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(d.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // With the upper-left clip origin GL's winding agrees with D3D's.
    glFrontFace(d.FrontCounterClockwise ? GL_CCW : GL_CW);
    // Turning off depth clipping is done with GL's depth clamp, which keeps fragments beyond the
    // near and far planes.
    if (d.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    // The offset is enabled for fill and line together because wireframe mode rasterizes lines; no
    // offset is applied when both bias values are zero.
    const bool offset = d.DepthBias != 0 || d.SlopeScaledDepthBias != 0.0f;
    if (offset) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // DepthBiasClamp takes effect only with the clamp extension; without it the bias is
        // unclamped.
        if (limits.polygonOffsetClamp)
            glPolygonOffsetClampEXT(d.SlopeScaledDepthBias, float(d.DepthBias), d.DepthBiasClamp);
        else
            glPolygonOffset(d.SlopeScaledDepthBias, float(d.DepthBias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
}

// ---------------------------------------------------------------------------------------
HRESULT GlDepthStencilState::Create(GlDevice* device, const D3D11_DEPTH_STENCIL_DESC* pDesc,
                                    ID3D11DepthStencilState** pp) {
    if (!pDesc) return E_INVALIDARG;
    const D3D11_DEPTH_STENCIL_DESC& d = *pDesc;
    // The depth comparison is checked only when depth testing is on, and stencil faces only when
    // stencil testing is on; values in a disabled test are never applied.
    if (d.DepthEnable && !CompareFunc(d.DepthFunc)) return E_INVALIDARG;
    if (d.DepthWriteMask != D3D11_DEPTH_WRITE_MASK_ZERO && d.DepthWriteMask != D3D11_DEPTH_WRITE_MASK_ALL)
        return E_INVALIDARG;
    if (d.StencilEnable && (!ValidStencilFace(d.FrontFace) || !ValidStencilFace(d.BackFace)))
        return E_INVALIDARG;
    if (!pp) return S_FALSE;
    *pp = new GlDepthStencilState(device, d);
    return S_OK;
}

// A disabled test counts as not masking, because Apply then leaves that buffer's GL write mask
// fully open.
bool GlDepthStencilState::MasksWrites(const GlDepthStencilState* state) {
    if (!state) return false;
    const D3D11_DEPTH_STENCIL_DESC& d = state->desc;
    return (d.DepthEnable && d.DepthWriteMask != D3D11_DEPTH_WRITE_MASK_ALL) ||
           (d.StencilEnable && d.StencilWriteMask != 0xFF);
}

// Write masks are set even where a test is off (which alone keeps the buffer unwritten), so
// that GL's masks always follow from the state and MasksWrites tells them.
void GlDepthStencilState::Apply(const GlDepthStencilState* state, UINT stencilRef) {
    // The D3D default: depth test LESS with writes, stencil test off.
    if (!state) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        return;
    }
    const D3D11_DEPTH_STENCIL_DESC& d = state->desc;
    if (d.DepthEnable) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(d.DepthFunc));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(!d.DepthEnable || d.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL);
    if (d.StencilEnable) {
        glEnable(GL_STENCIL_TEST);
        // The reference value enters GL only here, so a changed stencilRef takes effect only by
        // calling Apply again.
        ApplyStencilFace(GL_FRONT, d.FrontFace, stencilRef, d.StencilReadMask);
        ApplyStencilFace(GL_BACK, d.BackFace, stencilRef, d.StencilReadMask);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    glStencilMask(d.StencilEnable ? d.StencilWriteMask : 0xFF);
}

// ---------------------------------------------------------------------------------------
HRESULT GlSamplerState::Create(GlDevice* device, const D3D11_SAMPLER_DESC* pDesc, ID3D11SamplerState** pp) {
    if (!pDesc) return E_INVALIDARG;
    const D3D11_SAMPLER_DESC& d = *pDesc;
    const UINT filter = d.Filter;
    // MaxAnisotropy above 16 and a MinLOD above MaxLOD are refused; MipLODBias and BorderColor are
    // passed on unchecked.
    if (!ValidFilter(filter) || !AddressMode(d.AddressU) || !AddressMode(d.AddressV) ||
        !AddressMode(d.AddressW) || d.MaxAnisotropy > 16 || d.MinLOD > d.MaxLOD)
        return E_INVALIDARG;
    // The comparison bit decides both whether ComparisonFunc must be valid and whether compare
    // mode is set below.
    const bool comparison = filter & 0x80;
    if (comparison && !CompareFunc(d.ComparisonFunc)) return E_INVALIDARG;
    if (!pp) return S_FALSE;

    GlSamplerState* sampler = new GlSamplerState(device);
    sampler->compares = comparison;
    // All parameters are set once, here, on the GL sampler object; the state keeps only the
    // comparison flag besides the name.
    glCreateSamplers(1, &sampler->name);
    const GLuint s = sampler->name;
    // Minification always uses a mipmap mode; for example filter 0x14 (minification and
    // magnification linear, mip point) gives GL_LINEAR_MIPMAP_NEAREST and GL_LINEAR.
    const bool minLinear = filter & 0x10, magLinear = filter & 0x04, mipLinear = filter & 0x01;
    GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                 : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressMode(d.AddressU)));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressMode(d.AddressV)));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(AddressMode(d.AddressW)));
    glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
    glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, d.MinLOD);
    glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, d.MaxLOD);
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
    const GlLimits& limits = device->Limits();
    // Anisotropy needs both the filter bit and device support, and is kept between 1 and the
    // device maximum: a MaxAnisotropy of 0 becomes 1, and 16 on a device allowing 8 becomes 8.
    if ((filter & 0x40) && limits.anisotropic)
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::min(float(std::max(1u, d.MaxAnisotropy)), limits.maxAnisotropy));
    if (comparison) {
        // Compare mode is set only on comparison samplers; other samplers keep GL's default of no
        // comparison.
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, GLint(CompareFunc(d.ComparisonFunc)));
    }
    *pp = sampler;
    return S_OK;
}

GlSamplerState::~GlSamplerState() { glDeleteSamplers(1, &name); }

} // namespace vellgl
