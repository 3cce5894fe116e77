// The context sets only the GL state that changed between draws (counted with
// GlCallCounter), yet never skips a binding that is needed: not even when an object was
// released and a new one got its GL name.
#include <cstdlib>

#include "platform/GlResources.h"
#include "platform/GlStates.h"
#include "tests/gpu/GlCallCounter.h"
#include "tests/gpu/GpuFixture.h"

namespace {

// Mesa hands out the lowest free GL name once this driver option is set. It is read when
// the driver's screen is made, which happens once per process at the first device, so it
// is set before main: every test of this binary runs with reused names, the harder case
// for the context's caches.
const int kReuseNames = setenv("force_gl_names_reuse", "true", 0);

const char* kTextured = R"(
cbuffer Tint : register(b2) { float4 tint; };
Texture2D picture : register(t0);
SamplerState pictureSampler : register(s0);
struct VSIn { float3 pos : POSITION; float2 uv : TEXCOORD0; };
struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
VSOut VSMain(VSIn i) { VSOut o; o.pos = float4(i.pos, 1.0); o.uv = i.uv; return o; }
float4 PSMain(VSOut i) : SV_Target { return picture.Sample(pictureSampler, i.uv) * tint; }
)";

const D3D11_INPUT_ELEMENT_DESC kLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// A full-target quad (two clockwise triangles through the index list below) whose every
// pixel samples the picture at (u, 0.5).
std::vector<float> Quad(float u) {
    return {-1, 1, 0.5f, u, 0.5f, 1, 1, 0.5f, u, 0.5f, -1, -1, 0.5f, u, 0.5f, 1, -1, 0.5f, u, 0.5f};
}
const uint32_t kQuadIndices[] = {0, 1, 2, 2, 1, 3};

// A scene of one textured quad: at u = 0.4 a linear sampler mixes 30 % of the right
// (green) texel of the red|green picture into the left (red) one.
class DeviceStateCache : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        ASSERT_NE(dev, nullptr);
        MakeTarget(32, 32);
        Clear(0, 0, 0, 1);
        std::vector<uint8_t> code;
        vs = MakeVS(kTextured, "VSMain", &code);
        ps = MakePS(kTextured, "PSMain");
        ASSERT_EQ(dev->CreateInputLayout(kLayout, 2, code.data(), code.size(), &layout), S_OK);
        const std::vector<float> quad = Quad(0.4f);
        vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, quad.data(), UINT(quad.size() * sizeof(float)));
        ib = MakeBuffer(D3D11_BIND_INDEX_BUFFER, kQuadIndices, sizeof(kQuadIndices));
        const float white[4] = {1, 1, 1, 1};
        tint = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, white, 16);
        view = MakePicture(255, 0, 0, 0, 255, 0);
        sampler = MakeSampler(D3D11_FILTER_MIN_MAG_MIP_LINEAR);
        BindAll();
    }
    void TearDown() override {
        SafeRelease(sampler);
        SafeRelease(view);
        SafeRelease(tint);
        SafeRelease(ib);
        SafeRelease(vb);
        SafeRelease(layout);
        SafeRelease(ps);
        SafeRelease(vs);
        GpuFixture::TearDown();
    }

    // A 2 x 1 picture: the left texel (r0, g0, b0), the right (r1, g1, b1).
    ID3D11ShaderResourceView* MakePicture(uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1, uint8_t g1, uint8_t b1) {
        const uint8_t texels[8] = {r0, g0, b0, 255, r1, g1, b1, 255};
        D3D11_TEXTURE2D_DESC desc{2, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                                  D3D11_BIND_SHADER_RESOURCE, 0, 0};
        D3D11_SUBRESOURCE_DATA init{texels, 8, 0};
        ID3D11Texture2D* texture = nullptr;
        ID3D11ShaderResourceView* made = nullptr;
        EXPECT_EQ(dev->CreateTexture2D(&desc, &init, &texture), S_OK);
        EXPECT_EQ(dev->CreateShaderResourceView(texture, nullptr, &made), S_OK);
        texture->Release(); // the view keeps it
        return made;
    }

    ID3D11SamplerState* MakeSampler(D3D11_FILTER filter) {
        D3D11_SAMPLER_DESC desc{};
        desc.Filter = filter;
        desc.AddressU = desc.AddressV = desc.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
        desc.MaxLOD = D3D11_FLOAT32_MAX;
        ID3D11SamplerState* made = nullptr;
        EXPECT_EQ(dev->CreateSamplerState(&desc, &made), S_OK);
        return made;
    }

    void BindAll() {
        Bind();
        const UINT stride = 20, offset = 0;
        ctx->IASetInputLayout(layout);
        ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        ctx->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);
        ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        ctx->VSSetShader(vs, nullptr, 0);
        ctx->PSSetShader(ps, nullptr, 0);
        ctx->PSSetConstantBuffers(2, 1, &tint);
        ctx->PSSetShaderResources(0, 1, &view);
        ctx->PSSetSamplers(0, 1, &sampler);
        ctx->OMSetBlendState(nullptr, nullptr, D3D11_DEFAULT_SAMPLE_MASK);
        ctx->OMSetDepthStencilState(nullptr, 0);
        ctx->RSSetState(nullptr);
    }

    void Draw() { ctx->DrawIndexed(6, 0, 0); }

    ID3D11VertexShader* vs = nullptr;
    ID3D11PixelShader* ps = nullptr;
    ID3D11InputLayout* layout = nullptr;
    ID3D11Buffer* vb = nullptr;
    ID3D11Buffer* ib = nullptr;
    ID3D11Buffer* tint = nullptr;
    ID3D11ShaderResourceView* view = nullptr;
    ID3D11SamplerState* sampler = nullptr;
};

TEST_F(DeviceStateCache, ADrawThatChangesNothingIssuesOnlyTheDrawCall) {
    Draw();
    ReadBack();
    ASSERT_TRUE(Near(At(16, 16), 179, 77, 0, 255, 3)) << At(16, 16);
    GlCallCounter counter;
    Draw();
    EXPECT_EQ(counter.Total(), 1u) << "a repeated draw";
    counter.Reset();
    BindAll(); // every object bound again, as the game does before each of its draws
    Draw();
    EXPECT_EQ(counter.Total(), 1u) << "the same bindings set again";
}

TEST_F(DeviceStateCache, TurningBlendingOnSetsOnlyTheBlendState) {
    D3D11_BLEND_DESC desc{};
    desc.RenderTarget[0] = {TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD,
                            D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
    ID3D11BlendState* blend = nullptr;
    ASSERT_EQ(dev->CreateBlendState(&desc, &blend), S_OK);
    Draw();
    GlCallCounter counter;
    ctx->OMSetBlendState(blend, nullptr, D3D11_DEFAULT_SAMPLE_MASK);
    Draw();
    // Alpha to coverage, blending on, its function, equation and write mask, and the draw;
    // each of the eight targets took four calls of its own before.
    EXPECT_LE(counter.Total(), 6u);
    counter.Reset();
    ctx->OMSetBlendState(nullptr, nullptr, D3D11_DEFAULT_SAMPLE_MASK);
    Draw();
    EXPECT_LE(counter.Total(), 5u);
    blend->Release();
}

// Each case draws with version 0 of one object, releases it, makes version 1 (which gets
// the released object's GL name: with kReuseNames set, Mesa hands out the lowest free
// name, and a fresh device has freed no other) and draws again: the picture must be version 1's. Had the context kept version 0's binding (GL keeps a deleted
// buffer alive in a vertex array that still holds it) or none (GL unbinds a deleted
// texture, sampler or uniform buffer), the picture would differ. (Mesa never reuses the
// names of vertex arrays, so they have no case here.)
class NameReuse : public DeviceStateCache {
public:
    using Names = std::pair<GLuint, GLuint>; // GL names of versions 0 and 1

    static GLuint NameOf(ID3D11Buffer* b) { return static_cast<vellgl::GlBuffer*>(b)->Name(); }

    Names SwapVertexBuffer() {
        const GLuint old = NameOf(vb);
        ID3D11Buffer* none = nullptr;
        ctx->IASetVertexBuffers(0, 1, &none, &kStride, &kOffset);
        SafeRelease(vb);
        const std::vector<float> quad = Quad(0.9f); // the green texel
        vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, quad.data(), UINT(quad.size() * sizeof(float)));
        ctx->IASetVertexBuffers(0, 1, &vb, &kStride, &kOffset);
        return {old, NameOf(vb)};
    }

    // The vertex buffer released while the layout's vertex array is not the one GL
    // has bound: GL then leaves the deleted buffer attached to that array, and binding the
    // new buffer under the same name must still replace it.
    void LeaveTheVertexArrayIdle() {
        std::vector<uint8_t> code;
        ID3D11VertexShader* shader = MakeVS(kTextured, "VSMain", &code);
        ID3D11InputLayout* other = nullptr;
        EXPECT_EQ(dev->CreateInputLayout(kLayout, 2, code.data(), code.size(), &other), S_OK);
        ctx->IASetInputLayout(other);
        Draw(); // GL now has the other layout's vertex array bound
        Clear(0, 0, 0, 1);
        ctx->IASetInputLayout(layout);
        other->Release();
        shader->Release();
    }
    Names SwapVertexBufferOfAnIdleVertexArray() {
        LeaveTheVertexArrayIdle();
        return SwapVertexBuffer();
    }

    Names SwapIndexBuffer() {
        // A vertex buffer with both quads first; the new index list picks the second.
        std::vector<float> quads = Quad(0.4f);
        const std::vector<float> green = Quad(0.9f);
        quads.insert(quads.end(), green.begin(), green.end());
        ID3D11Buffer* both = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, quads.data(), UINT(quads.size() * sizeof(float)));
        ctx->IASetVertexBuffers(0, 1, &both, &kStride, &kOffset);
        both->Release(); // the binding keeps it
        const GLuint old = NameOf(ib);
        ctx->IASetIndexBuffer(nullptr, DXGI_FORMAT_R32_UINT, 0);
        SafeRelease(ib);
        const uint32_t second[] = {4, 5, 6, 6, 5, 7};
        ib = MakeBuffer(D3D11_BIND_INDEX_BUFFER, second, sizeof(second));
        ctx->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);
        return {old, NameOf(ib)};
    }

    Names SwapConstantBuffer() {
        const GLuint old = NameOf(tint);
        ID3D11Buffer* none = nullptr;
        ctx->PSSetConstantBuffers(2, 1, &none);
        SafeRelease(tint);
        const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        tint = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, half, 16);
        ctx->PSSetConstantBuffers(2, 1, &tint);
        return {old, NameOf(tint)};
    }

    Names SwapTexture() {
        auto name = [](ID3D11ShaderResourceView* v) { return static_cast<vellgl::GlShaderResourceView*>(v)->Name(); };
        const GLuint old = name(view);
        ID3D11ShaderResourceView* none = nullptr;
        ctx->PSSetShaderResources(0, 1, &none);
        SafeRelease(view);
        view = MakePicture(0, 0, 255, 0, 0, 255);
        ctx->PSSetShaderResources(0, 1, &view);
        return {old, name(view)};
    }

    Names SwapSampler() {
        auto name = [](ID3D11SamplerState* x) { return static_cast<vellgl::GlSamplerState*>(x)->Name(); };
        const GLuint old = name(sampler);
        ID3D11SamplerState* none = nullptr;
        ctx->PSSetSamplers(0, 1, &none);
        SafeRelease(sampler);
        // Point sampling at u = 0.4 reads the red texel alone; without a sampler object the
        // texture's own linear filter would still mix.
        sampler = MakeSampler(D3D11_FILTER_MIN_MAG_MIP_POINT);
        ctx->PSSetSamplers(0, 1, &sampler);
        return {old, name(sampler)};
    }

    static constexpr UINT kStride = 20, kOffset = 0;
};

struct ReuseCase {
    const char* name;
    NameReuse::Names (NameReuse::*swap)();
    Rgba expected;
};

class NameReuseOf : public NameReuse, public testing::WithParamInterface<ReuseCase> {};

const ReuseCase kReuseCases[] = {
    {"VertexBuffer", &NameReuse::SwapVertexBuffer, {0, 255, 0, 255}},
    {"VertexBufferOfAnIdleVertexArray", &NameReuse::SwapVertexBufferOfAnIdleVertexArray, {0, 255, 0, 255}},
    {"IndexBuffer", &NameReuse::SwapIndexBuffer, {0, 255, 0, 255}},
    {"ConstantBuffer", &NameReuse::SwapConstantBuffer, {90, 38, 0, 255}},
    {"Texture", &NameReuse::SwapTexture, {0, 0, 255, 255}},
    {"Sampler", &NameReuse::SwapSampler, {255, 0, 0, 255}},
};

TEST_P(NameReuseOf, ANewObjectWithAReleasedOnesGlNameIsBound) {
    const ReuseCase& c = GetParam();
    ASSERT_EQ(kReuseNames, 0);
    Draw();
    ReadBack();
    ASSERT_TRUE(Near(At(16, 16), 179, 77, 0, 255, 3)) << At(16, 16);
    Clear(0, 0, 0, 1);
    const Names names = (this->*c.swap)();
    ASSERT_EQ(names.first, names.second) << "the premise: GL gave the new object the released one's name";
    Draw();
    ReadBack();
    EXPECT_TRUE(Near(At(16, 16), c.expected.r, c.expected.g, c.expected.b, c.expected.a, 3)) << At(16, 16);
}

INSTANTIATE_TEST_SUITE_P(DeviceStateCache, NameReuseOf, testing::ValuesIn(kReuseCases),
                         [](const testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

} // namespace
