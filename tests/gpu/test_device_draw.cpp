// Drawing through the device layer: translated HLSL programs, D3D orientation (top-left
// origin, clockwise front faces), constant buffers per stage, instancing, depth, blending,
// culling and a depth-only pass sampled with a comparison sampler.
#include "tests/gpu/GpuFixture.h"

namespace {

// The register slots must match the tests' bindings: VS b2 holds the offset, PS b4 the tint, PS b5
// the reference, t1 the shadow map and s1 the comparison sampler.
const char* kShaders = R"(
cbuffer Offset : register(b2) { float4 offset; };
cbuffer Tint : register(b4) { float4 tint; };
Texture2D shadowMap : register(t1);
SamplerComparisonState shadowSampler : register(s1);
cbuffer Ref : register(b5) { float4 reference; };

struct VSIn { float3 pos : POSITION; float4 col : COLOR; };
struct VSOut { float4 pos : SV_Position; float4 col : COLOR; };
VSOut VSColour(VSIn i) { VSOut o; o.pos = float4(i.pos + offset.xyz, 1.0); o.col = i.col; return o; }
float4 PSColour(VSOut i) : SV_Target { return i.col; }
float4 PSTint(VSOut i) : SV_Target { return tint; }

struct InstIn { float3 pos : POSITION; float2 shift : INSTANCEPOS; float4 col : INSTANCECOLOR; };
VSOut VSInstance(InstIn i) { VSOut o; o.pos = float4(i.pos.xy + i.shift, i.pos.z, 1.0); o.col = i.col; return o; }

struct SwappedIn { float4 col : COLOR; float3 pos : POSITION; };
VSOut VSSwapped(SwappedIn i) { VSOut o; o.pos = float4(i.pos, 1.0); o.col = i.col.bgra; return o; }

float4 PSShadow(VSOut i) : SV_Target {
    float2 uv = i.pos.xy / reference.yz;
    float lit = shadowMap.SampleCmpLevelZero(shadowSampler, uv, reference.x);
    return float4(lit, lit, lit, 1.0);
}
)";

// Matches kColourLayout: a float3 position at offset 0 and a float4 colour at offset 12, 28 bytes
// per vertex.
struct Vertex {
    float x, y, z;
    float r, g, b, a;
};

const D3D11_INPUT_ELEMENT_DESC kColourLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// A quad from (x0, y0) to (x1, y1) in clip space as two clockwise triangles (y up).
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float z, float r, float g, float b, float a) {
    // The order is top-left, top-right, bottom-left, then bottom-left, top-right, bottom-right;
    // with y up both triangles run clockwise on screen.
    return {{x0, y1, z, r, g, b, a}, {x1, y1, z, r, g, b, a}, {x0, y0, z, r, g, b, a},
            {x0, y0, z, r, g, b, a}, {x1, y1, z, r, g, b, a}, {x1, y0, z, r, g, b, a}};
}

// Every test starts on a 64×64 target cleared to opaque black, with VSColour, PSColour and
// kColourLayout bound and a zero offset in VS slot 2.
class DeviceDraw : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        ASSERT_NE(dev, nullptr);
        MakeTarget(64, 64);
        std::vector<uint8_t> code;
        vs = MakeVS(kShaders, "VSColour", &code);
        ps = MakePS(kShaders, "PSColour");
        ASSERT_EQ(dev->CreateInputLayout(kColourLayout, 2, code.data(), code.size(), &layout), S_OK);
        const float zero[4] = {0, 0, 0, 0};
        // A zero offset leaves VSColour's positions unchanged; the buffer is dynamic so tests can
        // rewrite it with a discard map.
        offsetBuffer = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, zero, 16, D3D11_USAGE_DYNAMIC);
        // Slot 2 matches register(b2) of the offset buffer in kShaders.
        ctx->VSSetConstantBuffers(2, 1, &offsetBuffer);
        UseColourPrograms();
        Clear(0, 0, 0, 1);
    }
    void TearDown() override {
        // Released in reverse of creation, and before GpuFixture::TearDown runs.
        SafeRelease(offsetBuffer);
        SafeRelease(layout);
        SafeRelease(ps);
        SafeRelease(vs);
        GpuFixture::TearDown();
    }

    // Also sets the list topology, so a test that changed programs or topology can return to the
    // defaults.
    void UseColourPrograms() {
        ctx->IASetInputLayout(layout);
        ctx->VSSetShader(vs, nullptr, 0);
        ctx->PSSetShader(ps, nullptr, 0);
        ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    }

    void DrawVertices(const std::vector<Vertex>& vertices,
                      D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST) {
        // A new vertex buffer is made per call. Releasing it right after Draw relies on the bound
        // slot keeping its own reference, as D3D11 bindings do.
        ID3D11Buffer* vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, vertices.data(), UINT(vertices.size() * sizeof(Vertex)));
        UINT stride = sizeof(Vertex), offset = 0;
        ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        // Set on every call, so a line-list draw does not carry over into the next triangle draw.
        ctx->IASetPrimitiveTopology(topology);
        ctx->Draw(UINT(vertices.size()), 0);
        vb->Release();
    }

    ID3D11VertexShader* vs = nullptr;
    ID3D11PixelShader* ps = nullptr;
    ID3D11InputLayout* layout = nullptr;
    ID3D11Buffer* offsetBuffer = nullptr;
};

TEST_F(DeviceDraw, ClearFillsTheTargetWithTheColour) {
    Clear(1.0f, 0.5f, 0.0f, 1.0f);
    ReadBack();
    // 0.5 becomes 0.5 × 255 = 127.5 in 8 bits; 128 is expected and Near allows the rounding step.
    for (const Rgba& c : pixels) ASSERT_TRUE(Near(c, 255, 128, 0, 255)) << c;
}

TEST_F(DeviceDraw, TriangleLandsWithTopLeftOrigin) {
    // Upper-left quarter of the screen, clockwise on screen: covers the top-left corner.
    DrawVertices({{-1, 1, 0.5f, 1, 0, 0, 1}, {0, 1, 0.5f, 1, 0, 0, 1}, {-1, 0, 0.5f, 1, 0, 0, 1}});
    ReadBack();
    EXPECT_TRUE(Near(At(2, 2), 255, 0, 0, 255)) << At(2, 2);
    EXPECT_TRUE(Near(At(2, 61), 0, 0, 0, 255)) << At(2, 61);
    EXPECT_TRUE(Near(At(61, 2), 0, 0, 0, 255)) << At(61, 2);
    EXPECT_TRUE(Near(At(40, 40), 0, 0, 0, 255)) << At(40, 40);
}

TEST_F(DeviceDraw, ViewportCornerIsMeasuredFromTheTop) {
    // Top-left x 32, y 0, 32×32, depth 0 to 1. The full-screen quad fills only that square, which
    // is the top-right quarter when y is measured from the top.
    D3D11_VIEWPORT vp{32.0f, 0.0f, 32.0f, 32.0f, 0.0f, 1.0f};
    ctx->RSSetViewports(1, &vp);
    DrawVertices(Quad(-1, -1, 1, 1, 0.5f, 0, 1, 0, 1));
    ReadBack();
    EXPECT_TRUE(Near(At(48, 16), 0, 255, 0, 255)) << At(48, 16);
    EXPECT_TRUE(Near(At(16, 16), 0, 0, 0, 255)) << At(16, 16);
    EXPECT_TRUE(Near(At(48, 48), 0, 0, 0, 255)) << At(48, 48);
}

TEST_F(DeviceDraw, ConstantBuffersReachTheirStageAndDiscardShowsNewContents) {
    ID3D11PixelShader* tinted = MakePS(kShaders, "PSTint");
    const float blue[4] = {0, 0, 1, 1};
    ID3D11Buffer* tint = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, blue, 16, D3D11_USAGE_DYNAMIC);
    ctx->PSSetShader(tinted, nullptr, 0);
    ctx->PSSetConstantBuffers(4, 1, &tint);
    // In pixels this is columns and rows 0 to 31, so (16, 16) is its centre.
    const std::vector<Vertex> quad = Quad(-1, 0, 0, 1, 0.5f, 1, 1, 1, 1); // top-left quarter
    DrawVertices(quad);

    // Rewrite both buffers: move the quad right by one half of the screen, paint it red.
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(ctx->Map(offsetBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    // A clip-space x shift of 1 is half the 2-unit width, 32 pixels, which moves the quad to the
    // top-right quarter.
    const float shift[4] = {1, 0, 0, 0};
    std::memcpy(mapped.pData, shift, 16);
    ctx->Unmap(offsetBuffer, 0);
    ASSERT_EQ(ctx->Map(tint, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    const float red[4] = {1, 0, 0, 1};
    std::memcpy(mapped.pData, red, 16);
    ctx->Unmap(tint, 0);
    // The first draw must keep the old contents (blue at (16, 16)), while this draw sees both
    // buffers' new contents.
    DrawVertices(quad);
    ReadBack();
    EXPECT_TRUE(Near(At(16, 16), 0, 0, 255, 255)) << At(16, 16);
    EXPECT_TRUE(Near(At(48, 16), 255, 0, 0, 255)) << At(48, 16);
    EXPECT_TRUE(Near(At(16, 48), 0, 0, 0, 255)) << At(16, 48);
    tint->Release();
    tinted->Release();
}

TEST_F(DeviceDraw, LayoutServesAShaderThatDeclaresItsInputsInAnotherOrder) {
    // The layout was made with VSColour's code; VSSwapped reads the same semantics at other
    // locations (and shows the colour's channels reversed, to tell them apart).
    std::vector<uint8_t> swappedCode;
    ID3D11VertexShader* swapped = MakeVS(kShaders, "VSSwapped", &swappedCode);
    vellgl::TranslatedShader original, other;
    const std::vector<uint8_t> originalCode = Compile(kShaders, "VSColour", "vs_5_0");
    ASSERT_TRUE(vellgl::DeserializeShader(originalCode.data(), originalCode.size(), &original));
    ASSERT_TRUE(vellgl::DeserializeShader(swappedCode.data(), swappedCode.size(), &other));
    // Returns -1 when the shader has no input with that semantic.
    auto location = [](const vellgl::TranslatedShader& s, const char* semantic) {
        for (const vellgl::ShaderInput& in : s.inputs)
            if (in.semantic == semantic) return int(in.location);
        return -1;
    };
    // The layout was created from VSColour's code. The draw below paints correctly only if inputs
    // are matched by semantic, not by the location VSColour used.
    ASSERT_NE(location(original, "COLOR"), location(other, "COLOR")) << "the premise of this test";
    ctx->VSSetShader(swapped, nullptr, 0);
    DrawVertices(Quad(-1, 0, 0, 1, 0.5f, 1, 0.5f, 0, 1)); // top-left quarter, orange
    ReadBack();
    // Orange (1, 0.5, 0) reversed by .bgra becomes (0, 0.5, 1), read back as 0, 128, 255.
    EXPECT_TRUE(Near(At(16, 16), 0, 128, 255, 255)) << At(16, 16);
    EXPECT_TRUE(Near(At(48, 48), 0, 0, 0, 255)) << At(48, 48);
    swapped->Release();
}

TEST_F(DeviceDraw, IndexedDrawsTakeBothIndexWidthsAndBaseVertex) {
    // Vertices 0-3 are a decoy; the index lists address 4-7 through a base vertex of 4.
    std::vector<Vertex> v = {{-1, 1, 0.5f, 1, 1, 1, 1}, {-1, 1, 0.5f, 1, 1, 1, 1}, {-1, 1, 0.5f, 1, 1, 1, 1},
                             {-1, 1, 0.5f, 1, 1, 1, 1}, {-1, 1, 0.5f, 0, 1, 0, 1}, {1, 1, 0.5f, 0, 1, 0, 1},
                             {-1, -1, 0.5f, 0, 1, 0, 1}, {1, -1, 0.5f, 0, 1, 0, 1}};
    ID3D11Buffer* vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, v.data(), UINT(v.size() * sizeof(Vertex)));
    UINT stride = sizeof(Vertex), offset = 0;
    ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    // With StartIndexLocation 3 and base vertex 4, indices 0, 1, 2 select vertices 4, 5, 6 at (-1,
    // 1), (1, 1), (-1, -1). That is the green upper-left triangle, and the white decoys 0 to 3 are
    // never used.
    const uint32_t wide[] = {9, 9, 9, 0, 1, 2};   // first three skipped by StartIndexLocation
    // Indices 2, 1, 3 plus base 4 select vertices 6, 5, 7 at (-1, -1), (1, 1), (1, -1), the
    // lower-right triangle.
    const uint16_t narrow[] = {2, 1, 3};
    ID3D11Buffer* ib32 = MakeBuffer(D3D11_BIND_INDEX_BUFFER, wide, sizeof(wide));
    ID3D11Buffer* ib16 = MakeBuffer(D3D11_BIND_INDEX_BUFFER, narrow, sizeof(narrow));
    ctx->IASetIndexBuffer(ib32, DXGI_FORMAT_R32_UINT, 0);
    ctx->DrawIndexed(3, 3, 4); // upper-left triangle
    ReadBack();
    EXPECT_TRUE(Near(At(4, 4), 0, 255, 0, 255)) << At(4, 4);
    EXPECT_TRUE(Near(At(60, 60), 0, 0, 0, 255)) << At(60, 60);
    ctx->IASetIndexBuffer(ib16, DXGI_FORMAT_R16_UINT, 0);
    ctx->DrawIndexed(3, 0, 4); // lower-right triangle
    ReadBack();
    EXPECT_TRUE(Near(At(60, 60), 0, 255, 0, 255)) << At(60, 60);
    ib16->Release();
    ib32->Release();
    vb->Release();
}

TEST_F(DeviceDraw, InstancesReadTheirOwnDataFromTheStartInstance) {
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"INSTANCEPOS", 0, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
        {"INSTANCECOLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 8, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    };
    std::vector<uint8_t> code;
    ID3D11VertexShader* instVS = MakeVS(kShaders, "VSInstance", &code);
    ID3D11InputLayout* instLayout = nullptr;
    ASSERT_EQ(dev->CreateInputLayout(elements, 3, code.data(), code.size(), &instLayout), S_OK);

    // A quad of a quarter screen in the top-left, as an indexed list and a plain strip.
    const float corners[] = {-1, 1, 0.5f, 0, 1, 0.5f, -1, 0, 0.5f, 0, 0, 0.5f};
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
    // Instance 0 would cover the top-left quarter; 1 goes top-right, 2 bottom-left.
    const float instances[] = {0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, -1, 0, 0, 1, 1};
    ID3D11Buffer* vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, corners, sizeof(corners));
    ID3D11Buffer* ib = MakeBuffer(D3D11_BIND_INDEX_BUFFER, indices, sizeof(indices));
    // Each instance is 24 bytes: a float2 shift at offset 0 and a float4 colour at offset 8,
    // matching the layout and the stride of 24 below. Instance 1 shifts by (1, 0) in red and
    // instance 2 by (0, -1) in blue.
    ID3D11Buffer* inst = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, instances, sizeof(instances));
    ID3D11Buffer* buffers[] = {vb, inst};
    UINT strides[] = {12, 24}, offsets[] = {0, 0};
    ctx->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    ctx->IASetInputLayout(instLayout);
    ctx->VSSetShader(instVS, nullptr, 0);
    ctx->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);

    const struct {
        bool indexed;
    } kCases[] = {{true}, {false}};
    for (const auto& c : kCases) {
        Clear(0, 0, 0, 1);
        if (c.indexed) {
            ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
            // Six indices and two instances starting at instance 1, so instances 1 and 2 draw and
            // instance 0's data is never read.
            ctx->DrawIndexedInstanced(6, 2, 0, 0, 1);
        } else {
            ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
            // Four corners in the order top-left, top-right, bottom-left, bottom-right form the
            // same quad as a strip.
            ctx->DrawInstanced(4, 2, 0, 1);
        }
        ReadBack();
        SCOPED_TRACE(c.indexed ? "indexed" : "strip");
        EXPECT_TRUE(Near(At(16, 16), 0, 0, 0, 255)) << At(16, 16);   // instance 0 not drawn
        EXPECT_TRUE(Near(At(48, 16), 255, 0, 0, 255)) << At(48, 16); // instance 1: red
        EXPECT_TRUE(Near(At(16, 48), 0, 0, 255, 255)) << At(16, 48); // instance 2: blue
        EXPECT_TRUE(Near(At(48, 48), 0, 0, 0, 255)) << At(48, 48);
    }
    inst->Release();
    ib->Release();
    vb->Release();
    instLayout->Release();
    instVS->Release();
}

// Red at 0.2 is nearest on the left half, and blue at 0.4 beats green at 0.6 on the right. These
// colours hold only while the smaller depth wins, whatever the draw order.
TEST_F(DeviceDraw, NearerFragmentsWinTheDepthTest) {
    DrawVertices(Quad(-1, -1, 1, 1, 0.6f, 0, 1, 0, 1));   // far, green
    DrawVertices(Quad(-1, -1, 0, 1, 0.2f, 1, 0, 0, 1));   // near, red, left half
    DrawVertices(Quad(-1, -1, 1, 1, 0.4f, 0, 0, 1, 1));   // middle, blue
    ReadBack();
    EXPECT_TRUE(Near(At(16, 32), 255, 0, 0, 255)) << At(16, 32);
    EXPECT_TRUE(Near(At(48, 32), 0, 0, 255, 255)) << At(48, 32);
}

TEST_F(DeviceDraw, BlendStateMixesWithTheTargetOnlyWhileBound) {
    D3D11_BLEND_DESC desc{};
    // The colour is src × alpha + dst × (1 − alpha): red at alpha 0.5 over blue gives r 0.5 → 128
    // and b 0.5 → 127. Alpha uses ONE and ZERO, so the source's 0.5 is kept as 128.
    desc.RenderTarget[0] = {TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD,
                            D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
    ID3D11BlendState* blend = nullptr;
    ASSERT_EQ(dev->CreateBlendState(&desc, &blend), S_OK);
    const float factor[4] = {0, 0, 0, 0};
    // With no blend state bound, the source is written unchanged: full red with alpha 0.5.
    const struct {
        ID3D11BlendState* state;
        int r, g, b, a;
    } kCases[] = {{blend, 128, 0, 127, 128}, {nullptr, 255, 0, 0, 128}};
    for (const auto& c : kCases) {
        Clear(0, 0, 1, 1);
        ctx->OMSetBlendState(c.state, factor, 0xFFFFFF);
        DrawVertices(Quad(-1, -1, 1, 1, 0.5f, 1, 0, 0, 0.5f));
        ReadBack();
        EXPECT_TRUE(Near(At(32, 32), c.r, c.g, c.b, c.a)) << At(32, 32) << (c.state ? " blended" : " opaque");
    }
    blend->Release();
}

TEST_F(DeviceDraw, CullingFollowsWindingAndWireframeLeavesTheInsideEmpty) {
    // A counter-clockwise (on screen) triangle over most of the target.
    const std::vector<Vertex> ccw = {{-0.9f, 0.9f, 0.5f, 1, 1, 1, 1}, {-0.9f, -0.9f, 0.5f, 1, 1, 1, 1},
                                     {0.9f, 0.9f, 0.5f, 1, 1, 1, 1}};
    struct Case {
        D3D11_FILL_MODE fill;
        D3D11_CULL_MODE cull;
        BOOL frontCcw;
        bool inside; // the triangle's inside is painted
        bool edge;   // its left edge is painted
    };
    // With FrontCounterClockwise FALSE, clockwise faces are front, so this triangle is a back
    // face: CULL_BACK drops it, while CULL_NONE and CULL_FRONT keep it. Setting it TRUE makes it
    // front, so CULL_BACK keeps it; wireframe paints only its edges.
    const Case kCases[] = {
        {D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, false, false},
        {D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, true, true},
        {D3D11_FILL_SOLID, D3D11_CULL_FRONT, FALSE, true, true},
        {D3D11_FILL_SOLID, D3D11_CULL_BACK, TRUE, true, true},
        {D3D11_FILL_WIREFRAME, D3D11_CULL_NONE, FALSE, false, true},
    };
    for (const Case& c : kCases) {
        D3D11_RASTERIZER_DESC desc{};
        desc.FillMode = c.fill;
        desc.CullMode = c.cull;
        desc.FrontCounterClockwise = c.frontCcw;
        desc.DepthClipEnable = TRUE;
        ID3D11RasterizerState* state = nullptr;
        ASSERT_EQ(dev->CreateRasterizerState(&desc, &state), S_OK);
        ctx->RSSetState(state);
        Clear(0, 0, 0, 1);
        DrawVertices(ccw);
        ReadBack();
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " cull " << c.cull << " ccw " << c.frontCcw);
        // (16, 16) is clip (-0.5, 0.5), inside the triangle and away from every edge.
        const bool insidePainted = At(16, 16).r > 128;
        bool edgePainted = false;
        // Clip x −0.9 maps to pixel (−0.9 + 1) / 2 × 64 = 3.2, so column 3 carries the left edge.
        // Rows 10 to 49 lie within its span.
        for (UINT y = 10; y < 50; ++y) edgePainted = edgePainted || At(3, y).r > 128;
        EXPECT_EQ(insidePainted, c.inside);
        EXPECT_EQ(edgePainted, c.edge);
        // Unbound before release so the next case starts from the default rasterizer state.
        ctx->RSSetState(nullptr);
        state->Release();
    }
}

TEST_F(DeviceDraw, LineListDrawsOnlyTheLines) {
    // Clip y 0.5 maps to row (1 − 0.5) / 2 × 64 = 16; searching rows 14 to 18 allows for where the
    // one-pixel line is placed.
    DrawVertices({{-1, 0.5f, 0.5f, 1, 1, 0, 1}, {1, 0.5f, 0.5f, 1, 1, 0, 1}}, D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
    ReadBack();
    bool lineFound = false;
    for (UINT y = 14; y <= 18; ++y) lineFound = lineFound || Near(At(32, y), 255, 255, 0, 255);
    EXPECT_TRUE(lineFound);
    EXPECT_TRUE(Near(At(32, 40), 0, 0, 0, 255)) << At(32, 40);
}

TEST_F(DeviceDraw, DepthOnlyPassFeedsAComparisonSampler) {
    // A typeless depth map written through a D32 view and read through an R32 view.
    D3D11_TEXTURE2D_DESC mapDesc{64, 64, 1, 1, DXGI_FORMAT_R32_TYPELESS, {1, 0}, D3D11_USAGE_DEFAULT,
                                 D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE, 0, 0};
    ID3D11Texture2D* map = nullptr;
    ASSERT_EQ(dev->CreateTexture2D(&mapDesc, nullptr, &map), S_OK);
    D3D11_DEPTH_STENCIL_VIEW_DESC dsvDesc{};
    dsvDesc.Format = DXGI_FORMAT_D32_FLOAT;
    dsvDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    D3D11_SHADER_RESOURCE_VIEW_DESC srvDesc{};
    srvDesc.Format = DXGI_FORMAT_R32_FLOAT;
    srvDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    srvDesc.Texture2D = {0, 1};
    ID3D11DepthStencilView* mapDepth = nullptr;
    ID3D11ShaderResourceView* mapView = nullptr;
    ASSERT_EQ(dev->CreateDepthStencilView(map, &dsvDesc, &mapDepth), S_OK);
    ASSERT_EQ(dev->CreateShaderResourceView(map, &srvDesc, &mapView), S_OK);
    map->Release(); // the views keep it

    D3D11_SAMPLER_DESC sampDesc{};
    sampDesc.Filter = D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR;
    sampDesc.AddressU = sampDesc.AddressV = sampDesc.AddressW = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.ComparisonFunc = D3D11_COMPARISON_LESS_EQUAL;
    ID3D11SamplerState* sampler = nullptr;
    ASSERT_EQ(dev->CreateSamplerState(&sampDesc, &sampler), S_OK);
    ctx->PSSetSamplers(1, 1, &sampler);
    sampler->Release(); // the binding keeps it

    // Depth-only pass: no colour target, no pixel shader, the top half at depth 0.5.
    ctx->OMSetRenderTargets(0, nullptr, mapDepth);
    ctx->ClearDepthStencilView(mapDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
    ctx->PSSetShader(nullptr, nullptr, 0);
    // The top half is written at depth 0.5, and the bottom half keeps the cleared 1.0.
    DrawVertices(Quad(-1, 0, 1, 1, 0.5f, 1, 1, 1, 1));

    // Main pass: compare 0.7 against the map; lit where 0.7 <= stored depth.
    Bind();
    // y and z are the target size, so dividing SV_Position by 64 turns pixel positions into 0 to 1
    // texture coordinates; x is the depth compared.
    const float reference[4] = {0.7f, 64.0f, 64.0f, 0.0f};
    ID3D11Buffer* refBuffer = MakeBuffer(D3D11_BIND_CONSTANT_BUFFER, reference, 16);
    ctx->PSSetConstantBuffers(5, 1, &refBuffer);
    ID3D11PixelShader* shadowPS = MakePS(kShaders, "PSShadow");
    ctx->PSSetShader(shadowPS, nullptr, 0);
    ctx->PSSetShaderResources(1, 1, &mapView);
    DrawVertices(Quad(-1, -1, 1, 1, 0.5f, 1, 1, 1, 1));
    ReadBack();
    // 0.7 <= 0.5 fails, so the comparison returns 0 and the pixel is black; below, 0.7 <= 1.0
    // passes and gives white.
    EXPECT_TRUE(Near(At(32, 8), 0, 0, 0, 255)) << At(32, 8);       // shadowed (stored 0.5)
    EXPECT_TRUE(Near(At(32, 56), 255, 255, 255, 255)) << At(32, 56); // lit (stored 1.0)

    // Binding the map for writing again unbinds its shader-resource view, dropping the
    // context's reference: only the test's own remains.
    ctx->OMSetRenderTargets(0, nullptr, mapDepth);
    EXPECT_EQ(mapView->AddRef(), 2u);
    mapView->Release();

    shadowPS->Release();
    refBuffer->Release();
    // Drops the test's remaining reference to the shader-resource view; the depth view follows.
    mapView->Release();
    mapDepth->Release();
}

} // namespace
