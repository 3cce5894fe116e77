// Test helper: a device with an offscreen render target (colour and depth) of a given
// size, bound with a full-size viewport, and read-back of its pixels through a staging
// texture, CopyResource and Map(D3D11_MAP_READ). Also compiles inline HLSL into the blob
// form the device's Create* calls take.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/HlslTranslator.h"
#include "platform/d3d11.h"

// One texel of the R8G8B8A8_UNORM target in memory order, four bytes, so ReadTexture's copy of w *
// 4 bytes per row fills exactly w of these.
struct Rgba {
    uint8_t r, g, b, a;
};

// Channels are widened to int so that gtest failure messages show numbers rather than raw
// characters.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// True when every channel is within `tolerance` of the expected value.
inline bool Near(const Rgba& c, int r, int g, int b, int a, int tolerance = 2) {
    // Both one-sided differences are tested instead of taking an absolute value, and the bound is
    // inclusive: with tolerance 2, v = 200 and e = 202 passes, but e = 203 fails because 203 - 200
    // = 3.
    auto close = [&](int v, int e) { return v - e <= tolerance && e - v <= tolerance; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b) && close(c.a, a);
}

// Releases the object and nulls the pointer, so calling it again, or on a pointer never filled,
// does nothing.
template <typename T>
void SafeRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

class GpuFixture : public ::testing::Test {
protected:
    // deviceFlags is read here, so a derived fixture must set it before this runs; a failed ASSERT
    // stops the test body from running.
    void SetUp() override {
        D3D_FEATURE_LEVEL level{};
        ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, deviceFlags, nullptr, 0,
                                    D3D11_SDK_VERSION, &dev, &level, &ctx),
                  S_OK);
    }

    // The target's views and textures go before the context and device that made them.
    void TearDown() override {
        ReleaseTarget();
        SafeRelease(ctx);
        SafeRelease(dev);
    }

    // Creates an R8G8B8A8_UNORM target of w x h (and a D24_UNORM_S8_UINT depth buffer),
    // binds both and sets the viewport over the whole target.
    void MakeTarget(UINT w, UINT h) {
        // Dropping the old target first lets a test call MakeTarget again at another size; width
        // and height change before Bind and ReadBack use them.
        ReleaseTarget();
        width = w;
        height = h;
        D3D11_TEXTURE2D_DESC desc{};
        desc.Width = w;
        desc.Height = h;
        desc.MipLevels = 1;
        desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        desc.Usage = D3D11_USAGE_DEFAULT;
        desc.BindFlags = D3D11_BIND_RENDER_TARGET;
        ASSERT_EQ(dev->CreateTexture2D(&desc, nullptr, &colour), S_OK);
        ASSERT_EQ(dev->CreateRenderTargetView(colour, nullptr, &rtv), S_OK);
        // The depth texture reuses the colour description, so it has the same size, one mip and
        // one sample; only the format and binding differ.
        desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
        desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
        ASSERT_EQ(dev->CreateTexture2D(&desc, nullptr, &depth), S_OK);
        ASSERT_EQ(dev->CreateDepthStencilView(depth, nullptr, &dsv), S_OK);
        Bind();
    }

    void Bind() {
        ctx->OMSetRenderTargets(1, &rtv, dsv);
        // The viewport spans the full target with depths 0 to 1, so pixel (x, y) of a draw is
        // texel (x, y) of the read-back.
        D3D11_VIEWPORT vp{0.0f, 0.0f, float(width), float(height), 0.0f, 1.0f};
        ctx->RSSetViewports(1, &vp);
    }

    void Clear(float r, float g, float b, float a) {
        const float c[4] = {r, g, b, a};
        ctx->ClearRenderTargetView(rtv, c);
        // Depth clears to 1.0, the far end, so any drawn fragment passes a less-than depth test.
        ctx->ClearDepthStencilView(dsv, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    }

    // Copies the target into a staging texture and keeps its pixels, row 0 at the top.
    void ReadBack() {
        // ReadTexture returns an empty vector when it cannot create or map the staging copy, which
        // makes this size check fail.
        pixels = ReadTexture(colour, width, height);
        ASSERT_EQ(pixels.size(), size_t(width) * height);
    }

    std::vector<Rgba> ReadTexture(ID3D11Texture2D* texture, UINT w, UINT h) {
        D3D11_TEXTURE2D_DESC desc{};
        texture->GetDesc(&desc);
        // The staging texture keeps the source's size and format, as CopyResource needs, but is
        // CPU-readable and bound to nothing.
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        ID3D11Texture2D* staging = nullptr;
        std::vector<Rgba> out;
        if (dev->CreateTexture2D(&desc, nullptr, &staging) != S_OK) return out;
        ctx->CopyResource(staging, texture);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (ctx->Map(staging, 0, D3D11_MAP_READ, 0, &mapped) == S_OK) {
            // Rows are copied one by one because RowPitch may be wider than w * 4; for w = 3, 12
            // bytes of each row are kept and any padding is skipped.
            out.resize(size_t(w) * h);
            for (UINT y = 0; y < h; ++y)
                std::memcpy(&out[size_t(y) * w], static_cast<uint8_t*>(mapped.pData) + size_t(y) * mapped.RowPitch,
                            size_t(w) * 4);
            ctx->Unmap(staging, 0);
        }
        staging->Release();
        return out;
    }

    // Needs ReadBack first and does no bounds check; with width 4, pixel (1, 2) is element 9.
    Rgba At(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }

    // Compiles `entry` of `source` ("vs_5_0" or "ps_5_0") into compiled-code bytes.
    static std::vector<uint8_t> Compile(const std::string& source, const std::string& entry,
                                        const std::string& profile) {
        vellgl::TranslatedShader shader;
        std::string messages;
        bool ok = vellgl::TranslateHlsl(source, "test.fx", entry, profile, &shader, &messages);
        // EXPECT rather than ASSERT because this function returns a value; a failed translation
        // yields empty bytes, so the following Create call fails too.
        EXPECT_TRUE(ok) << messages;
        return ok ? vellgl::SerializeShader(shader) : std::vector<uint8_t>();
    }

    ID3D11VertexShader* MakeVS(const std::string& source, const std::string& entry,
                               std::vector<uint8_t>* code = nullptr) {
        std::vector<uint8_t> bytes = Compile(source, entry, "vs_5_0");
        ID3D11VertexShader* vs = nullptr;
        EXPECT_EQ(dev->CreateVertexShader(bytes.data(), bytes.size(), nullptr, &vs), S_OK);
        // The bytes are handed back for calls that need the vertex shader's code again, such as
        // creating an input layout.
        if (code) *code = bytes;
        return vs;
    }

    ID3D11PixelShader* MakePS(const std::string& source, const std::string& entry) {
        std::vector<uint8_t> bytes = Compile(source, entry, "ps_5_0");
        ID3D11PixelShader* ps = nullptr;
        EXPECT_EQ(dev->CreatePixelShader(bytes.data(), bytes.size(), nullptr, &ps), S_OK);
        return ps;
    }

    ID3D11Buffer* MakeBuffer(UINT bindFlags, const void* data, UINT size, D3D11_USAGE usage = D3D11_USAGE_IMMUTABLE) {
        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = size;
        desc.Usage = usage;
        desc.BindFlags = bindFlags;
        // Only dynamic buffers get CPU write access, so that they can be mapped for writing.
        desc.CPUAccessFlags = usage == D3D11_USAGE_DYNAMIC ? D3D11_CPU_ACCESS_WRITE : 0;
        D3D11_SUBRESOURCE_DATA init{data, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        // Null data creates the buffer without contents; an immutable buffer cannot be created
        // that way.
        EXPECT_EQ(dev->CreateBuffer(&desc, data ? &init : nullptr, &buffer), S_OK);
        return buffer;
    }

    // Views are released before the textures they view.
    void ReleaseTarget() {
        SafeRelease(dsv);
        SafeRelease(depth);
        SafeRelease(rtv);
        SafeRelease(colour);
    }

    // A derived fixture may add D3D11_CREATE_DEVICE_DEBUG before SetUp.
    UINT deviceFlags = D3D11_CREATE_DEVICE_SINGLETHREADED;
    ID3D11Device* dev = nullptr;
    ID3D11DeviceContext* ctx = nullptr;
    ID3D11Texture2D* colour = nullptr;
    ID3D11RenderTargetView* rtv = nullptr;
    ID3D11Texture2D* depth = nullptr;
    ID3D11DepthStencilView* dsv = nullptr;
    UINT width = 0, height = 0;
    // Filled by ReadBack, row by row, width entries per row.
    std::vector<Rgba> pixels;
};
