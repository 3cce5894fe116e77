// The parts of D3D11's contract the game relies on: device creation arguments, buffer and
// texture descriptions that must be refused, which maps are allowed, views keeping their
// resources alive, damaged shader code and input layouts that do not fit their shader.
#include <SDL.h>

#include "tests/gpu/GpuFixture.h"

namespace {

using DeviceContract = GpuFixture;

// Each case calls D3D11CreateDevice with one driver type, feature-level list and SDK version. It
// then checks the returned code, the level written back, and that a device exists exactly when the
// call succeeded. An empty list is passed as a null pointer with a count of zero, which selects
// the default list.
TEST(DeviceCreation, TakesTheFirstLevelItCanOfferAndRefusesBadArguments) {
    struct Case {
        const char* name;
        std::vector<D3D_FEATURE_LEVEL> levels; // empty: the default list
        D3D_DRIVER_TYPE driver;
        UINT sdk;
        HRESULT result;
        D3D_FEATURE_LEVEL level;
    };
    // Two cases succeed with the level they ask for, and the rest must leave both pointers null
    // and the level at zero. "wrong SDK version" differs from "default list" only in the SDK
    // argument, so its E_INVALIDARG shows that this argument alone is checked.
    const Case kCases[] = {
        {"default list", {}, D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION, S_OK, D3D_FEATURE_LEVEL_11_0},
        {"10.0 only", {D3D_FEATURE_LEVEL_10_0}, D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION, S_OK, D3D_FEATURE_LEVEL_10_0},
        {"above 11.0 only", {D3D_FEATURE_LEVEL(0xb100)}, D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION,
         DXGI_ERROR_UNSUPPORTED, D3D_FEATURE_LEVEL(0)},
        {"software driver", {}, D3D_DRIVER_TYPE_WARP, D3D11_SDK_VERSION, DXGI_ERROR_UNSUPPORTED, D3D_FEATURE_LEVEL(0)},
        {"wrong SDK version", {}, D3D_DRIVER_TYPE_HARDWARE, 5, E_INVALIDARG, D3D_FEATURE_LEVEL(0)},
    };
    for (const Case& c : kCases) {
        ID3D11Device* dev = nullptr;
        ID3D11DeviceContext* ctx = nullptr;
        // Starts at zero so the failing cases can compare against it: a refused creation must not
        // write a level.
        D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL(0);
        HRESULT hr = D3D11CreateDevice(nullptr, c.driver, nullptr, D3D11_CREATE_DEVICE_SINGLETHREADED,
                                       c.levels.empty() ? nullptr : c.levels.data(), UINT(c.levels.size()), c.sdk,
                                       &dev, &level, &ctx);
        EXPECT_EQ(hr, c.result) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
        EXPECT_EQ(dev != nullptr, SUCCEEDED(hr)) << c.name;
        if (dev) {
            // The device's own feature level must agree with the one reported through the
            // out-parameter.
            EXPECT_EQ(dev->GetFeatureLevel(), c.level);
            ID3D11Device* owner = nullptr;
            // GetDevice hands back a counted reference. Releasing owner right after the comparison
            // leaves the device's count where creation left it.
            ctx->GetDevice(&owner);
            EXPECT_EQ(owner, dev);
            owner->Release();
        }
        // SafeRelease is used because the failing cases leave both pointers null.
        SafeRelease(ctx);
        SafeRelease(dev);
    }
}

// Each case fills D3D11_BUFFER_DESC in field order: byte width, usage, bind flags, CPU access,
// misc flags, structure stride. A refused description must also leave the out-pointer null.
TEST_F(DeviceContract, BufferDescriptionsFollowTheUsageRules) {
    const uint8_t data[64] = {};
    struct Case {
        const char* name;
        UINT size;
        D3D11_USAGE usage;
        UINT bind, cpu;
        bool withData;
        HRESULT result;
    };
    // The 20-byte constant buffer is refused because constant-buffer sizes must be multiples of
    // 16, while 64 bytes (4 × 16) passes. Immutable buffers need initial data and dynamic ones
    // need CPU write access. Default ones take no CPU access, and staging ones take no bind flags.
    const Case kCases[] = {
        {"immutable vertex buffer", 64, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, true, S_OK},
        {"zero bytes", 0, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, true, E_INVALIDARG},
        {"immutable without data", 64, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, false, E_INVALIDARG},
        {"dynamic constant buffer", 64, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, false, S_OK},
        {"dynamic without CPU write", 64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0, false, E_INVALIDARG},
        {"constant buffer of 20 bytes", 20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE,
         false, E_INVALIDARG},
        {"constant and vertex buffer", 64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER | D3D11_BIND_VERTEX_BUFFER,
         0, false, E_INVALIDARG},
        {"default with CPU access", 64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, false,
         E_INVALIDARG},
        {"staging bound to the pipeline", 64, D3D11_USAGE_STAGING, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_READ,
         false, E_INVALIDARG},
    };
    for (const Case& c : kCases) {
        D3D11_BUFFER_DESC desc{c.size, c.usage, c.bind, c.cpu, 0, 0};
        // The 64-byte array covers every case's size; both pitches stay zero because they only
        // apply to textures.
        D3D11_SUBRESOURCE_DATA init{data, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        EXPECT_EQ(dev->CreateBuffer(&desc, c.withData ? &init : nullptr, &buffer), c.result) << c.name;
        EXPECT_EQ(buffer != nullptr, c.result == S_OK) << c.name;
        SafeRelease(buffer);
    }
}

// Three buffers of 16 bytes are mapped in every listed way and only the expected pairs may
// succeed. Afterwards the staging buffer is used to read back the immutable one and to show that a
// mapped resource cannot be mapped again.
TEST_F(DeviceContract, OnlyDynamicBuffersMapForDiscardAndOnlyStagingForReading) {
    const uint8_t data[16] = {1, 2, 3, 4};
    // Made without a usage argument; the cases expect every map of this buffer, discard or read,
    // to be refused.
    ID3D11Buffer* immutable = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, data, 16);
    ID3D11Buffer* dynamic = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, data, 16, D3D11_USAGE_DYNAMIC);
    // Staging with read-only CPU access and no bind flags, the only buffer here that may be mapped
    // for reading.
    D3D11_BUFFER_DESC stagingDesc{16, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    ID3D11Buffer* staging = nullptr;
    ASSERT_EQ(dev->CreateBuffer(&stagingDesc, nullptr, &staging), S_OK);
    const struct {
        const char* name;
        ID3D11Buffer* buffer;
        D3D11_MAP map;
        HRESULT result;
    } kCases[] = {
        {"discard immutable", immutable, D3D11_MAP_WRITE_DISCARD, E_INVALIDARG},
        {"read immutable", immutable, D3D11_MAP_READ, E_INVALIDARG},
        {"discard dynamic", dynamic, D3D11_MAP_WRITE_DISCARD, S_OK},
        {"read dynamic", dynamic, D3D11_MAP_READ, E_INVALIDARG},
        {"no-overwrite constant buffer", dynamic, D3D11_MAP_WRITE_NO_OVERWRITE, E_INVALIDARG},
        {"read staging", staging, D3D11_MAP_READ, S_OK},
        {"write read-only staging", staging, D3D11_MAP_WRITE, E_INVALIDARG},
    };
    for (const auto& c : kCases) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        HRESULT hr = ctx->Map(c.buffer, 0, c.map, 0, &mapped);
        EXPECT_EQ(hr, c.result) << c.name;
        // Unmapping only on success leaves every buffer unmapped before the next case and before
        // the copy below.
        if (SUCCEEDED(hr)) {
            EXPECT_NE(mapped.pData, nullptr) << c.name;
            ctx->Unmap(c.buffer, 0);
        }
    }
    // The staging copy of the immutable buffer holds its bytes.
    ctx->CopyResource(staging, immutable);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(ctx->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    // data holds 1, 2, 3, 4 followed by twelve zeros, so all 16 bytes are compared, not just the
    // first four.
    EXPECT_EQ(std::memcmp(mapped.pData, data, 16), 0);
    // A second map of a mapped resource is refused.
    D3D11_MAPPED_SUBRESOURCE again{};
    EXPECT_EQ(ctx->Map(staging, 0, D3D11_MAP_READ, 0, &again), E_INVALIDARG);
    // One Unmap matches the one map that succeeded; the refused second map left nothing to undo.
    ctx->Unmap(staging, 0);
    staging->Release();
    dynamic->Release();
    immutable->Release();
}

TEST_F(DeviceContract, TextureAndViewDescriptionsAreChecked) {
    // Every description is 64 wide, 32 high, one array slice, default usage and no CPU access;
    // only format, bind flags, sample count and mip count vary.
    auto texture = [](DXGI_FORMAT format, UINT bind, UINT samples = 1, UINT mips = 1) {
        return D3D11_TEXTURE2D_DESC{64, 32, mips, 1, format, {samples, 0}, D3D11_USAGE_DEFAULT, bind, 0, 0};
    };
    // A 64×32 texture has 7 possible mip levels (64, 32, 16, 8, 4, 2, 1), so asking for 8 is
    // refused, while 0 requests the full chain. Three samples, mips on a multisampled texture,
    // sampling a D32 texture, a colour format as depth and a compressed render target are all
    // refused.
    const struct {
        const char* name;
        D3D11_TEXTURE2D_DESC desc;
        HRESULT result;
    } kCases[] = {
        {"colour target", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET), S_OK},
        {"4x multisampled target", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET, 4), S_OK},
        {"3 samples", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET, 3), E_INVALIDARG},
        {"multisampled with mips", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET, 4, 2), E_INVALIDARG},
        {"depth target", texture(DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_BIND_DEPTH_STENCIL), S_OK},
        {"depth format sampled", texture(DXGI_FORMAT_D32_FLOAT, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE),
         E_INVALIDARG},
        {"colour format as depth", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_DEPTH_STENCIL), E_INVALIDARG},
        {"compressed target", texture(DXGI_FORMAT_BC1_UNORM, D3D11_BIND_RENDER_TARGET), E_INVALIDARG},
        {"more mips than the size allows", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE, 1, 8),
         E_INVALIDARG},
        {"full chain", texture(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE, 1, 0), S_OK},
    };
    for (const auto& c : kCases) {
        ID3D11Texture2D* t = nullptr;
        EXPECT_EQ(dev->CreateTexture2D(&c.desc, nullptr, &t), c.result) << c.name;
        if (t) {
            D3D11_TEXTURE2D_DESC got{};
            t->GetDesc(&got);
            // A request for 0 levels must come back as the full chain of 7; any other count comes
            // back as requested.
            EXPECT_EQ(got.MipLevels, c.desc.MipLevels ? c.desc.MipLevels : 7u) << c.name;
        }
        SafeRelease(t);
    }

    // A typeless depth map needs typed views; the right ones are accepted.
    D3D11_TEXTURE2D_DESC mapDesc =
        texture(DXGI_FORMAT_R32_TYPELESS, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE);
    ID3D11Texture2D* map = nullptr;
    ASSERT_EQ(dev->CreateTexture2D(&mapDesc, nullptr, &map), S_OK);
    ID3D11DepthStencilView* dsv = nullptr;
    ID3D11ShaderResourceView* srv = nullptr;
    // Without a view description the view takes the texture's format, which is typeless here, so
    // both default views are refused.
    EXPECT_EQ(dev->CreateDepthStencilView(map, nullptr, &dsv), E_INVALIDARG);
    EXPECT_EQ(dev->CreateShaderResourceView(map, nullptr, &srv), E_INVALIDARG);
    D3D11_DEPTH_STENCIL_VIEW_DESC dsvDesc{};
    dsvDesc.Format = DXGI_FORMAT_D32_FLOAT;
    dsvDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    // D32_FLOAT reads the R32 bits as depth for writing, and the R32_FLOAT view below reads the
    // same bits as one float channel.
    EXPECT_EQ(dev->CreateDepthStencilView(map, &dsvDesc, &dsv), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC srvDesc{};
    srvDesc.Format = DXGI_FORMAT_R32_FLOAT;
    srvDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    // Texture2D is {MostDetailedMip, MipLevels}: start at mip 0 and cover one level.
    srvDesc.Texture2D = {0, 1};
    EXPECT_EQ(dev->CreateShaderResourceView(map, &srvDesc, &srv), S_OK);
    // A render-target view needs the render-target bind flag.
    ID3D11RenderTargetView* rtv = nullptr;
    EXPECT_EQ(dev->CreateRenderTargetView(map, nullptr, &rtv), E_INVALIDARG);
    SafeRelease(srv);
    SafeRelease(dsv);
    map->Release();
}

// Each case clears a 4×4 depth texture to depth 0.25 and stencil 5, then copies it to a staging
// texture. It compares the first texel's raw 32 bits with the D3D memory layout.
TEST_F(DeviceContract, DepthBuffersReadBackInD3DLayout) {
    struct Case {
        DXGI_FORMAT texture, view;
        uint32_t expected; // the first texel's 32 bits
    };
    const float quarter = 0.25f;
    uint32_t quarterBits;
    // memcpy takes the float's bit pattern without a pointer cast; the D32 case expects exactly
    // these bits.
    std::memcpy(&quarterBits, &quarter, 4);
    // D24_UNORM_S8_UINT keeps depth in the low 24 bits and stencil in the high 8.
    const Case kCases[] = {{DXGI_FORMAT_D24_UNORM_S8_UINT, DXGI_FORMAT_UNKNOWN, (5u << 24) | 0x400000u},
                           {DXGI_FORMAT_R32_TYPELESS, DXGI_FORMAT_D32_FLOAT, quarterBits}};
    // For D24: 0.25 × (2^24 − 1) = 4194303.75, which rounds to 4194304 = 0x400000 in the low 24
    // bits. The cleared stencil of 5 sits above it as 5 << 24.
    for (const Case& c : kCases) {
        D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, c.texture, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0};
        ID3D11Texture2D* depthTexture = nullptr;
        ASSERT_EQ(dev->CreateTexture2D(&desc, nullptr, &depthTexture), S_OK);
        D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
        viewDesc.Format = c.view;
        viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
        ID3D11DepthStencilView* view = nullptr;
        // DXGI_FORMAT_UNKNOWN is zero, so the D24 case passes no description and the view uses the
        // texture's own typed format. The typeless R32 texture needs the explicit D32 view.
        ASSERT_EQ(dev->CreateDepthStencilView(depthTexture, c.view ? &viewDesc : nullptr, &view), S_OK);
        ctx->ClearDepthStencilView(view, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.25f, 5);
        // The description is reused for the staging copy, keeping size and format equal so
        // CopyResource can copy the whole texture, but with no bind flags and read access.
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ID3D11Texture2D* staging = nullptr;
        ASSERT_EQ(dev->CreateTexture2D(&desc, nullptr, &staging), S_OK);
        ctx->CopyResource(staging, depthTexture);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(ctx->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        uint32_t first;
        // Only the first texel is checked because the clear writes the same value to every texel.
        std::memcpy(&first, mapped.pData, 4);
        // 0.25 in 24-bit unorm may round either way by one step.
        EXPECT_LE(first > c.expected ? first - c.expected : c.expected - first, 1u) << std::hex << first;
        ctx->Unmap(staging, 0);
        staging->Release();
        view->Release();
        depthTexture->Release();
    }
}

// The test drops its own texture pointer, then clears through the view and reads the view's
// resource back. The cyan must still be there.
TEST_F(DeviceContract, ViewsKeepTheirTextureAlive) {
    MakeTarget(8, 8);
    colour->Release(); // the view still holds the texture
    // Nulled so no later code sees a pointer this test has already released.
    colour = nullptr;
    const float cyan[4] = {0, 1, 1, 1};
    ctx->ClearRenderTargetView(rtv, cyan);
    ID3D11Resource* resource = nullptr;
    // GetResource returns a counted reference; it is released at the end along with the queried
    // texture.
    rtv->GetResource(&resource);
    ASSERT_NE(resource, nullptr);
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&texture)), S_OK);
    std::vector<Rgba> read = ReadTexture(texture, 8, 8);
    ASSERT_EQ(read.size(), 64u);
    // 8×8 gives 64 texels, and index 27 = 3 × 8 + 3 lies inside the target away from its border.
    EXPECT_TRUE(Near(read[27], 0, 255, 255, 255)) << read[27];
    texture->Release();
    resource->Release();
}

// An unsupported sample count is reported with S_OK and a level count of zero; a supported one
// reports at least one quality level.
TEST_F(DeviceContract, MultisampleQualityLevelsAreReportedForFourSamples) {
    UINT levels = 0;
    ASSERT_EQ(dev->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 4, &levels), S_OK);
    EXPECT_GE(levels, 1u);
    ASSERT_EQ(dev->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 3, &levels), S_OK);
    EXPECT_EQ(levels, 0u);
}

// The vertex input is a float3, a float2 and a uint2. The layouts below place them at byte offsets
// 0, 12 and 20, following the 12-byte position and the 8-byte uv.
const char* kProgram = R"(
struct VSIn { float3 pos : POSITION; float2 uv : TEXCOORD0; uint2 bones : BONEINDICES; };
struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
VSOut VSMain(VSIn i) { VSOut o; o.pos = float4(i.pos + float(i.bones.x), 1.0); o.uv = i.uv; return o; }
float4 PSMain(VSOut i) : SV_Target { return float4(i.uv, 0.0, 1.0); }
)";

TEST_F(DeviceContract, ShaderCodeAndLayoutsMustFitTogether) {
    const std::vector<uint8_t> vsCode = Compile(kProgram, "VSMain", "vs_5_0");
    // Both entry points come from the same source, so psCode is valid code for the wrong stage.
    const std::vector<uint8_t> psCode = Compile(kProgram, "PSMain", "ps_5_0");
    ASSERT_FALSE(vsCode.empty());
    ID3D11VertexShader* vs = nullptr;
    ID3D11PixelShader* ps = nullptr;
    // Pixel code is no vertex shader, and damaged code is no shader at all.
    EXPECT_EQ(dev->CreateVertexShader(psCode.data(), psCode.size(), nullptr, &vs), E_INVALIDARG);
    // The first half of valid code starts correctly but is cut short.
    std::vector<uint8_t> damaged(vsCode.begin(), vsCode.begin() + long(vsCode.size() / 2));
    EXPECT_EQ(dev->CreateVertexShader(damaged.data(), damaged.size(), nullptr, &vs), E_INVALIDARG);
    EXPECT_EQ(dev->CreatePixelShader(damaged.data(), damaged.size(), nullptr, &ps), E_INVALIDARG);
    // Refused creations leave the out-pointer null.
    EXPECT_EQ(vs, nullptr);

    using E = D3D11_INPUT_ELEMENT_DESC;
    const E pos = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
    const E uv = {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0};
    const E bones = {"BONEINDICES", 0, DXGI_FORMAT_R32G32_UINT, 0, 20, D3D11_INPUT_PER_VERTEX_DATA, 0};
    const E floatBones = {"BONEINDICES", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 20, D3D11_INPUT_PER_VERTEX_DATA, 0};
    // NORMAL at 28 follows the bones' 8 bytes; the shader never reads it.
    const E unused = {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 28, D3D11_INPUT_PER_VERTEX_DATA, 0};
    const E lowerCase = {"texcoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0};
    // Elements the shader does not read are allowed, and semantic names match regardless of case.
    // Every shader input must still be supplied, an integer input needs an integer format, and a
    // semantic may not appear twice.
    const struct {
        const char* name;
        std::vector<E> elements;
        HRESULT result;
    } kCases[] = {
        {"exact", {pos, uv, bones}, S_OK},
        {"extra element", {pos, uv, bones, unused}, S_OK},
        {"semantic in lower case", {pos, lowerCase, bones}, S_OK},
        {"missing input", {pos, bones}, E_INVALIDARG},
        {"integer input fed floats", {pos, uv, floatBones}, E_INVALIDARG},
        {"duplicate element", {pos, uv, bones, uv}, E_INVALIDARG},
    };
    for (const auto& c : kCases) {
        ID3D11InputLayout* layout = nullptr;
        EXPECT_EQ(dev->CreateInputLayout(c.elements.data(), UINT(c.elements.size()), vsCode.data(), vsCode.size(), &layout),
                  c.result)
            << c.name;
        SafeRelease(layout);
    }
}

// Reads positions only and paints every covered pixel white.
const char* kFlat = R"(
struct VSIn { float3 pos : POSITION; };
float4 VSFlat(VSIn i) : SV_Position { return float4(i.pos, 1.0); }
float4 PSWhite() : SV_Target { return float4(1.0, 1.0, 1.0, 1.0); }
)";

// The first few vertices and indices form a valid triangle in the top-left corner. Every draw asks
// for far more elements than the buffers hold, so the valid triangle must still appear while
// out-of-range reads paint nothing elsewhere.
TEST_F(DeviceContract, DrawsPastTheEndOfTheirBuffersStayInsideThem) {
    MakeTarget(16, 16);
    Clear(0, 0, 0, 1);
    std::vector<uint8_t> code;
    ID3D11VertexShader* vs = MakeVS(kFlat, "VSFlat", &code);
    ID3D11PixelShader* ps = MakePS(kFlat, "PSWhite");
    const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
    ID3D11InputLayout* layout = nullptr;
    ASSERT_EQ(dev->CreateInputLayout(&element, 1, code.data(), code.size(), &layout), S_OK);
    // Clip space has y up, so (-1, 1), (0, 1), (-1, 0) span the top-left quarter of the 16×16
    // target.
    const float triangle[] = {-1, 1, 0.5f, 0, 1, 0.5f, -1, 0, 0.5f}; // top-left corner
    const uint32_t indices[] = {0, 1, 2};
    ID3D11Buffer* vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, triangle, sizeof(triangle));
    ID3D11Buffer* ib = MakeBuffer(D3D11_BIND_INDEX_BUFFER, indices, sizeof(indices));
    UINT stride = 12, offset = 0;
    ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    ctx->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);
    ctx->IASetInputLayout(layout);
    ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    ctx->VSSetShader(vs, nullptr, 0);
    ctx->PSSetShader(ps, nullptr, 0);
    // Far more vertices and indices than the buffers hold; the reads past their ends must
    // not reach other memory (they yield zeros, degenerate triangles).
    ctx->Draw(300000, 0);
    ctx->DrawIndexed(300000, 0, 0);
    // A base vertex of 100000 moves all three indices to vertex 100000 or beyond, past the end of
    // the three-vertex buffer.
    ctx->DrawIndexedInstanced(3, 1, 0, 100000, 0);
    ReadBack();
    // (2, 2) lies inside the valid triangle; (13, 13) in the bottom-right must stay at the cleared
    // black.
    EXPECT_TRUE(Near(At(2, 2), 255, 255, 255, 255)) << At(2, 2);
    EXPECT_TRUE(Near(At(13, 13), 0, 0, 0, 255)) << At(13, 13);
    ib->Release();
    vb->Release();
    layout->Release();
    ps->Release();
    vs->Release();
}

// The buffer is released while SDL has no GL context current. The clear that follows must still
// land on the target.
TEST_F(DeviceContract, ReleasingAnObjectMakesTheContextCurrentAgain) {
    MakeTarget(8, 8);
    const uint8_t data[16] = {};
    ID3D11Buffer* buffer = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, data, 16);
    // What SDL does when the window a context is current on is destroyed.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    // Passing a null context to SDL_GL_MakeCurrent leaves no context current, so this Release and
    // the following Clear start from that state.
    buffer->Release();
    Clear(1, 1, 0, 1);
    ReadBack();
    // Yellow (1, 1, 0) read back shows the clear reached the target after the release.
    EXPECT_TRUE(Near(At(4, 4), 255, 255, 0, 255)) << At(4, 4);
}

TEST_F(DeviceContract, BoundStatesOutliveTheCreatorsReference) {
    D3D11_SAMPLER_DESC desc{};
    desc.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    desc.AddressU = desc.AddressV = desc.AddressW = D3D11_TEXTURE_ADDRESS_MIRROR;
    desc.MaxLOD = D3D11_FLOAT32_MAX;
    ID3D11SamplerState* sampler = nullptr;
    ASSERT_EQ(dev->CreateSamplerState(&desc, &sampler), S_OK);
    ctx->PSSetSamplers(0, 1, &sampler);
    // Release returns the remaining count, so 1 means the bound slot keeps its own reference once
    // the creator's is gone.
    EXPECT_EQ(sampler->Release(), 1u); // the context's binding remains
    ID3D11SamplerState* none = nullptr;
    ctx->PSSetSamplers(0, 1, &none); // and is dropped here
}

} // namespace
