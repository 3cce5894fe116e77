// StaticModel on a real device: where it draws, what its buffers hold, and what it
// reports for missing and damaged files.
#include "platform/d3dx11.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "tests/gpu/ShaderFixture.h"
#include "world/StaticModel.h"
#include "world/StaticModelFile.h"

#include <sys/stat.h>

#include <cmath>
#include <fstream>

using namespace DirectX;

namespace {

// Fixture for StaticModel tests: on top of the shader fixture it builds a camera, keeps the
// camera's focus as the place where test models stand, and uploads one frame so that draws see the
// camera's matrices.
class StaticModelGpu : public ShaderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShaderFixture::SetUp());
        bool result = false;
        camera = new Camera(&result);
        ASSERT_TRUE(result);
        focus = camera->GetCamFocus();
        // One playing frame uploads the camera and the light.
        ASSERT_TRUE(camera->Update(0.0f, focus));
        ASSERT_TRUE(shader->Update());
        // The result of mkdir is not checked, so a folder left by an earlier run is simply reused;
        // tests write their own textures and damaged model files into it.
        mkdir("static_model_test", 0755);
    }

    // The pixel a world point lands on.
    NumXY<UINT> PixelOf(XMFLOAT3 p) {
        // Projects with the camera's own matrices onto a kSize by kSize viewport with depth 0 to
        // 1, then truncates x and y to the pixel they fall in; there is no on-screen check, so
        // callers pass points in view.
        XMFLOAT3 screen;
        XMStoreFloat3(&screen, XMVector3Project(XMLoadFloat3(&p), 0, 0, float(kSize), float(kSize), 0, 1,
                                                camera->GetProjMatrix(), camera->GetViewMatrix(), XMMatrixIdentity()));
        return NumXY<UINT>(UINT(screen.x), UINT(screen.y));
    }
    bool Covered(XMFLOAT3 p) {
        NumXY<UINT> at = PixelOf(p);
        Rgba8 c = Pixel(at.x, at.y);
        // Every draw starts from black, so a pixel counts as covered when its channels sum above
        // 30: (12, 10, 9) does, (10, 10, 10) does not.
        return c.r + c.g + c.b > 30;
    }
    void DrawFresh(StaticModel* model, const XMMATRIX& W) {
        // Opaque black first, so Covered sees only what this one draw put on the target.
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(model->Draw(W));
    }
    static void WriteFile(const char* path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::wstring> Entries() const {
        // Copies each entry into an owned wstring so the stack compares with EXPECT_EQ against
        // lists of expected texts.
        std::vector<std::wstring> out;
        for (const wchar_t* e : errors.Entries()) out.push_back(e);
        return out;
    }

    XMFLOAT3 focus;
};

XMFLOAT3 Offset(XMFLOAT3 p, float dx, float dy, float dz) { return XMFLOAT3(p.x + dx, p.y + dy, p.z + dz); }

TEST_F(StaticModelGpu, CubeDrawsAtItsPositionAndFollowsIt) {
    bool result = false;
    // No texture and no file path give the built-in cube, placed at the camera's focus.
    StaticModel cube(nullptr, nullptr, focus, &result);
    ASSERT_TRUE(result);
    ID3D11Buffer* vertices = cube.pVertexBuffer;

    DrawFresh(&cube, XMMatrixIdentity());
    EXPECT_TRUE(Covered(focus));
    EXPECT_FALSE(Covered(Offset(focus, 0, 0, 3)));

    cube.position = Offset(focus, 0, 0, 3);
    DrawFresh(&cube, XMMatrixIdentity());
    EXPECT_TRUE(Covered(Offset(focus, 0, 0, 3)));
    EXPECT_FALSE(Covered(focus));
    // Moving the model rebuilds nothing: the position is applied at draw time to the same vertex
    // buffer.
    EXPECT_EQ(cube.pVertexBuffer, vertices);
}

TEST_F(StaticModelGpu, WorldMatrixAppliesBeforeTheMoveToThePosition) {
    bool result = false;
    StaticModel cube(nullptr, nullptr, focus, &result);
    ASSERT_TRUE(result);
    // Scaled about its own centre, the cube still sits at its position and now reaches
    // 1.5 to each side; scaling after the move would throw it away from the camera.
    DrawFresh(&cube, XMMatrixScaling(3, 3, 3));
    EXPECT_TRUE(Covered(focus));
    // 1.2 lies inside the 1.5 half-width of the scaled cube, 2.5 outside it.
    EXPECT_TRUE(Covered(Offset(focus, 0, 0, 1.2f)));
    EXPECT_FALSE(Covered(Offset(focus, 0, 0, 2.5f)));

    // The world translation of -3 along z comes first and the position is added after, so the cube
    // lands 3 behind the focus and the focus itself stays empty.
    DrawFresh(&cube, XMMatrixTranslation(0, 0, -3));
    EXPECT_TRUE(Covered(Offset(focus, 0, 0, -3)));
    EXPECT_FALSE(Covered(focus));
}

TEST_F(StaticModelGpu, CubeBuffersInBothForms) {
    const struct {
        const wchar_t* texture;
        UINT vertexBytes;
    } forms[] = {{nullptr, 576}, {L"resources//textures//boulder.dds", 768}};
    for (const auto& form : forms) {
        bool result = false;
        StaticModel cube(form.texture, nullptr, XMFLOAT3(1, 2, 3), &result);
        ASSERT_TRUE(result);
        EXPECT_EQ(cube.textured, form.texture != nullptr);
        EXPECT_FALSE(cube.fromFile);
        EXPECT_EQ(cube.indexCount, 36u);
        EXPECT_EQ(cube.position.z, 3.0f);
        const std::vector<uint8_t> bytes = ReadBuffer(cube.pVertexBuffer);
        ASSERT_EQ(bytes.size(), form.vertexBytes);
        const UINT stride = form.vertexBytes / 24;
        const float texCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (UINT v = 0; v < 24; ++v) {
            float f[8];
            // f has room for the textured stride; the untextured 24 bytes fill only f[0] to f[5],
            // which is all that is read in that form.
            std::memcpy(f, bytes.data() + v * stride, stride);
            // Every corner is half a unit out on each axis, and its face normal points out.
            for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(std::fabs(f[axis]), 0.5f);
            // The normal is a unit axis, so the dot product picks that axis's coordinate: corner
            // (0.5, -0.5, 0.5) with normal (1, 0, 0) gives 0.5, while an inward normal would give
            // -0.5.
            EXPECT_EQ(f[0] * f[3] + f[1] * f[4] + f[2] * f[5], 0.5f);
            if (form.texture) {
                // Each face's four corners take the four texture corners in the same order, so
                // vertex v uses entry v % 4.
                EXPECT_EQ(f[6], texCoords[v % 4][0]);
                EXPECT_EQ(f[7], texCoords[v % 4][1]);
            }
        }
    }
}

TEST_F(StaticModelGpu, FileLoadedWithAndWithoutTextureHoldsTheSameMesh) {
    bool result = false;
    StaticModel textured(L"resources\\textures\\boulder.dds", L"resources\\static_models\\boulder.bin", focus, &result);
    ASSERT_TRUE(result);
    StaticModel plain(nullptr, L"resources\\static_models\\boulder.bin", focus, &result);
    ASSERT_TRUE(result);
    EXPECT_TRUE(textured.fromFile);
    EXPECT_FALSE(plain.textured);
    ASSERT_EQ(textured.indexCount, plain.indexCount);

    std::ifstream in("resources/static_models/boulder.bin", std::ios::binary);
    std::vector<StaticModelVertex> file;
    std::vector<UINT> indices;
    ASSERT_TRUE(ReadStaticModel(in, &file, &indices));
    const std::vector<uint8_t> texturedBytes = ReadBuffer(textured.pVertexBuffer);
    const std::vector<uint8_t> plainBytes = ReadBuffer(plain.pVertexBuffer);
    // Textured vertices are whole 32-byte file vertices; the plain buffer keeps the first 24 bytes
    // of each, position and normal, and drops the texture coordinates.
    ASSERT_EQ(texturedBytes.size(), 32 * file.size());
    ASSERT_EQ(plainBytes.size(), 24 * file.size());
    for (size_t v = 0; v < file.size(); ++v) {
        EXPECT_EQ(std::memcmp(texturedBytes.data() + 32 * v, &file[v], 32), 0);
        EXPECT_EQ(std::memcmp(plainBytes.data() + 24 * v, &file[v], 24), 0);
    }
    const std::vector<uint8_t> texturedIndices = ReadBuffer(textured.pIndexBuffer);
    EXPECT_EQ(texturedIndices, ReadBuffer(plain.pIndexBuffer));
    // Both index buffers hold 4-byte values equal to the file's list byte for byte.
    ASSERT_EQ(texturedIndices.size(), 4 * indices.size());
    EXPECT_EQ(std::memcmp(texturedIndices.data(), indices.data(), texturedIndices.size()), 0);

    DrawFresh(&textured, XMMatrixIdentity());
    EXPECT_TRUE(Covered(Offset(focus, 0, 0.2f, 0)));
}

TEST_F(StaticModelGpu, TexturedModelShowsItsTexture) {
    // A 4 x 4 pure red DDS, one level (the loader makes the rest).
    std::string dds = "DDS ";
    const uint32_t header[31] = {124, 0x1 | 0x2 | 0x4 | 0x1000, 4, 4, 16, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 32,  0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, 0x1000, 0, 0, 0, 0};
    dds.append(reinterpret_cast<const char*>(header), sizeof(header));
    for (int i = 0; i < 16; ++i) dds.append("\xFF\x00\x00\xFF", 4);
    WriteFile("static_model_test/red.dds", dds);

    bool result = false;
    StaticModel cube(L"static_model_test\\red.dds", nullptr, focus, &result);
    ASSERT_TRUE(result);
    DrawFresh(&cube, XMMatrixIdentity());
    NumXY<UINT> at = PixelOf(focus);
    Rgba8 c = Pixel(at.x, at.y);
    // Red must be clearly lit and green and blue each under a quarter of it, so lighting may
    // darken the texture but not change its hue.
    EXPECT_GT(c.r, 60);
    EXPECT_LT(c.g, c.r / 4);
    EXPECT_LT(c.b, c.r / 4);
}

TEST_F(StaticModelGpu, EveryBakedWorldTextureLoadsOnTheDevice) {
    const wchar_t* paths[] = {
        L"resources//locations//location0.dds",     L"resources//locations//location1.dds",
        L"resources//locations//location0normals.dds", L"resources//locations//simpleTiles.png",
        L"resources//locations//simpleNormals.dds", L"resources\\textures\\brush.dds",
        L"resources\\textures\\fern_highpoly.dds",    L"resources\\textures\\fern_lowpoly.dds",
        L"resources\\textures\\mushroom.dds",         L"resources\\textures\\fir_bold_highpoly.dds",
        L"resources\\textures\\fir_bold_lowpoly.dds", L"resources\\textures\\tree_highpoly.dds",
        L"resources\\textures\\tree_lowpoly.dds",     L"resources\\textures\\boulder.dds",
        L"resources\\textures\\reed.dds",             L"resources\\textures\\sunflower.dds",
        L"resources\\textures\\tussock.dds",          L"resources\\textures\\dandelion.dds",
        L"resources\\textures\\wheat.dds",            L"resources\\textures\\camomile.dds",
        L"resources\\textures\\tree_type1.dds",       L"resources\\textures\\tree_type2.dds",
        L"resources\\textures\\tree_type3.dds",
    };
    for (const wchar_t* path : paths) {
        ID3D11ShaderResourceView* view = nullptr;
        // Each texture goes through the loader with the fixture's device; the paths keep the mixed
        // separators the game passes. A view is released only when one was made.
        EXPECT_TRUE(SUCCEEDED(D3DX11CreateShaderResourceViewFromFile(device, path, NULL, NULL, &view, NULL)))
            << path;
        if (view) view->Release();
    }
}

TEST_F(StaticModelGpu, MissingAndDamagedFilesAreReported) {
    uint32_t counts[2] = {3, 3};
    // Counts of 3 vertices and 3 indices are followed by just five bytes, far fewer than the data
    // they announce.
    WriteFile("static_model_test/truncated.bin", std::string(reinterpret_cast<const char*>(counts), 8) + "short");
    counts[0] = counts[1] = 0;
    // Zero counts: the expected entries show that reading accepts this file and the failure comes
    // only when the empty vertex buffer is created.
    WriteFile("static_model_test/empty.bin", std::string(reinterpret_cast<const char*>(counts), 8));

    const std::wstring load = L"LoadModelFromFile(binFilePath)";
    const struct {
        const wchar_t* texture;
        const wchar_t* model;
        std::vector<std::wstring> errors;
    } cases[] = {
        {L"resources\\textures\\nothing.dds", L"resources\\static_models\\boulder.bin",
         {L"resources\\textures\\nothing.dds"}},
        {nullptr, L"resources\\static_models\\nothing.bin", {L"fin.is_open()", load}},
        {nullptr, L"static_model_test\\truncated.bin", {L"ReadStaticModel(fin, &fileVertices, &indices)", load}},
        {L"resources\\textures\\boulder.dds", L"static_model_test\\empty.bin",
         {L"Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer)", load}},
    };
    for (const auto& c : cases) {
        // The stack is shared by all cases, so only the entries pushed after this count are
        // compared.
        const size_t before = errors.Entries().size();
        bool result = true;
        StaticModel model(c.texture, c.model, focus, &result);
        EXPECT_FALSE(result);
        std::vector<std::wstring> pushed = Entries();
        pushed.erase(pushed.begin(), pushed.begin() + before);
        EXPECT_EQ(pushed, c.errors);
        // No index buffer is left in any case, even when only the texture is missing and the model
        // file is sound.
        EXPECT_EQ(model.pIndexBuffer, nullptr);
    }
}

} // namespace
