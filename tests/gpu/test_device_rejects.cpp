// Arguments GL would reject never reach it: creation calls return D3D11's error code, and a
// draw with a binding GL cannot take is skipped with a report instead of running with what
// the previous draw left bound. The device is a debug one, so any GL error would show on
// standard error as "d3d11: GL: ...".
#include <epoxy/gl.h>

#include <algorithm>
#include <functional>

#include "tests/gpu/GpuFixture.h"

namespace {

// Each vertex colour is multiplied by the tint from b2, which SetUp fills with white, so the
// pixels show the vertex colour unchanged.
const char* kPaint = R"(
cbuffer Tint : register(b2) { float4 tint; };
struct VSIn { float3 pos : POSITION; float4 col : COLOR; };
struct VSOut { float4 pos : SV_Position; float4 col : COLOR; };
VSOut VSPaint(VSIn i) { VSOut o; o.pos = float4(i.pos, 1.0); o.col = i.col * tint; return o; }
float4 PSPaint(VSOut i) : SV_Target { return i.col; }
)";

// A 12-byte position followed by a 16-byte colour at offset 12, which gives the 28-byte kStride.
const D3D11_INPUT_ELEMENT_DESC kLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// The left half of the target as two clockwise triangles, red.
const float kLeftHalf[] = {-1, 1,  0.5f, 1, 0, 0, 1, 0, 1,  0.5f, 1, 0, 0, 1, -1, -1, 0.5f, 1, 0, 0, 1,
                           -1, -1, 0.5f, 1, 0, 0, 1, 0, 1,  0.5f, 1, 0, 0, 1, 0,  -1, 0.5f, 1, 0, 0, 1};
constexpr UINT kStride = 28;

// A debug device prefixes every GL message with this; finding it means an argument reached GL and
// GL rejected it.
bool HasGlError(const std::string& err) { return err.find("d3d11: GL:") != std::string::npos; }

class DeviceRejects : public GpuFixture {
protected:
    void SetUp() override {
        // The debug flag must be set before the fixture's SetUp creates the device.
        deviceFlags |= D3D11_CREATE_DEVICE_DEBUG;
        GpuFixture::SetUp();
        ASSERT_NE(dev, nullptr);
        MakeTarget(32, 32);
        vs = MakeVS(kPaint, "VSPaint", &vsCode);
        ps = MakePS(kPaint, "PSPaint");
        // vsCode is kept because the creation test builds further input layouts against the same
        // shader signature.
        ASSERT_EQ(dev->CreateInputLayout(kLayout, 2, vsCode.data(), vsCode.size(), &layout), S_OK);
        vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, kLeftHalf, sizeof(kLeftHalf));
        const float white[4] = {1, 1, 1, 1};
        tint = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, white, 16);
        // Every test starts with a full set of working bindings.
        BindGood();
    }
    void TearDown() override {
        SafeRelease(tint);
        SafeRelease(vb);
        SafeRelease(layout);
        SafeRelease(ps);
        SafeRelease(vs);
        // The fixture's own teardown comes last, after every object made from its device has been
        // released.
        GpuFixture::TearDown();
    }

    // Bind() comes first; the rest restores each input-assembler and shader binding that a case
    // below replaces.
    void BindGood() {
        Bind();
        const UINT stride = kStride, offset = 0;
        ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        // No index buffer, so the plain Draw calls start from the same state as in SetUp.
        ctx->IASetIndexBuffer(nullptr, DXGI_FORMAT_R32_UINT, 0);
        ctx->IASetInputLayout(layout);
        ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        ctx->VSSetShader(vs, nullptr, 0);
        // Slot 2 matches register(b2) in kPaint.
        ctx->VSSetConstantBuffers(2, 1, &tint);
        ctx->PSSetShader(ps, nullptr, 0);
    }

    // True when the left half shows the red of kLeftHalf.
    bool LeftHalfPainted() {
        ReadBack();
        // Pixel (8, 16) lies in the left half of the 32-pixel-wide target, where kLeftHalf paints.
        return Near(At(8, 16), 255, 0, 0, 255);
    }

    std::vector<uint8_t> vsCode;
    ID3D11VertexShader* vs = nullptr;
    ID3D11PixelShader* ps = nullptr;
    ID3D11InputLayout* layout = nullptr;
    ID3D11Buffer* vb = nullptr;
    ID3D11Buffer* tint = nullptr;
};

TEST_F(DeviceRejects, ADrawGlWouldRejectIsSkippedWithAReportAndNeverUsesTheLastBindings) {
    // Six vertices at a 4096-byte stride need 24576 bytes, so the buffer is large enough and only
    // the stride is wrong.
    std::vector<uint8_t> wide(6 * 4096, 0);
    ID3D11Buffer* wideBuffer = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, wide.data(), UINT(wide.size()));
    const uint32_t indices[] = {0, 1, 2, 3, 4, 5};
    ID3D11Buffer* ib = MakeBuffer(D3D11_BIND_INDEX_BUFFER, indices, sizeof(indices));
    const UINT stride = kStride, wideStride = 4096, offset = 0;
    struct Case {
        const char* name;
        std::function<void()> spoil; // one binding GL cannot take, then the draw
        const char* report;          // null: the same report as the case before, not repeated
    };
    const Case kCases[] = {
        {"vertex stride of 4096 bytes",
         [&] {
             ctx->IASetVertexBuffers(0, 1, &wideBuffer, &wideStride, &offset);
             ctx->Draw(6, 0);
         },
         "vertex stride over 2048 bytes"},
        {"viewport of negative width",
         [&] {
             const D3D11_VIEWPORT vp{0, 0, -32, 32, 0, 1};
             ctx->RSSetViewports(1, &vp);
             ctx->Draw(6, 0);
         },
         "viewports outside D3D11's bounds"},
        {"viewport depth beyond 1",
         [&] {
             const D3D11_VIEWPORT vp{0, 0, 32, 32, 0, 2};
             ctx->RSSetViewports(1, &vp);
             ctx->Draw(6, 0);
         },
         nullptr},
        {"vertex count over 2^31 - 1",
         [&] { ctx->Draw(0x80000000u, 0); },
         "over 2^31 - 1"},
        {"index count over 2^31 - 1",
         [&] {
             ctx->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);
             ctx->DrawIndexed(0x80000000u, 0, 0);
         },
         "over 2^31 - 1"},
        {"index buffer of a format indices cannot have",
         [&] {
             // R8G8B8A8_UNORM is neither of the two index formats, R16_UINT or R32_UINT.
             ctx->IASetIndexBuffer(ib, DXGI_FORMAT_R8G8B8A8_UNORM, 0);
             ctx->DrawIndexed(6, 0, 0);
         },
         "without a usable index buffer"},
        {"constant buffer as vertex buffer",
         [&] {
             // tint was created with only the constant-buffer bind flag.
             ctx->IASetVertexBuffers(0, 1, &tint, &stride, &offset);
             ctx->Draw(6, 0);
         },
         "without D3D11_BIND_VERTEX_BUFFER"},
        {"vertex buffer as index buffer",
         [&] {
             // vb carries only the vertex-buffer bind flag.
             ctx->IASetIndexBuffer(vb, DXGI_FORMAT_R32_UINT, 0);
             ctx->DrawIndexed(3, 0, 0);
         },
         "without D3D11_BIND_INDEX_BUFFER"},
        {"vertex buffer as constant buffer",
         [&] {
             ctx->VSSetConstantBuffers(2, 1, &vb);
             ctx->Draw(6, 0);
         },
         "without D3D11_BIND_CONSTANT_BUFFER"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case first proves that the good bindings paint red. A skipped draw that reused them
        // would paint red again and fail the black check below.
        BindGood();
        Clear(0, 0, 0, 1);
        ctx->Draw(6, 0); // leaves the good bindings in GL
        ASSERT_TRUE(LeftHalfPainted()) << At(8, 16);
        // Cleared to black, so black after the spoiled draw shows that nothing was drawn.
        Clear(0, 0, 0, 1);
        testing::internal::CaptureStderr();
        c.spoil();
        const std::string err = testing::internal::GetCapturedStderr();
        ReadBack();
        EXPECT_TRUE(Near(At(8, 16), 0, 0, 0, 255)) << At(8, 16) << " drawn with the previous bindings";
        if (c.report) {
            EXPECT_NE(err.find(c.report), std::string::npos) << err;
        }
        // The refusal must happen in the layer: GL never sees the bad argument, so no GL error is
        // reported.
        EXPECT_FALSE(HasGlError(err)) << err;
    }
    // A refusal does not stick: good bindings draw again.
    BindGood();
    Clear(0, 0, 0, 1);
    ctx->Draw(6, 0);
    EXPECT_TRUE(LeftHalfPainted()) << At(8, 16);
    ib->Release();
    wideBuffer->Release();
}

TEST_F(DeviceRejects, CreationArgumentsBeyondD3DsLimitsReturnInvalidArg) {
    using E = D3D11_INPUT_ELEMENT_DESC;
    // Copies of kLayout's elements, which the variants below modify.
    const E pos = kLayout[0], colour = kLayout[1];
    // D3D's 32 input slots, or fewer where GL has fewer vertex-buffer bindings.
    GLint bindings = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIB_BINDINGS, &bindings);
    // A driver reporting 16 bindings gives slots 0 to 15; one reporting 32 or more gives D3D11's
    // 32.
    const UINT slots = std::min(UINT(bindings), UINT(D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT));
    E lastFitting = colour, pastTheVertex = colour, lastSlot = colour, pastTheSlots = colour, slot32 = colour;
    lastFitting.AlignedByteOffset = 2048 - 16; // the colour's 16 bytes end at byte 2048
    // Twelve bytes before the end, the 16-byte colour ends at byte 2052, four bytes past the
    // limit.
    pastTheVertex.AlignedByteOffset = 2048 - 12;
    lastSlot.InputSlot = slots - 1;
    pastTheSlots.InputSlot = slots;
    // Slot 32 lies outside D3D11's range whatever the driver reports.
    slot32.InputSlot = 32;
    std::vector<E> tooMany = {pos, colour};
    // Position and colour plus 31 extras in slot 1 give 33 elements, one more than D3D11's 32.
    // Each extra has its own semantic index, so only the count is wrong.
    for (UINT i = 0; tooMany.size() < 33; ++i) {
        E extra = {"EXTRA", i, DXGI_FORMAT_R32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0};
        tooMany.push_back(extra);
    }
    const struct {
        const char* name;
        std::vector<E> elements;
        HRESULT result;
    } kLayouts[] = {
        {"element ending at byte 2048", {pos, lastFitting}, S_OK},
        {"element past byte 2048", {pos, pastTheVertex}, E_INVALIDARG},
        {"last input slot", {pos, lastSlot}, S_OK},
        {"input slot past the last", {pos, pastTheSlots}, E_INVALIDARG},
        {"input slot 32", {pos, slot32}, E_INVALIDARG},
        {"33 elements", tooMany, E_INVALIDARG},
    };
    // A single capture covers every creation call below; it is checked once, at the end, for GL
    // errors.
    testing::internal::CaptureStderr();
    for (const auto& c : kLayouts) {
        ID3D11InputLayout* made = nullptr;
        EXPECT_EQ(dev->CreateInputLayout(c.elements.data(), UINT(c.elements.size()), vsCode.data(), vsCode.size(), &made),
                  c.result)
            << c.name;
        SafeRelease(made);
    }
    auto texture = [](UINT w, UINT h, DXGI_FORMAT format) {
        return D3D11_TEXTURE2D_DESC{w, h, 1, 1, format, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
    };
    const struct {
        const char* name;
        D3D11_TEXTURE2D_DESC desc;
    } kTextures[] = {
        {"20000 wide", texture(20000, 64, DXGI_FORMAT_R8G8B8A8_UNORM)},
        {"20000 high", texture(64, 20000, DXGI_FORMAT_R8G8B8A8_UNORM)},
        {"unknown format", texture(64, 64, DXGI_FORMAT(1234))},
    };
    for (const auto& c : kTextures) {
        ID3D11Texture2D* made = nullptr;
        EXPECT_EQ(dev->CreateTexture2D(&c.desc, nullptr, &made), E_INVALIDARG) << c.name;
        // A failed creation must leave the output pointer null.
        EXPECT_EQ(made, nullptr) << c.name;
        SafeRelease(made);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(HasGlError(err)) << err;
}

} // namespace
