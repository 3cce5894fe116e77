// A device on the offscreen GL context with a small colour and depth target, published in
// the Mediator the way the application publishes its own, plus helpers to make buffers
// and textures and to read pixels and buffers back.
#pragma once
#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Mediator.h"
#include "platform/d3d11.h"
#include "tests/gpu/FrameTargets.h"
#include "tests/gpu/GpuFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Channels are ints, so the differences in Near can go negative and printing shows numbers.
struct Rgba8 {
    int r, g, b, a;
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr UINT kSize = 64;

    void SetUp() override {
        // SUCCEEDED accepts any success code, not only S_OK.
        ASSERT_TRUE(SUCCEEDED(D3D11CreateDevice(NULL, D3D_DRIVER_TYPE_HARDWARE, NULL, D3D11_CREATE_DEVICE_SINGLETHREADED,
                                                NULL, 0, D3D11_SDK_VERSION, &device, &level, &context)));
        // The device and input states are published where game code looks them up; TearDown nulls
        // these pointers so a later test cannot reach released objects.
        Mediator::pDev = device;
        Mediator::pDevContext = context;
        Mediator::featureLevel = level;
        Mediator::winDimentions = &winDimentions;
        Mediator::mouse = &mouse;
        Mediator::keyboard = &keyboard;

        // MakeTargets does not bind, so binding and clearing follow it, leaving the target opaque
        // black.
        MakeTargets(kSize, kSize);
        BindWindowTargets();
        Clear(0, 0, 0, 1);
    }

    void TearDown() override {
        // Buffers and views made by the helpers are released before the targets, context and
        // device.
        for (IUnknown* object : owned) object->Release();
        owned.clear();
        SafeRelease(depthView);
        SafeRelease(readback);
        SafeRelease(colorView);
        SafeRelease(colorTexture);
        SafeRelease(context);
        SafeRelease(device);
        Mediator::pDev = nullptr;
        Mediator::pDevContext = nullptr;
        Mediator::winDimentions = nullptr;
        Mediator::mouse = nullptr;
        Mediator::keyboard = nullptr;
    }

    // Colour, read-back and depth targets of w x h, replacing those there were; not bound.
    void MakeTargets(UINT w, UINT h) {
        SafeRelease(depthView);
        SafeRelease(readback);
        SafeRelease(colorView);
        SafeRelease(colorTexture);
        ASSERT_TRUE(CreateFrameTargets(device, w, h, &colorTexture, &colorView, &readback, &depthView));
    }

    void BindWindowTargets() {
        context->OMSetRenderTargets(1, &colorView, depthView);
        // The viewport is kSize square with depths 0 to 1.
        D3D11_VIEWPORT viewport = {0, 0, float(kSize), float(kSize), 0, 1};
        context->RSSetViewports(1, &viewport);
    }

    void Clear(float r, float g, float b, float a) {
        const float color[4] = {r, g, b, a};
        context->ClearRenderTargetView(colorView, color);
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    }

    // Pixel (x, y) of the colour target, row 0 at the top.
    Rgba8 Pixel(UINT x, UINT y) {
        // Every call copies the whole target before mapping, so reading many pixels this way costs
        // one copy each.
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        EXPECT_TRUE(SUCCEEDED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped)));
        // Four bytes per texel: pixel (3, 2) starts at 2 * RowPitch + 12.
        const uint8_t* p = static_cast<const uint8_t*>(mapped.pData) + y * mapped.RowPitch + x * 4;
        Rgba8 pixel = {p[0], p[1], p[2], p[3]};
        context->Unmap(readback, 0);
        return pixel;
    }

    // The bytes of a buffer, through a staging copy.
    std::vector<uint8_t> ReadBuffer(ID3D11Buffer* buffer) {
        D3D11_BUFFER_DESC desc;
        buffer->GetDesc(&desc);
        // The staging copy keeps the source's ByteWidth and is readable by the CPU only.
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ID3D11Buffer* staging = nullptr;
        std::vector<uint8_t> bytes;
        if (FAILED(device->CreateBuffer(&desc, NULL, &staging))) {
            ADD_FAILURE() << "staging buffer";
            return bytes;
        }
        context->CopyResource(staging, buffer);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
            const uint8_t* p = static_cast<const uint8_t*>(mapped.pData);
            // The whole ByteWidth is returned, whatever part the test wrote.
            bytes.assign(p, p + desc.ByteWidth);
            context->Unmap(staging, 0);
        } else {
            ADD_FAILURE() << "map of the staging buffer";
        }
        staging->Release();
        return bytes;
    }

    ID3D11Buffer* MakeBuffer(const void* data, UINT size, UINT bindFlags = D3D11_BIND_VERTEX_BUFFER) {
        D3D11_BUFFER_DESC desc = {};
        desc.ByteWidth = size;
        // Immutable usage needs `data` to hold `size` bytes at creation.
        desc.Usage = D3D11_USAGE_IMMUTABLE;
        desc.BindFlags = bindFlags;
        D3D11_SUBRESOURCE_DATA init = {data, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        EXPECT_TRUE(SUCCEEDED(device->CreateBuffer(&desc, &init, &buffer)));
        // The fixture owns the buffer and releases it in TearDown, so a test must not release it.
        if (buffer) owned.push_back(buffer);
        return buffer;
    }

    // A texture of width x height RGBA8 texels, row 0 first.
    ID3D11ShaderResourceView* MakeTexture(UINT width, UINT height, const std::vector<uint32_t>& texels) {
        D3D11_TEXTURE2D_DESC desc = {};
        desc.Width = width;
        desc.Height = height;
        desc.MipLevels = 1;
        desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D11_USAGE_IMMUTABLE;
        desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        // A row pitch of width * 4 means `texels` is tightly packed and holds width * height
        // entries.
        D3D11_SUBRESOURCE_DATA init = {texels.data(), width * 4, 0};
        ID3D11Texture2D* texture = nullptr;
        ID3D11ShaderResourceView* view = nullptr;
        EXPECT_TRUE(SUCCEEDED(device->CreateTexture2D(&desc, &init, &texture)));
        if (!texture) return nullptr;
        EXPECT_TRUE(SUCCEEDED(device->CreateShaderResourceView(texture, NULL, &view)));
        // The view keeps its own reference to the texture, so this local reference can go right
        // away.
        texture->Release();
        if (view) owned.push_back(view);
        return view;
    }

    void BindVertices(ID3D11Buffer* buffer, UINT stride, UINT slot = 0) {
        const UINT offset = 0;
        context->IASetVertexBuffers(slot, 1, &buffer, &stride, &offset);
    }

    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    ID3D11Texture2D* colorTexture = nullptr;
    ID3D11RenderTargetView* colorView = nullptr;
    ID3D11Texture2D* readback = nullptr;
    ID3D11DepthStencilView* depthView = nullptr;
    // Objects released in TearDown, in the order they were made.
    std::vector<IUnknown*> owned;
    // The window size given to game code matches the kSize target.
    NumXY<UINT> winDimentions = NumXY<UINT>(kSize, kSize);
    MouseState mouse;
    KeyboardState keyboard;
    Errors errors;
};

// Texel value of an RGBA8 colour.
inline uint32_t Texel(int r, int g, int b, int a) {
    // Red takes the low byte, so on a little-endian machine the bytes lie R, G, B, A as R8G8B8A8
    // expects; Texel(255, 0, 0, 255) is 0xFF0000FF.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Each channel may differ by at most `tolerance`, inclusive.
inline bool Near(const Rgba8& p, const Rgba8& q, int tolerance = 2) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance &&
           std::abs(p.a - q.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgba8& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

inline bool HasError(const Errors& errors, const std::wstring& text) {
    // An entry matches only if its whole text equals `text`.
    for (const wchar_t* entry : errors.Entries())
        if (text == entry) return true;
    return false;
}
