// The device every benchmark of the process draws with: the offscreen GL context (Mesa
// llvmpipe) behind the D3D11-shaped device, handed to the game through Mediator, with the
// targets of an 800 x 600 frame. Built at the first use and kept as long as the process.
#pragma once
#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Mediator.h"
#include "tests/gpu/FrameTargets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

class BenchDevice {
public:
    BenchDevice() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (FAILED(D3D11CreateDevice(NULL, D3D_DRIVER_TYPE_HARDWARE, NULL, D3D11_CREATE_DEVICE_SINGLETHREADED, NULL,
                                     0, D3D11_SDK_VERSION, &device, &level, &context)))
            return;
        Mediator::pDev = device;
        Mediator::pDevContext = context;
        Mediator::featureLevel = level;
        Mediator::winDimentions = &size;
        Mediator::mouse = &mouse;
        Mediator::keyboard = &keyboard;
        ready = CreateFrameTargets(device, size.x, size.y, &colorTexture, &colorView, &readback, &depthView);
    }

    // The frame's colour and depth targets bound, cleared, and the viewport over them.
    void BeginFrame(const float clear[4]) {
        context->OMSetRenderTargets(1, &colorView, depthView);
        context->ClearRenderTargetView(colorView, clear);
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        const D3D11_VIEWPORT viewport = {0, 0, float(size.x), float(size.y), 0, 1};
        context->RSSetViewports(1, &viewport);
    }

    // Waits for the picture: a read-back of the whole colour target.
    bool ReadBack() {
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return false;
        benchmark::DoNotOptimize(mapped.pData);
        context->Unmap(readback, 0);
        return true;
    }

    bool ready = false;
    NumXY<UINT> size = NumXY<UINT>(800, 600);
    ID3D11DeviceContext* context = nullptr;

private:
    Errors errors;
    MouseState mouse;
    KeyboardState keyboard;
    ID3D11Device* device = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    ID3D11Texture2D* colorTexture = nullptr;
    ID3D11RenderTargetView* colorView = nullptr;
    ID3D11Texture2D* readback = nullptr;
    ID3D11DepthStencilView* depthView = nullptr;
};

inline BenchDevice& SharedBenchDevice() {
    static BenchDevice* device = new BenchDevice();
    return *device;
}
