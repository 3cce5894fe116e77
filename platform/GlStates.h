// Fixed-function state objects: blend, rasteriser, depth-stencil and sampler. Each keeps
// its validated description; the sampler is a GL sampler object.
#pragma once
#include <epoxy/gl.h>

#include "platform/GlDeviceChild.h"

namespace vellgl {

class GlBlendState final : public DeviceChild<ID3D11BlendState> {
public:
    static HRESULT Create(GlDevice* device, const D3D11_BLEND_DESC* pDesc, ID3D11BlendState** pp);
    // Sets blending, colour masks and alpha-to-coverage; null applies the defaults.
    static void Apply(const GlBlendState* state);
    // Whether the state keeps a colour channel of some target from being written.
    static bool MasksColour(const GlBlendState* state);

private:
    GlBlendState(GlDevice* device, const D3D11_BLEND_DESC& desc) : DeviceChild(device), desc(desc) {}
    D3D11_BLEND_DESC desc;
};

class GlRasterizerState final : public DeviceChild<ID3D11RasterizerState> {
public:
    static HRESULT Create(GlDevice* device, const D3D11_RASTERIZER_DESC* pDesc,
                          ID3D11RasterizerState** pp);
    static void Apply(const GlRasterizerState* state, const GlLimits& limits);

private:
    GlRasterizerState(GlDevice* device, const D3D11_RASTERIZER_DESC& desc)
        : DeviceChild(device), desc(desc) {}
    D3D11_RASTERIZER_DESC desc;
};

class GlDepthStencilState final : public DeviceChild<ID3D11DepthStencilState> {
public:
    static HRESULT Create(GlDevice* device, const D3D11_DEPTH_STENCIL_DESC* pDesc,
                          ID3D11DepthStencilState** pp);
    static void Apply(const GlDepthStencilState* state, UINT stencilRef);
    // Whether the state keeps depth or stencil bits from being written.
    static bool MasksWrites(const GlDepthStencilState* state);

private:
    GlDepthStencilState(GlDevice* device, const D3D11_DEPTH_STENCIL_DESC& desc)
        : DeviceChild(device), desc(desc) {}
    D3D11_DEPTH_STENCIL_DESC desc;
};

class GlSamplerState final : public DeviceChild<ID3D11SamplerState> {
public:
    static HRESULT Create(GlDevice* device, const D3D11_SAMPLER_DESC* pDesc, ID3D11SamplerState** pp);
    ~GlSamplerState() override;
    GLuint Name() const { return name; }
    // A comparison sampler (SampleCmp), which a shadow sampler of a shader needs.
    bool Compares() const { return compares; }

private:
    explicit GlSamplerState(GlDevice* device) : DeviceChild(device) {}
    GLuint name = 0;
    bool compares = false;
};

} // namespace vellgl
