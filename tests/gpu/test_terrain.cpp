// The terrain on a real device: regions draw where their addresses put them, content
// instances draw turned and scaled, and the instance fill culls by the camera's side
// planes with a larger radius for the shadow pass.
#include "core/Const.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Shader.h"
#include "tests/gpu/ShaderFixture.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>

using namespace DirectX;

namespace {

// A textured box 2.4 long along x, 0.5 deep along z and 1 high, standing on the origin.
void WriteBarModel(const char* path) {
    // Half-length 1.2 along x, half-depth 0.25 along z and height 0 to 1: the sizes the instance
    // tests measure against.
    const float x0 = -1.2f, x1 = 1.2f, y0 = 0.0f, y1 = 1.0f, z0 = -0.25f, z1 = 0.25f;
    struct Face {
        float corners[4][3];
        float normal[3];
    };
    // Each face lists its corners in the order that the triangles and texture coordinates below
    // assume.
    const Face faces[6] = {
        {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, {0, 0, -1}},
        {{{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}, {0, 0, 1}},
        {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, {1, 0, 0}},
        {{{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}, {-1, 0, 0}},
        {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, {0, 1, 0}},
        {{{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}, {0, -1, 0}},
    };
    std::ofstream out(path, std::ios::binary);
    // The layout is two 4-byte counts, then 32 bytes per vertex (position, normal and texture
    // coordinate as floats), then the indices as 4-byte values; the 24 vertices are four corners
    // for each of six faces.
    const uint32_t vertexCount = 24, indexCount = 36;
    out.write(reinterpret_cast<const char*>(&vertexCount), 4);
    out.write(reinterpret_cast<const char*>(&indexCount), 4);
    // On the four side faces corners 0 and 3 sit at y0, so v is 1 at the bottom and 0 at the top.
    const float tex[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const Face& f : faces)
        for (int k = 0; k < 4; ++k) {
            out.write(reinterpret_cast<const char*>(f.corners[k]), 12);
            out.write(reinterpret_cast<const char*>(f.normal), 12);
            out.write(reinterpret_cast<const char*>(tex[k]), 8);
        }
    // Clockwise seen from outside: the front faces the default culling keeps.
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            // Face 2, for one, gives indices 8, 9, 10 and 8, 10, 11.
            const uint32_t index = f * 4 + k;
            out.write(reinterpret_cast<const char*>(&index), 4);
        }
}

// Fixture for terrain tests: a SuperFunct for ground heights, a camera looking at the start
// position on the ground, and a folder holding the bar model with a texture under the same base
// name. Tests then build a Terrain, strip or place its content and draw passes on the fixture's
// targets.
class TerrainGpu : public ShaderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShaderFixture::SetUp());
        bool result = false;
        superFunct = new SuperFunct(&result);
        focus = XMFLOAT3(Const::startPosition.x, 0.0f, Const::startPosition.z);
        // The focus takes the ground height, so the camera looks at the surface where the hero
        // starts.
        focus.y = superFunct->GetHeight(focus.x, focus.z);
        camera = new Camera(&result);
        ASSERT_TRUE(result);
        ASSERT_TRUE(camera->Update(0.0f, focus));
        ASSERT_TRUE(shader->Update());

        mkdir("gpu_terrain_test", 0755);
        WriteBarModel("gpu_terrain_test/bar.bin");
        std::ifstream texture("resources/textures/boulder.dds", std::ios::binary);
        // A copy of the boulder texture as bar.dds, beside bar.bin.
        std::ofstream("gpu_terrain_test/bar.dds", std::ios::binary) << texture.rdbuf();
    }

    void TearDown() override {
        // The shadow settings go back to the values copied when the fixture was made, because the
        // shadow tests change these globals.
        Const::lightOffset = savedLightOffset;
        Const::shadowDepthRange = savedDepthRange;
        Const::shadowBox = savedShadowBox;
        // The terrain goes first, while the SuperFunct built beside it still exists.
        terrain.reset();
        Const::testFileName = nullptr;
        delete superFunct;
        Mediator::superFunct = nullptr;
        Mediator::terrain = nullptr;
        ShaderFixture::TearDown();
    }

    // The test location with the bar as its only model, or location 0.
    void BuildTerrain(bool barLocation) {
        // Static, so the pointer left in Const::testFileName stays valid after this call until
        // TearDown clears it.
        static wchar_t barName[] = L"../../gpu_terrain_test/bar";
        Const::testFileName = barLocation ? barName : nullptr;
        bool result = false;
        // The new Terrain is built before reset frees the previous one.
        terrain.reset(new Terrain(0, &result));
        ASSERT_TRUE(result);
        // A build that reports errors yet returns true still fails here.
        ASSERT_TRUE(errors.Entries().empty());
    }

    void RemoveContent() {
        // Only the instances go; the models stay loaded, so PlaceBar can insert into model 0
        // afterwards.
        for (TerrainVectorModel* model : terrain->TerrainVectorModels) {
            model->instances.clear();
            model->descriptions.clear();
        }
    }

    // Only the regions listed stay shown.
    void ShowOnly(std::vector<NumXY<int>> regions) {
        for (UINT k = 0; k < terrain->dynamicRegAmount; ++k) {
            DynamicRegion& region = terrain->dynamicReg[k];
            bool keep = false;
            // A region stays in use only when it already was and its address is listed; an empty
            // list hides every region, and a region not in use is never turned on here.
            for (const NumXY<int>& r : regions) keep |= region.inUse && region.regionAdress == r;
            region.inUse = keep;
        }
    }

    void PlaceBar(XMFLOAT3 at, float rotation, XMFLOAT2 scale) {
        ModelInstance bar{at, rotation, scale};
        // In the bar location model 0 is the bar, and the instance goes into the region that holds
        // its position; the tests below show scale x stretching the bar's length and scale y its
        // height.
        terrain->TerrainVectorModels[0]->InsertInstance(Mediator::RegionOf(at), bar);
    }

    void DrawMainPass() {
        BindWindowTargets();
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(terrain->Draw(false));
    }

    // The application's frame: shadow map first, then the main pass sampling it.
    void DrawWithShadows() {
        ASSERT_NO_FATAL_FAILURE(DrawShadowPass());
        ASSERT_NO_FATAL_FAILURE(DrawShadedMainPass());
    }
    void DrawShadowPass() {
        // Depth only: no colour target, the map cleared to 1.0 so every texel starts at the far
        // end, and a viewport the size of the shadow map rather than the window.
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        context->OMSetRenderTargets(0, NULL, shadowDepth);
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        D3D11_VIEWPORT viewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        ASSERT_TRUE(terrain->Draw(true));
    }
    void DrawShadedMainPass() {
        BindWindowTargets();
        Clear(0, 0, 0, 1);
        ID3D11ShaderResourceView* shadowMap = shader->GetShadowResourceView();
        // The map is read at pixel slot 1 during the main pass and unbound afterwards, because the
        // same texture is the depth target of the next shadow pass and Direct3D 11 won't keep one
        // resource bound as input and output at once.
        context->PSSetShaderResources(1, 1, &shadowMap);
        ASSERT_TRUE(terrain->Draw(false));
        ID3D11ShaderResourceView* none = nullptr;
        context->PSSetShaderResources(1, 1, &none);
    }

    XMFLOAT3 Project(XMFLOAT3 p) {
        XMFLOAT3 screen;
        XMStoreFloat3(&screen, XMVector3Project(XMLoadFloat3(&p), 0, 0, float(kSize), float(kSize), 0, 1,
                                                camera->GetProjMatrix(), camera->GetViewMatrix(), XMMatrixIdentity()));
        return screen;
    }
    bool Covered(XMFLOAT3 p) {
        const XMFLOAT3 s = Project(p);
        // A point off the window fails the test instead of reading some other pixel.
        const bool onScreen = s.x >= 0 && s.y >= 0 && s.x < kSize && s.y < kSize;
        EXPECT_TRUE(onScreen) << "off screen: " << s.x << ", " << s.y;
        if (!onScreen) return false;
        const Rgba8 c = Pixel(UINT(s.x), UINT(s.y));
        return c.r + c.g + c.b > 30;
    }
    XMFLOAT3 Ground(float x, float z) { return XMFLOAT3(x, superFunct->GetHeight(x, z), z); }
    std::vector<Rgba8> Frame() {
        // Row-major, so pixel (x, y) sits at index y * kSize + x.
        std::vector<Rgba8> pixels;
        for (UINT y = 0; y < kSize; ++y)
            for (UINT x = 0; x < kSize; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }

    SuperFunct* superFunct = nullptr;
    std::unique_ptr<Terrain> terrain;
    XMFLOAT3 focus;
    const XMFLOAT3 savedLightOffset = Const::lightOffset;
    const XMFLOAT2 savedDepthRange = Const::shadowDepthRange;
    const XMFLOAT4 savedShadowBox = Const::shadowBox;
};

TEST_F(TerrainGpu, ARegionDrawsAtItsAddress) {
    const NumXY<int> here = Mediator::RegionOf(focus);
    const float rcs = float(Const::regionCellSize);
    // The centre of region r lies at ((r.x + 0.5) * rcs, (r.y + 0.5) * rcs): region (2, 3) gives x
    // = 2.5 * rcs and z = 3.5 * rcs, so an address's y runs along world z.
    auto centre = [&](NumXY<int> r) { return Ground((float(r.x) + 0.5f) * rcs, (float(r.y) + 0.5f) * rcs); };
    const NumXY<int> beside(here.x, here.y - 1);
    const NumXY<int> regions[2] = {here, beside};
    for (int shown = 0; shown < 2; ++shown) {
        // Rebuilt on each round, because ShowOnly can hide regions but never show them again.
        BuildTerrain(false);
        RemoveContent();
        ShowOnly({regions[shown]});
        DrawMainPass();
        EXPECT_TRUE(Covered(centre(regions[shown]))) << shown;
        EXPECT_FALSE(Covered(centre(regions[1 - shown]))) << shown;
        // The region's far corners are its own; one cell beyond them is empty.
        const XMFLOAT3 c = centre(regions[shown]);
        EXPECT_TRUE(Covered(Ground(c.x - 1.5f, c.z - 1.5f))) << shown;
        EXPECT_TRUE(Covered(Ground(c.x + 1.5f, c.z + 1.5f))) << shown;
        EXPECT_FALSE(Covered(Ground(c.x + 3.0f, c.z))) << shown;
        EXPECT_FALSE(Covered(Ground(c.x - 3.0f, c.z))) << shown;
    }
}

TEST_F(TerrainGpu, InstancesDrawTurnedAndScaled) {
    BuildTerrain(true);
    RemoveContent();
    ShowOnly({});
    // Points on the camera's side of the bar, where no other part of it hides them.
    const XMFLOAT3 alongX(focus.x - 1.0f, focus.y + 0.5f, focus.z);
    const XMFLOAT3 alongZ(focus.x, focus.y + 0.5f, focus.z + 1.0f);
    const XMFLOAT3 farAlongX(focus.x - 2.0f, focus.y + 0.5f, focus.z);
    const XMFLOAT3 high(focus.x - 1.1f, focus.y + 2.7f, focus.z);

    // The bar stands on the focus: alongX is 1.0 out along its length, inside the 1.2 half-length;
    // alongZ is 1.0 out along z, beyond the 0.25 half-depth; farAlongX at 2.0 and high at 2.7 lie
    // beyond the unscaled bar.
    PlaceBar(focus, 0.0f, XMFLOAT2(1.0f, 1.0f));
    DrawMainPass();
    EXPECT_TRUE(Covered(alongX));
    EXPECT_FALSE(Covered(alongZ));
    EXPECT_FALSE(Covered(farAlongX));
    EXPECT_FALSE(Covered(high));

    RemoveContent();
    // A quarter turn lays the length along z, so alongZ is covered and alongX, 1.0 out against a
    // half-depth of 0.25, is not.
    PlaceBar(focus, XM_PIDIV2, XMFLOAT2(1.0f, 1.0f));
    DrawMainPass();
    EXPECT_FALSE(Covered(alongX));
    EXPECT_TRUE(Covered(alongZ));

    RemoveContent();
    // Twice as long, the bar reaches 2.4 from its centre, past farAlongX at 2.0.
    PlaceBar(focus, 0.0f, XMFLOAT2(2.0f, 1.0f));
    DrawMainPass();
    EXPECT_TRUE(Covered(farAlongX));

    RemoveContent();
    // Three times as high, it reaches 3 above the ground, past high at 2.7; its length is
    // unscaled, so farAlongX stays empty.
    PlaceBar(focus, 0.0f, XMFLOAT2(1.0f, 3.0f));
    DrawMainPass();
    EXPECT_TRUE(Covered(high));
    EXPECT_FALSE(Covered(farAlongX));
}

TEST_F(TerrainGpu, AnInstanceBesideTheViewOnlyCastsItsShadow) {
    // A higher light with a deep, wide box, so that a caster beside this small view can
    // throw its shadow into it.
    Const::lightOffset = XMFLOAT3(6.0f, 6.0f, 12.0f);
    Const::shadowDepthRange = XMFLOAT2(1.0f, 40.0f);
    Const::shadowBox = XMFLOAT4(-12.0f, 12.0f, 12.0f, -12.0f);
    // Update runs after the changes, so the shader's frame is built with the new light settings.
    ASSERT_TRUE(shader->Update());
    BuildTerrain(true);
    RemoveContent();
    const Frustum& frustum = *camera->GetFrustum();
    const LightMatrices light = ComputeLight(focus, camera->GetCamPosition());
    const XMMATRIX lightViewProj = light.view * light.proj;
    const XMFLOAT4 toLight = light.direction;
    const float height = 3.0f;

    // A caster wholly behind a side plane for the main pass but within reach of the
    // shadow pass, inside the light's box, whose shadow falls on ground in view.
    bool found = false;
    XMFLOAT3 caster;
    // Walks an 81 by 81 grid of ground points 0.25 apart, up to 10 each way from the focus, and
    // takes the first point that passes every check.
    for (int i = -40; i <= 40 && !found; ++i) {
        for (int j = -40; j <= 40 && !found; ++j) {
            const XMFLOAT3 p = Ground(focus.x + float(i) * 0.25f, focus.z + float(j) * 0.25f);
            // Skips points whose sphere of radius 1.2 still meets the view and points that even
            // radius 3.5 leaves outside, keeping casters the main pass drops but the shadow pass's
            // larger radius keeps.
            if (frustum.CheckSphere(p.x, p.y, p.z, 1.2f) || !frustum.CheckSphere(p.x, p.y, p.z, 3.5f)) continue;
            bool inLightBox = true;
            // Foot and top must both land within 0.9 of the light's clip box sideways and between
            // 0.05 and 0.95 in depth, so the whole caster gets into the shadow map.
            for (float y : {0.0f, height}) {
                XMFLOAT3 q;
                const XMFLOAT3 top(p.x, p.y + y, p.z);
                XMStoreFloat3(&q, XMVector3TransformCoord(XMLoadFloat3(&top), lightViewProj));
                inLightBox &= std::fabs(q.x) < 0.9f && std::fabs(q.y) < 0.9f && q.z > 0.05f && q.z < 0.95f;
            }
            if (!inLightBox) continue;
            // Some of the caster's shadow on the ground plane at its foot lands in view.
            bool shadowInView = false;
            for (float above = 0.5f; above <= height; above += 0.5f) {
                // A point `above` the foot throws its shadow that far down along the light: with
                // toLight.y = 0.5 and above = 1, t = 2 and the shadow lies 2 * (toLight.x,
                // toLight.z) from the foot, away from the light.
                const float t = above / toLight.y;
                const XMFLOAT3 s = Project(Ground(p.x - toLight.x * t, p.z - toLight.z * t));
                // At least one such shadow point must fall more than 4 pixels inside the window.
                shadowInView |= s.x > 4 && s.y > 4 && s.x < kSize - 4 && s.y < kSize - 4;
            }
            if (!shadowInView) continue;
            caster = p;
            found = true;
        }
    }
    ASSERT_TRUE(found);

    DrawWithShadows();
    const std::vector<Rgba8> unshadowed = Frame();

    // Turned by 0.7 radians, 1.5 times as long, and scale y equal to height, so the bar of height
    // 1 stands 3 high.
    PlaceBar(caster, 0.7f, XMFLOAT2(1.5f, height));
    DrawWithShadows();
    // The main pass's count for model 0 is zero: the caster was culled there, so any darkening
    // comes from the shadow map alone.
    EXPECT_EQ(terrain->instanceCounts[0], 0u);
    const std::vector<Rgba8> shadowed = Frame();
    int darker = 0, lighter = 0;
    for (size_t k = 0; k < shadowed.size(); ++k) {
        const int before = unshadowed[k].r + unshadowed[k].g + unshadowed[k].b;
        const int after = shadowed[k].r + shadowed[k].g + shadowed[k].b;
        // Darker needs a drop of more than 20 in the channel sum; lighter catches rises over 6,
        // which a shadow must never cause.
        darker += after < before - 20;
        lighter += after > before + 6;
    }
    EXPECT_GT(darker, 4);
    EXPECT_EQ(lighter, 0);

    // The shadow pass did take it: its fill holds the one instance.
    context->OMSetRenderTargets(0, NULL, shader->GetShadowMapDepthView());
    // A shadow pass alone refills instanceCounts, which hold the last pass's fill; this time it
    // holds the one bar.
    ASSERT_TRUE(terrain->Draw(true));
    EXPECT_EQ(terrain->instanceCounts[0], 1u);
}

TEST_F(TerrainGpu, ACasterBetweenTheLightAndItsNearPlaneShadesTheGroundAtTheHero) {
    // The built-in light: low, 13.75 from the hero, near plane at 10.
    BuildTerrain(true);
    RemoveContent();
    const LightMatrices light = ComputeLight(focus, camera->GetCamPosition());
    const XMMATRIX lightViewProj = light.view * light.proj;
    auto lightClip = [&](XMFLOAT3 p) {
        XMFLOAT3 q;
        XMStoreFloat3(&q, XMVector3TransformCoord(XMLoadFloat3(&p), lightViewProj));
        return q;
    };
    const float height = 6.0f;
    const XMFLOAT3 atHero = lightClip(focus);

    // Along the ground towards the light, the first spot whose caster stands wholly nearer
    // the light than its near plane, by more than the shadow fill's radius of 4 (0.4 of
    // the depth range), and whose light-space picture spans the hero's.
    const float toLightX = light.direction.x, toLightZ = light.direction.z;
    // The ground part of the light direction, normalised: for (0.6, y, 0.8) horizontal is 1, and
    // each step moves d along (0.6, 0.8).
    const float horizontal = std::sqrt(toLightX * toLightX + toLightZ * toLightZ);
    bool found = false;
    XMFLOAT3 caster;
    // From 3 to 14 towards the light, in steps of 0.25.
    for (float d = 3.0f; d < 14.0f && !found; d += 0.25f) {
        caster = Ground(focus.x + toLightX / horizontal * d, focus.z + toLightZ / horizontal * d);
        const XMFLOAT3 foot = lightClip(caster);
        const XMFLOAT3 top = lightClip(XMFLOAT3(caster.x, caster.y + height, caster.z));
        // Clip depth below -0.5 on both ends puts the whole caster past the near plane, and the x
        // and y bounds keep it inside the map's sides.
        found = foot.z < -0.5f && top.z < -0.5f && std::fabs(foot.x) < 0.8f && std::fabs(top.y) < 0.8f &&
                std::fabs(foot.y - atHero.y) > 0.05f && std::fabs(top.y - atHero.y) > 0.05f &&
                (foot.y < atHero.y) != (top.y < atHero.y);
    }
    ASSERT_TRUE(found);

    DrawWithShadows();
    const std::vector<Rgba8> unshadowed = Frame();

    // The map holds the caster; the main pass draws the ground alone, so that every change
    // of the frame is the caster's shadow.
    PlaceBar(caster, 0.0f, XMFLOAT2(1.5f, height));
    ASSERT_NO_FATAL_FAILURE(DrawShadowPass());
    // The shadow fill kept the caster although it stands nearer the light than the near plane.
    EXPECT_EQ(terrain->instanceCounts[0], 1u);
    RemoveContent();
    ASSERT_NO_FATAL_FAILURE(DrawShadedMainPass());
    const std::vector<Rgba8> shadowed = Frame();

    auto brightness = [](const Rgba8& c) { return c.r + c.g + c.b; };
    int darker = 0, lighter = 0;
    for (size_t k = 0; k < shadowed.size(); ++k) {
        darker += brightness(shadowed[k]) < brightness(unshadowed[k]) - 20;
        lighter += brightness(shadowed[k]) > brightness(unshadowed[k]) + 6;
    }
    EXPECT_GT(darker, 20);
    EXPECT_EQ(lighter, 0);
    // The ground where the hero stands lies in that shadow.
    const XMFLOAT3 hero = Project(focus);
    ASSERT_TRUE(hero.x >= 0 && hero.y >= 0 && hero.x < kSize && hero.y < kSize);
    // Frame is row-major, so the hero's pixel is at row hero.y, column hero.x.
    const size_t at = size_t(hero.y) * kSize + size_t(hero.x);
    EXPECT_LT(brightness(shadowed[at]), brightness(unshadowed[at]) - 20);
}

TEST_F(TerrainGpu, ContentOfLocationZeroFillsTheView) {
    BuildTerrain(false);
    DrawWithShadows();
    UINT instances = 0;
    // The counts of all models of location 0 together.
    for (UINT count : terrain->instanceCounts) instances += count;
    EXPECT_GT(instances, 20u);
    int lit = 0;
    for (const Rgba8& p : Frame()) lit += p.r + p.g + p.b > 30;
    // Every pixel of the window must be lit: ground and content leave no black background
    // anywhere.
    EXPECT_EQ(lit, int(kSize * kSize));
}

} // namespace

namespace {

// Building a location from a copy of resources/ that lacks some files: which files each
// location reads, and what it reports for a missing one.
class TerrainFiles : public TerrainGpu {
protected:
    // Goes back to the starting folder before the base TearDown, and sets both Const switches back
    // whatever the test left in them.
    void TearDown() override {
        if (!home.empty()) {
            EXPECT_EQ(chdir(home.c_str()), 0);
        }
        Const::highPolyModels = true;
        Const::simpleTiles = false;
        TerrainGpu::TearDown();
    }

    // Works in a folder whose resources/ links every built file except those listed.
    void WorkWithout(std::vector<std::string> missing) {
        // home is taken on the first call only: a second call in the same test runs from inside
        // the copy and must still copy from the real resources.
        if (home.empty()) {
            char cwd[4096];
            ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
            home = cwd;
        }
        const std::string folder = home + "/gpu_terrain_files";
        // The copy is removed first, so files deleted by an earlier call are back; cp -rs makes a
        // tree of symbolic links, so unlink below removes only a link and never a built file.
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp -rs '" + home +
                               "/resources' '" + folder + "/'").c_str()),
                  0);
        for (const std::string& file : missing) ASSERT_EQ(unlink((folder + "/resources/" + file).c_str()), 0) << file;
        // The relative resource paths now resolve into the copy.
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    bool Build(UINT location) {
        bool result = false;
        // The terrain is kept even when the build fails, so tests can look at what it left.
        terrain.reset(new Terrain(location, &result));
        return result;
    }

    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> texts;
        for (const wchar_t* e : errors.Entries()) texts.push_back(e);
        return texts;
    }

    std::string home;
};

TEST_F(TerrainFiles, AMissingStumpFailsLocationZeroAfterTheOtherModels) {
    WorkWithout({"static_models/stump.bin"});
    EXPECT_FALSE(Build(0));
    const std::vector<std::wstring> texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    // The stump's entry is next to last, under the location's own; after the failure no model
    // stays in the list.
    EXPECT_EQ(texts[texts.size() - 2],
              L"TerrainVectorModel* stump = new TerrainVectorModel(MakeDDSAdress(firName), MakeBinAdress(stumpName), &result)");
    EXPECT_EQ(texts.back(), L"GenerateLocation0()");
    EXPECT_TRUE(terrain->TerrainVectorModels.empty());
}

TEST_F(TerrainFiles, LowPolyModelsShareTheLowPolyFirTexture) {
    // Nothing of location 0 reads a high-poly file when the low-poly ones are chosen.
    WorkWithout({"static_models/fern_highpoly.bin", "static_models/fir_bold_highpoly.bin",
                 "static_models/tree_highpoly.bin", "textures/fern_highpoly.dds", "textures/fir_bold_highpoly.dds",
                 "textures/tree_highpoly.dds"});
    // Stays false for the second build too, since WorkWithout does not touch it.
    Const::highPolyModels = false;
    ASSERT_TRUE(Build(0));
    EXPECT_EQ(terrain->TerrainVectorModels.size(), 14u);
    terrain.reset();
    // And the fir's texture is the low-poly one.
    WorkWithout({"textures/fir_bold_lowpoly.dds"});
    EXPECT_FALSE(Build(0));
    const std::vector<std::wstring> texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2],
              L"TerrainVectorModel* fir = new TerrainVectorModel(MakeDDSAdress(firName), MakeBinAdress(firName), &result)");
}

TEST_F(TerrainFiles, LocationOneReadsItsThreeTreesAndItsOwnAtlas) {
    // Location 1 needs none of these location 0 files; in the same copy location 0 then fails.
    WorkWithout({"locations/location0.dds", "static_models/brush.bin", "textures/boulder.dds"});
    ASSERT_TRUE(Build(1));
    EXPECT_EQ(terrain->TerrainVectorModels.size(), 3u);
    EXPECT_EQ(terrain->choppableFirst, -1);
    terrain.reset();
    EXPECT_FALSE(Build(0));
    EXPECT_EQ(Texts().back(), L"GenerateLocation0()");
}

TEST_F(TerrainFiles, SimpleTilesReplaceBothGroundTextures) {
    WorkWithout({"locations/location0.dds", "locations/location0normals.dds"});
    // With simple tiles the two location 0 ground textures are not read; without them the build
    // fails when the location's texture view is created, as the last entry shows.
    Const::simpleTiles = true;
    ASSERT_TRUE(Build(0));
    terrain.reset();
    Const::simpleTiles = false;
    EXPECT_FALSE(Build(0));
    EXPECT_EQ(Texts().back(),
              L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, locationName, NULL, NULL, &pSRtexture, NULL)");
}

TEST_F(TerrainFiles, TheTestLocationHoldsOnlyItsObject) {
    WorkWithout({"static_models/brush.bin"});
    // Static, so the pointer in Const::testFileName outlives the call until TerrainGpu::TearDown
    // clears it; brush.bin is missing, yet the test location builds, since it loads only the named
    // object.
    static wchar_t name[] = L"boulder";
    Const::testFileName = name;
    ASSERT_TRUE(Build(0));
    ASSERT_EQ(terrain->TerrainVectorModels.size(), 1u);
    EXPECT_EQ(terrain->pickableFirst, -1);
    EXPECT_EQ(terrain->choppableFirst, -1);
    EXPECT_GT(terrain->TerrainVectorModels[0]->instances.size(), 1000u);
}

} // namespace
