// The targets of a frame drawn offscreen: an RGBA8 render target, a staging texture of the
// same size to read its pixels back, and a D24S8 depth buffer. Shared by the GPU test
// fixtures and the benchmarks.
#pragma once
#include "platform/d3d11.h"

inline bool CreateFrameTargets(ID3D11Device* device, UINT w, UINT h, ID3D11Texture2D** colorTexture,
                               ID3D11RenderTargetView** colorView, ID3D11Texture2D** readback,
                               ID3D11DepthStencilView** depthView) {
    D3D11_TEXTURE2D_DESC desc = {};
    desc.Width = w;
    desc.Height = h;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET;
    if (FAILED(device->CreateTexture2D(&desc, NULL, colorTexture)) ||
        FAILED(device->CreateRenderTargetView(*colorTexture, NULL, colorView)))
        return false;
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    if (FAILED(device->CreateTexture2D(&desc, NULL, readback))) return false;
    desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
    desc.CPUAccessFlags = 0;
    ID3D11Texture2D* depthTexture = nullptr;
    if (FAILED(device->CreateTexture2D(&desc, NULL, &depthTexture))) return false;
    const bool made = SUCCEEDED(device->CreateDepthStencilView(depthTexture, NULL, depthView));
    depthTexture->Release();
    return made;
}
