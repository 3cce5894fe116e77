// The Shader on a real device: every program of the effect file draws with its own input
// layout, the setters fill their buffers at the agreed offsets, blending switches, the
// shadow map darkens what it covers.
#include "core/Const.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "render/ShaderBuffers.h"
#include "tests/gpu/ShaderFixture.h"

#include <cmath>
#include <functional>

using namespace DirectX;

namespace {

// One record per vertex for the position-plus-texture layout: five floats, 20 bytes, in the order
// the input layout reads them; each draw passes sizeof as the stride, so a new field must also
// appear in the layout.
struct VertexPosTex {
    float x, y, z, u, v;
};
struct VertexPosNor {
    float x, y, z, nx, ny, nz;
};
struct VertexPosNorTex {
    float x, y, z, nx, ny, nz, u, v;
};
struct VertexPosCol {
    float x, y, z, r, g, b;
};
// Sixty bytes per vertex: position, normal, three more floats, then three texture-coordinate pairs
// that the terrain program reads as ground, overlay and transition tile, in that order.
struct VertexTerrain {
    float x, y, z, nx, ny, nz, tx, ty, tz, u0, v0, u1, v1, u2, v2;
};
// The weight belongs to bone0 and the rest (1 - weight) to bone1. The two uint32 indices follow
// nine floats with no padding, giving 44 bytes.
struct VertexSkinned {
    float x, y, z, nx, ny, nz, u, v, weight;
    uint32_t bone0, bone1;
};
// Per-instance record: where the icon goes, and the offset added to its texture coordinates to
// pick an atlas cell.
struct SpriteInstance {
    float x, y, z, u, v;
};
// Per-instance record: world position, rotation in radians about the vertical axis, then two scale
// factors. Positions are world positions, not camera-relative ones.
struct ContentInstance {
    float x, y, z, rotation, scaleWidth, scaleHeight;
};
// The strides come from sizeof, so any padding in these records would shift every later vertex
// against the layout. These checks fail the build before that can happen.
static_assert(sizeof(VertexTerrain) == 60 && sizeof(VertexSkinned) == 44 && sizeof(ContentInstance) == 24,
              "vertex records match the input layouts");

// Maps camera-relative (x, y, z) to clip (x, z, 0.5 + 0.01 y): a view straight down, with
// world z pointing up the screen.
XMMATRIX TopDown(float scale) {
    // With DirectXMath row vectors, output y takes scale * z and output z takes 0.01 * y + 0.5.
    // With scale 1/12, the camera-relative point (6, 0, -3) lands at clip (0.5, -0.25, 0.5), which
    // is pixel column 48, row 40.
    return XMMATRIX(scale, 0, 0, 0, 0, 0, 0.01f, 0, 0, scale, 0, 0, 0, 0, 0.5f, 1);
}

// The pixel a clip-space point lands on in the 64 x 64 target.
UINT Column(float clipX) { return UINT((clipX + 1.0f) * 0.5f * 64.0f); }
UINT Row(float clipY) { return UINT((1.0f - clipY) * 0.5f * 64.0f); }

// Sum of the colour channels, from 0 to 765. Alpha is ignored, so coverage does not count as
// light.
int Brightness(const Rgba8& p) { return p.r + p.g + p.b; }

// Adds the screen and object buffer defaults, the world camera set-up and a one-call strip draw to
// the base fixture's device, context and helpers.
class ShaderGpu : public ShaderFixture {
protected:
    // Every test starts with the pixel-space projection in the reset buffer and an identity object
    // matrix. Screen programs then draw window coordinates untransformed unless a test sets
    // another matrix.
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function, so this wrapper is
        // needed to stop here as well.
        ASSERT_NO_FATAL_FAILURE(ShaderFixture::SetUp());
        // Left 0, right kSize, bottom kSize, top 0: window pixel (0, 0) is the top-left corner,
        // and y grows down the screen.
        const XMMATRIX screen = XMMatrixOrthographicOffCenterLH(0, float(kSize), float(kSize), 0, 0.01f, 100.0f);
        const XMFLOAT4 screenData(64.0f, 64.0f, 32.0f, 32.0f);
        ASSERT_TRUE(shader->SetResetBuffer(&screen, &screenData));
        const XMMATRIX identity = XMMatrixIdentity();
        ASSERT_TRUE(shader->SetObjectBuffer(&identity));
    }

    // A camera looking at the start position, the light updated for it, and then clip
    // space equal to camera-relative space (or the given view).
    void SetUpWorld(const XMMATRIX& viewProj = XMMatrixIdentity()) {
        // The constructor reports success through this flag rather than by failing.
        bool result = false;
        camera = new Camera(&result);
        ASSERT_TRUE(result);
        // The camera is moved first because shader->Update derives the light from the camera;
        // reversing the two calls would place the light for a stale camera.
        ASSERT_TRUE(camera->Update(0.0f, Const::startPosition));
        ASSERT_TRUE(shader->Update());
        const XMFLOAT3 p = camera->GetCamPosition();
        // The defaulted identity view-projection makes camera-relative coordinates equal clip
        // coordinates, so tests can place vertices directly in clip space.
        ASSERT_TRUE(shader->SetCamBuffer(viewProj, XMFLOAT4(p.x, p.y, p.z, 1), XMFLOAT4(0, 0, 1, 1)));
    }

    // A rectangle of the screen in window pixels, as a four-vertex strip.
    ID3D11Buffer* ScreenRect(float x0, float y0, float x1, float y1, float z = 1.0f) {
        // Top-left, top-right, bottom-left, bottom-right: the zig-zag order a triangle strip needs
        // to cover the rectangle with two triangles. Texture coordinates run from 0 to 1 across
        // it.
        const VertexPosTex quad[] = {{x0, y0, z, 0, 0}, {x1, y0, z, 1, 0}, {x0, y1, z, 0, 1}, {x1, y1, z, 1, 1}};
        return MakeBuffer(quad, sizeof(quad));
    }

    // Sets topology, layout, both programs and the vertex buffer on every call, so a draw never
    // inherits the layout or program of the previous one.
    void DrawStrip(ID3D11InputLayout* layout, ID3D11VertexShader* vs, ID3D11PixelShader* ps, ID3D11Buffer* vertices,
                   UINT stride, UINT count = 4) {
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        context->IASetInputLayout(layout);
        context->VSSetShader(vs, NULL, 0);
        context->PSSetShader(ps, NULL, 0);
        BindVertices(vertices, stride);
        context->Draw(count, 0);
    }

};

// Every program, layout, constant buffer and shadow view must be created and published. The
// pairwise check catches one object published under two names.
TEST_F(ShaderGpu, PublishesEveryProgramLayoutAndDrawingBuffer) {
    EXPECT_EQ(Mediator::shader, shader);
    const void* published[] = {
        Mediator::pInputLayoutPos3Tex2, Mediator::pInputLayoutSpriteInstance, Mediator::pInputLayoutPos3Nor3,
        Mediator::pInputLayoutPos3Nor3Tex2, Mediator::pInputLayoutTerrain, Mediator::pInputLayoutPos3Nor3Tex2W1Bone2,
        Mediator::pInputLayoutInstance, Mediator::pInputLayoutPosCol, Mediator::pVSPos, Mediator::pVSPosTex,
        Mediator::pVSSpriteInstance, Mediator::pVSPosNor, Mediator::pVSPosNorTex, Mediator::pVSTerrain,
        Mediator::pVSPosNorTexWBone, Mediator::pVSShadow, Mediator::pVSInstance, Mediator::pVSShadowInstance,
        Mediator::pVSPosCol, Mediator::pPSPos, Mediator::pPSPosTex, Mediator::pPSFont, Mediator::pPSSolidModel,
        Mediator::pPSPosNor, Mediator::pPSPosNorTex, Mediator::pPSClipping, Mediator::pPSTerrain,
        Mediator::pPSTerrainNoShadow, Mediator::pPSEmpty, Mediator::pPSPosCol, Mediator::cbufAnimModel,
        Mediator::cbufReset, Mediator::cbufObject, Mediator::cbufFont, Mediator::cbufFrame,
        shader->GetShadowMapDepthView(), shader->GetShadowResourceView()};
    // Compares each entry with all entries before it, so every pair is checked once.
    for (size_t i = 0; i < ARRAYSIZE(published); ++i) {
        EXPECT_NE(published[i], nullptr) << "object " << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(published[i], published[j]) << "objects " << j << " and " << i;
    }
}

// Screen-space programs: flat panel, texture, glyph colour and the clipped map.
TEST_F(ShaderGpu, ScreenProgramsDraw) {
    // Red, green / blue, white: each quadrant of the target shows one texel.
    ID3D11ShaderResourceView* fourTexels =
        MakeTexture(2, 2, {Texel(255, 0, 0, 255), Texel(0, 255, 0, 255), Texel(0, 0, 255, 255), Texel(255, 255, 255, 255)});
    // One rectangle covering the whole target, reused by all four screen programs.
    ID3D11Buffer* full = ScreenRect(0, 0, float(kSize), float(kSize));

    // The flat panel program ignores textures and draws its own fixed translucent colour, which is
    // the expected value here.
    DrawStrip(Mediator::pInputLayoutPos3Tex2, Mediator::pVSPos, Mediator::pPSPos, full, sizeof(VertexPosTex));
    EXPECT_TRUE(Near(Pixel(32, 32), {224, 224, 209, 153})) << Pixel(32, 32);

    Clear(0, 0, 0, 1);
    // Slot 0 is the texture slot every textured program samples.
    context->PSSetShaderResources(0, 1, &fourTexels);
    DrawStrip(Mediator::pInputLayoutPos3Tex2, Mediator::pVSPosTex, Mediator::pPSPosTex, full, sizeof(VertexPosTex));
    EXPECT_TRUE(Near(Pixel(15, 15), {255, 0, 0, 255})) << "top left " << Pixel(15, 15);
    EXPECT_TRUE(Near(Pixel(48, 15), {0, 255, 0, 255})) << "top right " << Pixel(48, 15);
    EXPECT_TRUE(Near(Pixel(15, 48), {0, 0, 255, 255})) << "bottom left " << Pixel(15, 48);
    EXPECT_TRUE(Near(Pixel(48, 48), {255, 255, 255, 255})) << "bottom right " << Pixel(48, 48);

    // Glyphs: coverage from the atlas alpha, colour from the font buffer.
    Clear(0, 0, 0, 1);
    // Alpha 128 makes the glyph half covered. The atlas colour is white, so any hue in the result
    // comes from the font buffer.
    ID3D11ShaderResourceView* halfCovered = MakeTexture(1, 1, {Texel(255, 255, 255, 128)});
    context->PSSetShaderResources(0, 1, &halfCovered);
    const XMFLOAT4 orange(1.0f, 0.5f, 0.0f, 1.0f);
    // The font buffer supplies the colour and the atlas supplies the coverage: orange (1, 0.5, 0)
    // with coverage 128/255 gives about (255, 128, 0, 128).
    ASSERT_TRUE(shader->SetFontBuffer(&orange));
    DrawStrip(Mediator::pInputLayoutPos3Tex2, Mediator::pVSPosTex, Mediator::pPSFont, full, sizeof(VertexPosTex));
    EXPECT_TRUE(Near(Pixel(32, 32), {255, 128, 0, 128})) << Pixel(32, 32);

    // The map shows only inside the 32 x 32 window centred in the 64 x 64 target.
    Clear(0, 0, 0, 1);
    // The vertices cover the whole target at depth 9. Any cut-off at the 16..47 pixel window
    // therefore comes from the program, not the geometry. Colour 0.2, 0.4, 0.6 times 255 gives 51,
    // 102, 153.
    const VertexPosCol map[] = {{0, 0, 9, 0.2f, 0.4f, 0.6f},
                                {64, 0, 9, 0.2f, 0.4f, 0.6f},
                                {0, 64, 9, 0.2f, 0.4f, 0.6f},
                                {64, 64, 9, 0.2f, 0.4f, 0.6f}};
    DrawStrip(Mediator::pInputLayoutPosCol, Mediator::pVSPosCol, Mediator::pPSPosCol, MakeBuffer(map, sizeof(map)),
              sizeof(VertexPosCol));
    EXPECT_TRUE(Near(Pixel(32, 32), {51, 102, 153, 255})) << Pixel(32, 32);
    // Pixel (17, 47) sits just inside the bottom-left corner of the window; (14, 32) and (32, 49)
    // sit just outside its left and bottom edges.
    EXPECT_TRUE(Near(Pixel(17, 47), {51, 102, 153, 255})) << "inside the corner " << Pixel(17, 47);
    EXPECT_TRUE(Near(Pixel(14, 32), {0, 0, 0, 255})) << "left of the window " << Pixel(14, 32);
    EXPECT_TRUE(Near(Pixel(32, 49), {0, 0, 0, 255})) << "below the window " << Pixel(32, 49);
}

// Icons: each instance moves the quad to its position and its texture window to its cell.
TEST_F(ShaderGpu, SpriteInstancesArePlacedAndShiftTheirAtlasCell) {
    ID3D11ShaderResourceView* atlas =
        MakeTexture(2, 2, {Texel(255, 0, 0, 255), Texel(0, 255, 0, 255), Texel(0, 0, 255, 255), Texel(255, 255, 255, 255)});
    // A 16 x 16 pixel quad whose texture coordinates span 0 to 0.5, exactly one cell of the 2 x 2
    // atlas.
    const VertexPosTex icon[] = {{0, 0, 1, 0, 0}, {16, 0, 1, 0.5f, 0}, {0, 16, 1, 0, 0.5f}, {16, 16, 1, 0.5f, 0.5f}};
    // The first instance sits at (4, 4) with no offset, so it shows the red top-left cell. The
    // second sits at (40, 36) with offset (0.5, 0.5), so it shows the white bottom-right cell.
    const SpriteInstance instances[] = {{4, 4, 0, 0, 0}, {40, 36, 0, 0.5f, 0.5f}};
    context->PSSetShaderResources(0, 1, &atlas);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context->IASetInputLayout(Mediator::pInputLayoutSpriteInstance);
    context->VSSetShader(Mediator::pVSSpriteInstance, NULL, 0);
    context->PSSetShader(Mediator::pPSPosTex, NULL, 0);
    // Slot 0 holds the per-vertex quad and slot 1 the per-instance records; the sprite layout
    // decides which slot advances per instance.
    BindVertices(MakeBuffer(icon, sizeof(icon)), sizeof(VertexPosTex), 0);
    BindVertices(MakeBuffer(instances, sizeof(instances)), sizeof(SpriteInstance), 1);
    // Four strip vertices per instance and two instances. The quad buffer is shared, and only the
    // instance record changes.
    context->DrawInstanced(4, 2, 0, 0);

    // (8, 8) lies inside the first icon's span of 4..20; (50, 46) lies inside the second icon's
    // span of 40..56 by 36..52.
    EXPECT_TRUE(Near(Pixel(8, 8), {255, 0, 0, 255})) << Pixel(8, 8);
    EXPECT_TRUE(Near(Pixel(50, 46), {255, 255, 255, 255})) << Pixel(50, 46);
    EXPECT_TRUE(Near(Pixel(24, 24), {0, 0, 0, 255})) << "between the icons " << Pixel(24, 24);
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0, 255})) << "before the first icon " << Pixel(2, 2);
}

// Lit models: a face turned to the light is brighter than one turned away; the solid
// debug colour is translucent red; a textured model keeps its texture's hue.
TEST_F(ShaderGpu, ModelProgramsShadeTowardsTheLight) {
    SetUpWorld();
    // The light direction (6, 3, 12) normalised: its length is sqrt(36 + 9 + 144) = sqrt(189),
    // about 13.747727.
    const XMFLOAT3 l(6.0f / 13.747727f, 3.0f / 13.747727f, 12.0f / 13.747727f);
    // Builds a quad from x0 to x1 that spans clip y -0.8 to 0.8 at depth 0.5, with one normal for
    // all its vertices.
    auto quad = [&](float x0, float x1, const XMFLOAT3& n) {
        const VertexPosNor v[] = {{x0, 0.8f, 0.5f, n.x, n.y, n.z},
                                  {x1, 0.8f, 0.5f, n.x, n.y, n.z},
                                  {x0, -0.8f, 0.5f, n.x, n.y, n.z},
                                  {x1, -0.8f, 0.5f, n.x, n.y, n.z}};
        return MakeBuffer(v, sizeof(v));
    };
    ID3D11Buffer* towards = quad(-0.9f, -0.1f, l);
    ID3D11Buffer* away = quad(0.1f, 0.9f, XMFLOAT3(-l.x, -l.y, -l.z));
    DrawStrip(Mediator::pInputLayoutPos3Nor3, Mediator::pVSPosNor, Mediator::pPSPosNor, towards, sizeof(VertexPosNor));
    DrawStrip(Mediator::pInputLayoutPos3Nor3, Mediator::pVSPosNor, Mediator::pPSPosNor, away, sizeof(VertexPosNor));
    // Column(-0.5) = 16 lies in the left quad and Column(0.5) = 48 in the right one, both on the
    // middle row.
    const Rgba8 lit = Pixel(Column(-0.5f), 32), unlit = Pixel(Column(0.5f), 32);
    EXPECT_GT(Brightness(lit), Brightness(unlit) + 150) << lit << " " << unlit;
    // The face turned away still has to be lit above black; a program that used only the diffuse
    // term would fail here.
    EXPECT_GT(Brightness(unlit), 60) << "ambient light reaches the far side " << unlit;

    Clear(0, 0, 0, 1);
    DrawStrip(Mediator::pInputLayoutPos3Nor3, Mediator::pVSPosNor, Mediator::pPSSolidModel, towards,
              sizeof(VertexPosNor));
    const Rgba8 solid = Pixel(Column(-0.5f), 32);
    // Only the hue and the alpha near 128 are checked: red must clearly dominate, and the colour
    // must stay translucent.
    EXPECT_GT(solid.r, 2 * solid.g) << solid;
    EXPECT_NEAR(solid.a, 128, 1);

    Clear(0, 0, 0, 1);
    ID3D11ShaderResourceView* green = MakeTexture(1, 1, {Texel(40, 200, 60, 255)});
    context->PSSetShaderResources(0, 1, &green);
    // A full-width quad facing the light, sampling a single green texel. The lit result must stay
    // green-dominated rather than being washed towards white or grey.
    const VertexPosNorTex textured[] = {{-0.9f, 0.8f, 0.5f, l.x, l.y, l.z, 0, 0},
                                        {0.9f, 0.8f, 0.5f, l.x, l.y, l.z, 1, 0},
                                        {-0.9f, -0.8f, 0.5f, l.x, l.y, l.z, 0, 1},
                                        {0.9f, -0.8f, 0.5f, l.x, l.y, l.z, 1, 1}};
    DrawStrip(Mediator::pInputLayoutPos3Nor3Tex2, Mediator::pVSPosNorTex, Mediator::pPSPosNorTex,
              MakeBuffer(textured, sizeof(textured)), sizeof(VertexPosNorTex));
    const Rgba8 model = Pixel(32, 32);
    EXPECT_GT(model.g, model.r + 60) << model;
    EXPECT_GT(model.g, model.b + 60) << model;
}

// Skinning: the weight belongs to the first bone index, the rest to the second.
TEST_F(ShaderGpu, SkinnedVerticesFollowTheirWeightedBones) {
    SetUpWorld();
    ID3D11ShaderResourceView* white = MakeTexture(1, 1, {Texel(255, 255, 255, 255)});
    context->PSSetShaderResources(0, 1, &white);

    CbAnimModel skin;
    // Matrices are stored transposed, matching the transposed layout the setters are checked for
    // in the last test.
    StoreTransposed(&skin.world, XMMatrixIdentity());
    for (XMFLOAT4X4& bone : skin.bones) StoreTransposed(&bone, XMMatrixIdentity());
    // Bone 3 moves vertices 0.5 right in clip space and bone 7 moves them 0.5 left; all other
    // bones leave them in place.
    StoreTransposed(&skin.bones[3], XMMatrixTranslation(0.5f, 0.0f, 0.0f));
    StoreTransposed(&skin.bones[7], XMMatrixTranslation(-0.5f, 0.0f, 0.0f));
    D3D11_MAPPED_SUBRESOURCE mapped;
    // Write-discard invalidates the whole buffer, so the memcpy below must cover the entire struct
    // and not just the changed bones.
    ASSERT_TRUE(SUCCEEDED(context->Map(Mediator::cbufAnimModel, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)));
    std::memcpy(mapped.pData, &skin, sizeof(skin));
    context->Unmap(Mediator::cbufAnimModel, 0);
    // The skinning program reads this buffer from vertex-shader slot 0.
    context->VSSetConstantBuffers(0, 1, &Mediator::cbufAnimModel);

    struct Case {
        const char* name;
        float weight;
        uint32_t first, second;
        float expectedX; // clip-space centre of the drawn quad
    };
    // The quad's centre is weight * shift(first) + (1 - weight) * shift(second). For half and half
    // that is 0.5 * 0.5 + 0.5 * -0.5 = 0, and with bones swapped the full weight goes to bone 7,
    // giving -0.5.
    const Case cases[] = {
        {"all weight on the first bone", 1.0f, 3, 7, 0.5f},
        {"no weight on the first bone", 0.0f, 3, 7, -0.5f},
        {"bones swapped", 1.0f, 7, 3, -0.5f},
        {"half and half", 0.5f, 3, 7, 0.0f},
    };
    for (const Case& c : cases) {
        Clear(0, 0, 0, 1);
        // Used as the upper texture coordinate, so the quad samples the single white texel
        // everywhere.
        const float l = 1.0f;
        // A 0.2-wide quad, about 6 pixels. Each probe column lies 16 pixels from the next, so only
        // the one at the expected centre can be lit.
        const VertexSkinned quad[] = {{-0.1f, 0.1f, 0.5f, 0, 0, -1, 0, 0, c.weight, c.first, c.second},
                                      {0.1f, 0.1f, 0.5f, 0, 0, -1, l, 0, c.weight, c.first, c.second},
                                      {-0.1f, -0.1f, 0.5f, 0, 0, -1, 0, l, c.weight, c.first, c.second},
                                      {0.1f, -0.1f, 0.5f, 0, 0, -1, l, l, c.weight, c.first, c.second}};
        DrawStrip(Mediator::pInputLayoutPos3Nor3Tex2W1Bone2, Mediator::pVSPosNorTexWBone, Mediator::pPSPosNorTex,
                  MakeBuffer(quad, sizeof(quad)), sizeof(VertexSkinned));
        for (float x : {-0.5f, 0.0f, 0.5f}) {
            const bool drawn = Brightness(Pixel(Column(x), 32)) > 0;
            // Exact float comparison is sound here because x and expectedX come from the same
            // literals.
            EXPECT_EQ(drawn, x == c.expectedX) << c.name << " at clip x " << x;
        }
    }
}

// Content instances seen from above: the first scale factor stretches the width, the
// rotation turns about the vertical axis, and transparent texels are cut out.
TEST_F(ShaderGpu, ContentInstancesTurnScaleAndClip) {
    // With scale 1, clip x is the camera-relative x and clip y is the camera-relative z, so the
    // probes below are in world units.
    SetUpWorld(TopDown(1.0f));
    // Left texel opaque, right texel transparent: the far half of the bar is cut away.
    ID3D11ShaderResourceView* halfLeaf = MakeTexture(2, 1, {Texel(30, 220, 30, 255), Texel(30, 220, 30, 0)});
    // The bar's u runs from 0 to 1 along its length. The first half samples the opaque texel and
    // the second half the transparent one, which the clipping program discards.
    context->PSSetShaderResources(0, 1, &halfLeaf);
    // A bar along +x, 0.4 long and 0.1 wide, lying flat.
    const VertexPosNorTex bar[] = {{0, 0, 0.05f, 0, 1, 0, 0, 0},     {0.4f, 0, 0.05f, 0, 1, 0, 1, 0},
                                   {0, 0, -0.05f, 0, 1, 0, 0, 1},    {0, 0, -0.05f, 0, 1, 0, 0, 1},
                                   {0.4f, 0, 0.05f, 0, 1, 0, 1, 0},  {0.4f, 0, -0.05f, 0, 1, 0, 1, 1}};
    // Instance positions are world positions: the program subtracts the camera position.
    const XMFLOAT3 cam = camera->GetCamPosition();
    // The first bar runs from x -0.8 to -0.4, opaque up to -0.6. The second is turned a quarter
    // turn at the camera. The third starts at (0.2, -0.6) with a width scale of 2.
    const ContentInstance instances[] = {
        {cam.x - 0.8f, cam.y, cam.z + 0.5f, 0.0f, 1.0f, 1.0f},
        {cam.x, cam.y, cam.z, XM_PIDIV2, 1.0f, 1.0f},
        {cam.x + 0.2f, cam.y, cam.z - 0.6f, 0.0f, 2.0f, 1.0f},
    };
    // The bar is six vertices forming two triangles, so a list is drawn here rather than a strip.
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutInstance);
    context->VSSetShader(Mediator::pVSInstance, NULL, 0);
    context->PSSetShader(Mediator::pPSClipping, NULL, 0);
    BindVertices(MakeBuffer(bar, sizeof(bar)), sizeof(VertexPosNorTex), 0);
    BindVertices(MakeBuffer(instances, sizeof(instances)), sizeof(ContentInstance), 1);
    // Six vertices for each of the three instances.
    context->DrawInstanced(6, 3, 0, 0);

    struct Probe {
        const char* name;
        float x, y;
        bool drawn;
    };
    // The probes show that a +pi/2 rotation turns the bar from +x to -z, down the screen. They
    // also show that the first scale factor stretches both horizontal axes: the stretched bar is
    // opaque out to x 0.6, and its half-width of 0.1 reaches z -0.7.
    const Probe probes[] = {
        {"first instance, opaque half", -0.7f, 0.5f, true},
        {"first instance, transparent half", -0.5f, 0.5f, false},
        {"turned instance points down the screen", 0.0f, -0.1f, true},
        {"turned instance left its unturned place", 0.1f, 0.0f, false},
        {"stretched instance reaches twice as far", 0.5f, -0.6f, true},
        {"stretched instance is twice as wide", 0.3f, -0.68f, true},
    };
    for (const Probe& p : probes) {
        const Rgba8 pixel = Pixel(Column(p.x), Row(p.y));
        // The leaf texel has green 220, so a threshold of 100 separates a drawn bar from the
        // cleared background.
        EXPECT_EQ(pixel.g > 100, p.drawn) << p.name << " " << pixel;
    }
}

// The terrain blends ground and overlay by the alpha of its transition tile.
TEST_F(ShaderGpu, TerrainBlendsGroundAndOverlayByTheTransitionTile) {
    SetUpWorld();
    // Atlas: ground red (alpha 0), overlay blue (alpha 1); flat normal map.
    ID3D11ShaderResourceView* atlas =
        MakeTexture(2, 2, {Texel(220, 40, 40, 0), Texel(40, 40, 220, 255), Texel(0, 0, 0, 0), Texel(0, 0, 0, 0)});
    ID3D11ShaderResourceView* flat = MakeTexture(1, 1, {Texel(128, 128, 255, 255)});
    context->PSSetShaderResources(0, 1, &atlas);
    // Slot 0 holds the atlas, slot 1 the shadow map and slot 2 the normal map: the terrain
    // programs' slot order.
    context->PSSetShaderResources(2, 1, &flat);
    ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
    context->PSSetShaderResources(1, 1, &shadowMap);

    ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
    // A depth of 1 everywhere means no caster, so the shadowed program must give the same colours
    // as the no-shadow program.
    context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
    // Ground at texture coordinate 0, overlay at 1, the transition tile's alpha at 2.
    auto quad = [&](float x0, float x1, float transitionU) {
        const VertexTerrain v[] = {
            {x0, 0.8f, 0.5f, 0, 1, 0, 1, 0, 0, 0.2f, 0.2f, 0.8f, 0.2f, transitionU, 0.2f},
            {x1, 0.8f, 0.5f, 0, 1, 0, 1, 0, 0, 0.2f, 0.2f, 0.8f, 0.2f, transitionU, 0.2f},
            {x0, -0.8f, 0.5f, 0, 1, 0, 1, 0, 0, 0.2f, 0.2f, 0.8f, 0.2f, transitionU, 0.2f},
            {x1, -0.8f, 0.5f, 0, 1, 0, 1, 0, 0, 0.2f, 0.2f, 0.8f, 0.2f, transitionU, 0.2f}};
        return MakeBuffer(v, sizeof(v));
    };
    for (ID3D11PixelShader* program : {Mediator::pPSTerrain, Mediator::pPSTerrainNoShadow}) {
        Clear(0, 0, 0, 1);
        DrawStrip(Mediator::pInputLayoutTerrain, Mediator::pVSTerrain, program, quad(-0.9f, -0.1f, 0.2f),
                  sizeof(VertexTerrain));
        DrawStrip(Mediator::pInputLayoutTerrain, Mediator::pVSTerrain, program, quad(0.1f, 0.9f, 0.8f),
                  sizeof(VertexTerrain));
        const Rgba8 ground = Pixel(Column(-0.5f), 32), overlay = Pixel(Column(0.5f), 32);
        EXPECT_GT(ground.r, ground.b + 60) << ground;
        EXPECT_GT(overlay.b, overlay.r + 60) << overlay;
        // The result must be opaque even though the ground texel's alpha is 0; that alpha only
        // steers the blend between layers.
        EXPECT_EQ(ground.a, 255);
    }
}

// Shadow pass then main pass: a plate above the ground darkens the ground where the light
// throws its shadow, and only there; without a caster, or with the no-shadow program,
// the same spot stays lit.
TEST_F(ShaderGpu, ShadowMapDarkensWhatItCovers) {
    SetUpWorld();
    const XMFLOAT3 focus = camera->GetCamFocus(), cam = camera->GetCamPosition();
    // A 1 x 1 plate 0.8 above the focus; the light at (6, 3, 12) throws its shadow
    // 0.8 * (2, 4) away from the light.
    const float height = 0.8f;
    // Per unit of height, the light (6, 3, 12) shifts a shadow by 6/3 = 2 in x and 12/3 = 4 in z,
    // away from the light. With a height of 0.8, the shadow centre is therefore (focus.x - 1.6,
    // focus.z - 3.2).
    const XMFLOAT2 shadowSpot(focus.x - 2.0f * height, focus.z - 4.0f * height);
    // Outside both the plate (focus ± 0.5) and its shadow, so this spot should be lit in every
    // case.
    const XMFLOAT2 litSpot(focus.x + 1.5f, focus.z - 1.0f);
    // The same two triangles appear twice, the second pair with reversed winding. The plate is
    // drawn into the shadow map whichever side the culling removes.
    const VertexPosNorTex plate[] = {{-0.5f, 0, 0.5f, 0, 1, 0, 0, 0},  {0.5f, 0, 0.5f, 0, 1, 0, 1, 0},
                                     {-0.5f, 0, -0.5f, 0, 1, 0, 0, 1}, {-0.5f, 0, -0.5f, 0, 1, 0, 0, 1},
                                     {0.5f, 0, 0.5f, 0, 1, 0, 1, 0},   {0.5f, 0, -0.5f, 0, 1, 0, 1, 1},
                                     {-0.5f, 0, 0.5f, 0, 1, 0, 0, 0},  {-0.5f, 0, -0.5f, 0, 1, 0, 0, 1},
                                     {0.5f, 0, 0.5f, 0, 1, 0, 1, 0},   {-0.5f, 0, -0.5f, 0, 1, 0, 0, 1},
                                     {0.5f, 0, -0.5f, 0, 1, 0, 1, 1},  {0.5f, 0, 0.5f, 0, 1, 0, 1, 0}};
    // The plate has no rotation and unit scale; only its height above the focus sets where the
    // shadow falls.
    const ContentInstance plateInstance = {focus.x, focus.y + height, focus.z, 0.0f, 1.0f, 1.0f};
    ID3D11Buffer* plateBuffer = MakeBuffer(plate, sizeof(plate));
    ID3D11Buffer* instanceBuffer = MakeBuffer(&plateInstance, sizeof(plateInstance));

    // A flat 20 x 20 ground region around the focus, uniform grey, facing up.
    ID3D11ShaderResourceView* grey = MakeTexture(1, 1, {Texel(180, 180, 180, 0)});
    ID3D11ShaderResourceView* flat = MakeTexture(1, 1, {Texel(128, 128, 255, 255)});
    const VertexTerrain ground[] = {
        {-10, 0, 10, 0, 1, 0, 1, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {10, 0, 10, 0, 1, 0, 1, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {-10, 0, -10, 0, 1, 0, 1, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {10, 0, -10, 0, 1, 0, 1, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
    ID3D11Buffer* groundBuffer = MakeBuffer(ground, sizeof(ground));
    // The ground vertices are centred on the focus. This translation moves them into the
    // camera-relative space that the cam buffer projects.
    const XMMATRIX groundMatrix = XMMatrixTranslation(focus.x - cam.x, focus.y - cam.y, focus.z - cam.z);

    // Seen from above, 12 units from the camera to each border of the target.
    const float scale = 1.0f / 12.0f;
    // Replaces the identity view set by SetUpWorld, which lets the ±10-unit ground and its shadow
    // fit inside the target.
    ASSERT_TRUE(shader->SetCamBuffer(TopDown(scale), XMFLOAT4(cam.x, cam.y, cam.z, 1), XMFLOAT4(0, 0, 1, 1)));
    // Maps a world (x, z) to its pixel: a point 6 east and 3 north of the camera gives clip (0.5,
    // 0.25), which is pixel (48, 24).
    auto pixelAt = [&](const XMFLOAT2& p) { return Pixel(Column((p.x - cam.x) * scale), Row((p.y - cam.z) * scale)); };

    struct Case {
        const char* name;
        bool caster;
        ID3D11PixelShader* program;
        bool darkened;
    };
    const Case cases[] = {
        {"plate in the shadow map", true, Mediator::pPSTerrain, true},
        {"empty shadow map", false, Mediator::pPSTerrain, false},
        {"no-shadow program", true, Mediator::pPSTerrainNoShadow, false},
    };
    for (const Case& c : cases) {
        // Shadow pass.
        ID3D11ShaderResourceView* noView = nullptr;
        // The shadow texture must not stay bound as a shader input while its depth view becomes
        // the output. It is cleared here and bound again in the main pass.
        context->PSSetShaderResources(1, 1, &noView);
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        // No colour targets; only depth is written in this pass.
        context->OMSetRenderTargets(0, NULL, shadowDepth);
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        // The window viewport would cover only part of the shadow map, so the viewport is switched
        // to the map's full size.
        D3D11_VIEWPORT shadowViewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
        context->RSSetViewports(1, &shadowViewport);
        // Without a caster the map keeps the cleared depth of 1, so nothing can be darkened.
        if (c.caster) {
            context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
            context->IASetInputLayout(Mediator::pInputLayoutInstance);
            context->VSSetShader(Mediator::pVSShadowInstance, NULL, 0);
            context->PSSetShader(Mediator::pPSEmpty, NULL, 0);
            BindVertices(plateBuffer, sizeof(VertexPosNorTex), 0);
            BindVertices(instanceBuffer, sizeof(ContentInstance), 1);
            context->DrawInstanced(12, 1, 0, 0);
        }

        // Main pass.
        BindWindowTargets();
        Clear(0, 0, 0, 1);
        ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
        context->PSSetShaderResources(1, 1, &shadowMap);
        context->PSSetShaderResources(0, 1, &grey);
        context->PSSetShaderResources(2, 1, &flat);
        // Set again in every case, after the shadow pass, so the ground always draws with its own
        // matrix.
        ASSERT_TRUE(shader->SetObjectBuffer(&groundMatrix));
        DrawStrip(Mediator::pInputLayoutTerrain, Mediator::pVSTerrain, c.program, groundBuffer, sizeof(VertexTerrain));

        const int shadowed = Brightness(pixelAt(shadowSpot)), lit = Brightness(pixelAt(litSpot));
        // The lit spot must stay bright in every case, so a dark result at the shadow spot cannot
        // come from the ground being dark overall.
        EXPECT_GT(lit, 200) << c.name;
        if (c.darkened)
            EXPECT_LT(shadowed, lit * 3 / 4) << c.name << ": " << shadowed << " vs " << lit;
        else
            EXPECT_NEAR(shadowed, lit, 6) << c.name;
    }
}

// With blending on, the translucent panel mixes with what is behind it; off, it covers it.
TEST_F(ShaderGpu, AlphaBlendingSwitches) {
    ID3D11Buffer* full = ScreenRect(0, 0, float(kSize), float(kSize));
    struct Case {
        const char* name;
        bool constantAllows;
        bool request;
        Rgba8 expected;
    };
    // With blending on, the panel is mixed over the blue clear at alpha 153/255 = 0.6. Red is 224
    // * 0.6 = 134.4, giving 135, and blue is 209 * 0.6 + 255 * 0.4 = 227.4, giving 227. Without
    // blending the panel colour replaces the background.
    const Case cases[] = {
        {"on", true, true, {135, 135, 227, 153}},
        {"off again", true, false, {224, 224, 209, 153}},
        {"on, but switching disabled", false, true, {224, 224, 209, 153}},
    };
    // Const::alphaBlending is global, so it is saved here and restored after the loop; later tests
    // see the value they started with.
    const bool saved = Const::alphaBlending;
    // The cases run in order: "off again" checks that a second call turns blending off, and the
    // last case checks that the setter's request is ignored when the constant forbids it.
    for (const Case& c : cases) {
        Const::alphaBlending = c.constantAllows;
        Clear(0, 0, 1, 1);
        // The setter reports success even when the constant forbids switching; only the drawn
        // pixel shows whether blending changed.
        ASSERT_TRUE(shader->SetAlphaBlending(c.request));
        DrawStrip(Mediator::pInputLayoutPos3Tex2, Mediator::pVSPos, Mediator::pPSPos, full, sizeof(VertexPosTex));
        EXPECT_TRUE(Near(Pixel(32, 32), c.expected)) << c.name << " " << Pixel(32, 32);
    }
    Const::alphaBlending = saved;
}

// Rewriting a buffer with discard between two draws: each draw sees its own contents.
TEST_F(ShaderGpu, DiscardedObjectBufferShowsItsNewContentsPerDraw) {
    ID3D11Buffer* icon = ScreenRect(0, 0, 16, 16);
    // Row-major translations, with the last row holding the offset: the 16-pixel icon lands at
    // 4..20 and at 40..56 by 36..52.
    const XMFLOAT4X4 positions[] = {XMFLOAT4X4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 4, 0, 1),
                                    XMFLOAT4X4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 40, 36, 0, 1)};
    // The second write follows the first draw. If that write replaced the contents the first draw
    // had already queued, both icons would land at (40, 36) and (8, 8) would stay black.
    for (const XMFLOAT4X4& position : positions) {
        ASSERT_TRUE(shader->SetObjectBuffer(&position));
        DrawStrip(Mediator::pInputLayoutPos3Tex2, Mediator::pVSPos, Mediator::pPSPos, icon, sizeof(VertexPosTex));
    }
    EXPECT_TRUE(Near(Pixel(8, 8), {224, 224, 209, 153})) << Pixel(8, 8);
    EXPECT_TRUE(Near(Pixel(48, 44), {224, 224, 209, 153})) << Pixel(48, 44);
    // (30, 30) lies between the two icons, so it must keep the cleared colour.
    EXPECT_TRUE(Near(Pixel(30, 30), {0, 0, 0, 255})) << Pixel(30, 30);
}

// The setters write their buffers in the agreed byte order, matrices transposed.
TEST_F(ShaderGpu, SettersFillTheirBuffersAtTheAgreedOffsets) {
    // Same numbers as the stored matrix below, so the XMMATRIX and XMFLOAT4X4 overloads of
    // SetObjectBuffer can be checked against one expected image.
    const XMMATRIX numbered(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Floats of the numbered matrix transposed: element (r, c) of the image is M(c, r).
    std::vector<float> transposed;
    // Entry r * 4 + c holds c * 4 + r + 1, so the image begins 1, 5, 9, 13: the first column of
    // the numbered matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) transposed.push_back(float(c * 4 + r + 1));
    auto concat = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    struct Case {
        const char* name;
        std::function<bool()> set;
        ID3D11Buffer* buffer;
        std::vector<float> expected;
    };
    const XMFLOAT4X4 stored(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const XMFLOAT4 data(800, 600, 600, 460), color(0.1f, 0.2f, 0.3f, 1.0f);
    // Frame layout is camera position, then the second vector, then the matrix. Reset layout is
    // the matrix, then the screen data. Object and font buffers hold a single value each.
    const Case cases[] = {
        {"object (stored matrix)", [&] { return shader->SetObjectBuffer(&stored); }, Mediator::cbufObject, transposed},
        {"object (aligned matrix)", [&] { return shader->SetObjectBuffer(&numbered); }, Mediator::cbufObject,
         transposed},
        {"frame",
         [&] { return shader->SetCamBuffer(numbered, XMFLOAT4(-1, -2, -3, 1), XMFLOAT4(7, 8, 9, 1)); },
         Mediator::cbufFrame, concat({-1, -2, -3, 1, 7, 8, 9, 1}, transposed)},
        {"font", [&] { return shader->SetFontBuffer(&color); }, Mediator::cbufFont, {0.1f, 0.2f, 0.3f, 1.0f}},
        {"reset: matrix and data", [&] { return shader->SetResetBuffer(&numbered, &data); }, Mediator::cbufReset,
         concat(transposed, {800, 600, 600, 460})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.set()) << c.name;
        const std::vector<uint8_t> bytes = ReadBuffer(c.buffer);
        // Each buffer must be exactly as long as its expected floats, so no trailing padding or
        // extra member goes unnoticed.
        ASSERT_EQ(bytes.size(), c.expected.size() * 4) << c.name;
        std::vector<float> floats(c.expected.size());
        std::memcpy(floats.data(), bytes.data(), bytes.size());
        // An exact comparison is sound because the values are copied bytes, not computed, so every
        // float returns bit for bit.
        EXPECT_EQ(floats, c.expected) << c.name;
    }
}

} // namespace
