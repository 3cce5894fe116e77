// Textures through the device layer: the file loader (PNG and DDS, with and without mip
// levels, damaged and missing files), texel orientation, sampler filters and address modes.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/d3dx11.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/unit/DdsBytes.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace {

// PSAt samples at a fixed coordinate, where.xy, so every pixel gets the same texel. PSScreen
// divides the pixel position by where.zw, so with zw set to the target size the texture is
// stretched over the screen. For example, pixel (2, 2) has its centre at (2.5, 2.5) and samples at
// about (0.16, 0.16).
const char* kSampling = R"(
Texture2D picture : register(t0);
SamplerState pictureSampler : register(s0);
cbuffer Where : register(b0) { float4 where; };
struct VSIn { float3 pos : POSITION; };
struct VSOut { float4 pos : SV_Position; };
VSOut VSFlat(VSIn i) { VSOut o; o.pos = float4(i.pos, 1.0); return o; }
float4 PSAt(VSOut i) : SV_Target { return picture.Sample(pictureSampler, where.xy); }
float4 PSScreen(VSOut i) : SV_Target { return picture.Sample(pictureSampler, i.pos.xy / where.zw); }
)";

// SetUp creates a private temporary directory. Write and WritePng record every file they create,
// and TearDown removes the recorded files and then the directory. Load keeps the single current
// view in view, which LoadedDesc and LoadedLevel inspect.
class DeviceTextures : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        ASSERT_NE(dev, nullptr);
        char pattern[] = "textures-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern becomes the directory's real
        // name, relative to the working directory.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        SafeRelease(view);
        for (const std::string& f : files) std::remove(f.c_str());
        // rmdir removes only an empty directory, which is why every written file must go through
        // files.
        rmdir(dir.c_str());
        GpuFixture::TearDown();
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the loader opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        files.push_back(path);
        return path;
    }

    std::string WritePng(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
        std::string path = dir + "/" + name;
        // Four channels give a row stride of w * 4 bytes.
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4), 0);
        files.push_back(path);
        return path;
    }

    // Game-style path: wide, with backslashes.
    static std::wstring Wide(const std::string& path) {
        std::wstring out;
        // Each byte is widened as it stands, and every slash becomes a backslash, so
        // "dir/quad.png" becomes L"dir\\quad.png".
        for (char c : path) out += c == '/' ? L'\\' : wchar_t(c);
        return out;
    }

    HRESULT Load(const std::string& path) {
        // The old view is released and nulled first, so any load that creates no view leaves view
        // null, which the failure test checks.
        SafeRelease(view);
        HRESULT reported = S_OK;
        HRESULT hr = D3DX11CreateShaderResourceViewFromFileW(dev, Wide(path).c_str(), nullptr, nullptr, &view, &reported);
        // The HRESULT written to the out parameter must match the value the call returns.
        EXPECT_EQ(hr, reported);
        return hr;
    }

    D3D11_TEXTURE2D_DESC LoadedDesc() {
        ID3D11Resource* resource = nullptr;
        // GetResource adds a reference, which is released below.
        view->GetResource(&resource);
        ID3D11Texture2D* texture = nullptr;
        EXPECT_EQ(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&texture)), S_OK);
        D3D11_TEXTURE2D_DESC desc{};
        texture->GetDesc(&desc);
        texture->Release();
        resource->Release();
        return desc;
    }

    // The bytes of one mip level of the loaded texture, rows packed.
    std::vector<uint8_t> LoadedLevel(UINT level) {
        ID3D11Resource* resource = nullptr;
        view->GetResource(&resource);
        D3D11_TEXTURE2D_DESC desc = LoadedDesc();
        // The staging copy keeps the loaded texture's size, format and mip count, but the CPU can
        // read it and it binds to nothing.
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ID3D11Texture2D* staging = nullptr;
        std::vector<uint8_t> out;
        EXPECT_EQ(dev->CreateTexture2D(&desc, nullptr, &staging), S_OK);
        ctx->CopyResource(staging, resource);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // With one array slice, the subresource index equals the mip level. If Map fails, the
        // result is an empty vector, so comparisons fail without touching memory.
        if (ctx->Map(staging, level, D3D11_MAP_READ, 0, &mapped) == S_OK) {
            const uint8_t* p = static_cast<const uint8_t*>(mapped.pData);
            out.assign(p, p + mapped.DepthPitch);
            ctx->Unmap(staging, level);
        }
        staging->Release();
        resource->Release();
        return out;
    }

    std::string dir;
    std::vector<std::string> files;
    ID3D11ShaderResourceView* view = nullptr;
};

// This is a 2x2 RGBA8 picture: the top row is red then green, and the bottom row is blue then
// white at alpha 128.
const std::vector<uint8_t> kQuadrants = {255, 0, 0, 255, 0, 255, 0, 255,      // red, green
                                         0, 0, 255, 255, 255, 255, 255, 128}; // blue, white half alpha

// The expected 1x1 level is the mean of the four texels. Each colour channel is 510 / 4 = 127.5,
// which rounds to 128, and alpha is (3 * 255 + 128) / 4 = 223.25, which rounds to 223.
TEST_F(DeviceTextures, PngLoadsWithFirstRowOnTopAndAFullMipChain) {
    ASSERT_EQ(Load(WritePng("quad.png", 2, 2, kQuadrants)), S_OK);
    const D3D11_TEXTURE2D_DESC desc = LoadedDesc();
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.MipLevels, 2u);
    EXPECT_EQ(LoadedLevel(0), kQuadrants);
    // The 1x1 level averages all four texels.
    EXPECT_EQ(LoadedLevel(1), (std::vector<uint8_t>{128, 128, 128, 223}));
}

TEST_F(DeviceTextures, UncompressedDdsKeepsItsLevels) {
    ddsbytes::Header h;
    h.width = 2;
    h.height = 2;
    h.mipCount = 2;
    // B8G8R8A8 in the file: level 0 as kQuadrants, level 1 one yellow texel.
    std::vector<uint8_t> payload;
    // Swapping bytes 0 and 2 of each texel stores kQuadrants in BGRA order. The loaded texture
    // must come back as RGBA, so it must equal kQuadrants.
    for (size_t i = 0; i < kQuadrants.size(); i += 4)
        payload.insert(payload.end(), {kQuadrants[i + 2], kQuadrants[i + 1], kQuadrants[i], kQuadrants[i + 3]});
    // In BGRA, these bytes are red 255, green 255 and blue 0, and they read back in RGBA as 255,
    // 255, 0, 255.
    payload.insert(payload.end(), {0, 255, 255, 255});
    ASSERT_EQ(Load(Write("bgra.dds", ddsbytes::Make(h, payload))), S_OK);
    EXPECT_EQ(LoadedDesc().MipLevels, 2u);
    EXPECT_EQ(LoadedLevel(0), kQuadrants);
    EXPECT_EQ(LoadedLevel(1), (std::vector<uint8_t>{255, 255, 0, 255}));
}

TEST_F(DeviceTextures, CompressedDdsRoundTripsEveryLevel) {
    ddsbytes::Header h;
    h.width = 8;
    h.height = 8;
    h.mipCount = 4;
    h.pfFlags = ddsbytes::kFourCc;
    h.fourCc = ddsbytes::FourCc("DXT1");
    std::vector<std::vector<uint8_t>> levels;
    std::vector<uint8_t> payload;
    // DXT1 stores 8 bytes per 4x4 block. The 8x8 level needs 2x2 = 4 blocks, and the 4x4, 2x2 and
    // 1x1 levels each fit in one block. LoadedLevel returns whole block rows, so level 0 is 32
    // bytes.
    const size_t blocks[] = {4, 1, 1, 1};
    for (int level = 0; level < 4; ++level) {
        std::vector<uint8_t> data;
        // The first byte depends on the level and block index, so each level differs from the
        // others, and a level returned in the wrong place fails the comparison.
        for (size_t b = 0; b < blocks[level]; ++b)
            data.insert(data.end(), {uint8_t(0x10 * level + b), 0xF8, 0x1F, 0x00, 0xE4, uint8_t(b), 0x1B, 0x55});
        levels.push_back(data);
        payload.insert(payload.end(), data.begin(), data.end());
    }
    ASSERT_EQ(Load(Write("dxt1.dds", ddsbytes::Make(h, payload))), S_OK);
    const D3D11_TEXTURE2D_DESC desc = LoadedDesc();
    EXPECT_EQ(desc.Format, DXGI_FORMAT_BC1_UNORM);
    ASSERT_EQ(desc.MipLevels, 4u);
    for (UINT level = 0; level < 4; ++level) EXPECT_EQ(LoadedLevel(level), levels[level]) << "level " << level;
}

// A DXT1 file with one level is decoded to RGBA8 and given a generated chain instead of keeping
// its blocks.
TEST_F(DeviceTextures, SingleLevelCompressedDdsGetsADecodedChain) {
    ddsbytes::Header h;
    h.width = 8;
    h.height = 4;
    h.pfFlags = ddsbytes::kFourCc;
    h.fourCc = ddsbytes::FourCc("DXT1");
    // Two solid blocks: red (c0 = c1 = red) and blue.
    const std::vector<uint8_t> payload = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    ASSERT_EQ(Load(Write("single.dds", ddsbytes::Make(h, payload))), S_OK);
    const D3D11_TEXTURE2D_DESC desc = LoadedDesc();
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(desc.MipLevels, 4u); // 8x4, 4x2, 2x1, 1x1
    const std::vector<uint8_t> top = LoadedLevel(0);
    // The level holds 8 x 4 texels at 4 bytes each, which is 128 bytes.
    ASSERT_EQ(top.size(), 8u * 4 * 4);
    EXPECT_EQ(std::vector<uint8_t>(top.begin(), top.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Bytes 28 to 31 are texel 7 of row 0, the last column, which falls in the second, blue block.
    // Bytes 0 to 3 fall in the red block.
    EXPECT_EQ(std::vector<uint8_t>(top.begin() + 28, top.begin() + 32), (std::vector<uint8_t>{0, 0, 255, 255}));
    // Level 2 is 2x1, and each texel averages one whole 4x4 block, so it comes out pure red and
    // pure blue.
    EXPECT_EQ(LoadedLevel(2), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST_F(DeviceTextures, MissingDamagedAndCutFilesFailWithoutAView) {
    ddsbytes::Header h;
    h.width = 64;
    h.height = 64;
    // The header describes a 64x64 picture, but only 100 bytes follow it.
    const std::vector<uint8_t> cut = ddsbytes::Make(h, std::vector<uint8_t>(100, 1));
    std::vector<uint8_t> notAPicture = {'P', 'N', 'G', '?', 1, 2, 3};
    const struct {
        const char* name;
        std::string path;
    } kCases[] = {
        {"missing", dir + "/absent.dds"},
        {"cut DDS", Write("cut.dds", cut)},
        {"damaged picture", Write("bad.png", notAPicture)},
        {"empty file", Write("empty.dds", {})},
        {"PNG chunk longer than the file",
         Write("huge.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x42, 0x99, 0x00, 0x22, 'I', 'D', 'A', 'T'})},
        {"JPEG", Write("picture.jpg", {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF})},
    };
    // Each case must fail and leave view null. The missing path is never written, so it is not in
    // files either.
    for (const auto& c : kCases) {
        EXPECT_TRUE(FAILED(Load(c.path))) << c.name;
        EXPECT_EQ(view, nullptr) << c.name;
    }
}

// On top of DeviceTextures, this fixture binds a 16x16 cleared target, a full-screen strip, the
// quadrant PNG at t0 and the where constant buffer. Each test chooses its pixel shader and sampler
// and fills where through SetWhere.
class DeviceSampling : public DeviceTextures {
protected:
    void SetUp() override {
        DeviceTextures::SetUp();
        MakeTarget(16, 16);
        Clear(0, 0, 0, 0);
        const D3D11_INPUT_ELEMENT_DESC element = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                                  D3D11_INPUT_PER_VERTEX_DATA, 0};
        std::vector<uint8_t> code;
        vs = MakeVS(kSampling, "VSFlat", &code);
        ASSERT_EQ(dev->CreateInputLayout(&element, 1, code.data(), code.size(), &layout), S_OK);
        // The four vertices run top-left, top-right, bottom-left and bottom-right, so the triangle
        // strip covers the whole clip space. Each vertex is three floats, giving a stride of 12.
        const float screen[] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f};
        vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, screen, sizeof(screen));
        where = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, nullptr, 16, D3D11_USAGE_DYNAMIC);
        UINT stride = 12, offset = 0;
        ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        ctx->IASetInputLayout(layout);
        ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        ctx->VSSetShader(vs, nullptr, 0);
        ctx->PSSetConstantBuffers(0, 1, &where);
        ASSERT_EQ(Load(WritePng("quad.png", 2, 2, kQuadrants)), S_OK);
        ctx->PSSetShaderResources(0, 1, &view);
    }
    void TearDown() override {
        SafeRelease(where);
        SafeRelease(vb);
        SafeRelease(layout);
        SafeRelease(vs);
        DeviceTextures::TearDown();
    }

    void SetWhere(float a, float b, float c, float d) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // WRITE_DISCARD hands back fresh memory, so all 16 bytes are written every time.
        ASSERT_EQ(ctx->Map(where, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        const float v[4] = {a, b, c, d};
        std::memcpy(mapped.pData, v, 16);
        ctx->Unmap(where, 0);
    }

    ID3D11SamplerState* MakeSampler(D3D11_FILTER filter, D3D11_TEXTURE_ADDRESS_MODE address) {
        D3D11_SAMPLER_DESC desc{};
        desc.Filter = filter;
        desc.AddressU = desc.AddressV = desc.AddressW = address;
        desc.MaxAnisotropy = 1;
        desc.ComparisonFunc = D3D11_COMPARISON_NEVER;
        // The magenta border colour is what the "border" case expects to see.
        const float border[4] = {1, 0, 1, 1};
        std::copy(border, border + 4, desc.BorderColor);
        // MaxLOD is left open, so the PNG's whole mip chain is reachable.
        desc.MaxLOD = D3D11_FLOAT32_MAX;
        ID3D11SamplerState* sampler = nullptr;
        EXPECT_EQ(dev->CreateSamplerState(&desc, &sampler), S_OK);
        return sampler;
    }

    ID3D11VertexShader* vs = nullptr;
    ID3D11InputLayout* layout = nullptr;
    ID3D11Buffer* vb = nullptr;
    ID3D11Buffer* where = nullptr;
};

// With zw set to 16, pixel (2, 2) samples at about 0.16, which hits texel (0, 0), red. Pixel (13,
// 2) samples at u = 13.5 / 16, about 0.84, which hits the top right, green. Pixel (2, 13) hits the
// bottom left, blue.
TEST_F(DeviceSampling, TexelRowZeroIsTheTopOfTheScreen) {
    ID3D11PixelShader* ps = MakePS(kSampling, "PSScreen");
    ID3D11SamplerState* sampler = MakeSampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP);
    ctx->PSSetShader(ps, nullptr, 0);
    ctx->PSSetSamplers(0, 1, &sampler);
    SetWhere(0, 0, 16, 16);
    ctx->Draw(4, 0);
    ReadBack();
    EXPECT_TRUE(Near(At(2, 2), 255, 0, 0, 255)) << At(2, 2);
    EXPECT_TRUE(Near(At(13, 2), 0, 255, 0, 255)) << At(13, 2);
    EXPECT_TRUE(Near(At(2, 13), 0, 0, 255, 255)) << At(2, 13);
    sampler->Release();
    ps->Release();
}

// Each case follows the texel choice through. Wrap maps 1.25 to 0.25, which is red. Mirror maps
// 1.25 to 0.75, which is green. Clamp maps v = 3 to the bottom row, which at u = 0.25 is blue.
// Border takes u = 1.5 outside the texture, giving magenta. With linear and anisotropic filtering,
// u = 0.5 lies midway between the red and green texel centres, giving 128, 128, 0.
TEST_F(DeviceSampling, FiltersAndAddressModesPickTheRightTexels) {
    ID3D11PixelShader* ps = MakePS(kSampling, "PSAt");
    ctx->PSSetShader(ps, nullptr, 0);
    const struct {
        const char* name;
        D3D11_FILTER filter;
        D3D11_TEXTURE_ADDRESS_MODE address;
        float u, v;
        int r, g, b, a;
    } kCases[] = {
        {"point, inside", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, 0.75f, 0.25f, 0, 255, 0, 255},
        {"wrap", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, 1.25f, 0.25f, 255, 0, 0, 255},
        {"mirror", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_MIRROR, 1.25f, 0.25f, 0, 255, 0, 255},
        {"clamp", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0.25f, 3.0f, 0, 0, 255, 255},
        {"border", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_BORDER, 1.5f, 0.25f, 255, 0, 255, 255},
        {"linear", D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, 0.5f, 0.25f, 128, 128, 0, 255},
        {"anisotropic", D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_CLAMP, 0.5f, 0.25f, 128, 128, 0, 255},
    };
    for (const auto& c : kCases) {
        ID3D11SamplerState* sampler = MakeSampler(c.filter, c.address);
        ctx->PSSetSamplers(0, 1, &sampler);
        sampler->Release(); // the binding keeps it
        // The coordinate is the same in every pixel, so any pixel shows the result. zw is unused
        // by PSAt.
        SetWhere(c.u, c.v, 0, 0);
        // Clearing before each draw means that a missing draw shows black instead of the previous
        // case's colour.
        Clear(0, 0, 0, 0);
        ctx->Draw(4, 0);
        ReadBack();
        // The last argument, 3, is the tolerance.
        EXPECT_TRUE(Near(At(8, 8), c.r, c.g, c.b, c.a, 3)) << c.name << ": " << At(8, 8);
    }
    ps->Release();
}

} // namespace
