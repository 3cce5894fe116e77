// Animated models on a real device: small skinned models (a cube hung on a two-bone
// skeleton) written with the game's own file writer into a folder of the test's own, the
// camera looking at the start position, where world points land on the target, and the
// depths the shadow pass left in the shadow map.
#pragma once
#include "characters/AnimModelFile.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Shader.h"
#include "tests/gpu/ShaderFixture.h"
#include "tests/unit/DdsBytes.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

class SkinnedFixture : public ShaderFixture {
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
        mkdir(kFolder, 0755);
    }

    static constexpr const char* kFolder = "skinned_test";

    // Key of one bone: a translation and no turn.
    static AnimKey Moved(float x, float y, float z) { return AnimKey{DirectX::XMFLOAT3(x, y, z), {0, 0, 0, 1}}; }

    // A cube of edge 0.6 resting on the model origin, every vertex bound to bone 1 with
    // `weight` and to bone 0 with the rest. Bone 0 is the root, bone 1 its child; both
    // offsets are identity. One clip of one frame at rest.
    static AnimModelData Cube(float weight = 1.0f) {
        AnimModelData model;
        const float h = 0.3f;
        const DirectX::XMFLOAT3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int face = 0; face < 6; ++face) {
            const DirectX::XMFLOAT3 n = normals[face];
            // Two axes across the face.
            const DirectX::XMFLOAT3 u = n.x != 0 ? DirectX::XMFLOAT3(0, 1, 0) : DirectX::XMFLOAT3(1, 0, 0);
            const DirectX::XMFLOAT3 v = n.z != 0 ? DirectX::XMFLOAT3(0, 1, 0) : DirectX::XMFLOAT3(0, 0, 1);
            const UINT first = UINT(model.vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                const float a = corner & 1 ? h : -h, b = corner & 2 ? h : -h;
                AnimVertex vertex{};
                vertex.position = DirectX::XMFLOAT3(n.x * h + u.x * a + v.x * b, h + n.y * h + u.y * a + v.y * b,
                                                    n.z * h + u.z * a + v.z * b);
                vertex.normal = n;
                vertex.tex = DirectX::XMFLOAT2(corner & 1 ? 1.0f : 0.0f, corner & 2 ? 1.0f : 0.0f);
                vertex.weight = weight;
                vertex.bones[0] = 1;
                vertex.bones[1] = 0;
                model.vertices.push_back(vertex);
            }
            // Both windings, so that the face shows whichever way culling runs.
            for (UINT k : {0u, 1u, 2u, 2u, 1u, 3u, 0u, 2u, 1u, 2u, 3u, 1u}) model.indices.push_back(first + k);
        }
        model.parents = {-1, 0};
        model.offsets = {Moved(0, 0, 0), Moved(0, 0, 0)};
        model.framesAmount = {1};
        model.clips = {{Moved(0, 0, 0), Moved(0, 0, 0)}};
        return model;
    }

    // Appends a clip: frames × bones keys, frame by frame.
    static void AddClip(AnimModelData* model, const std::vector<AnimKey>& keys) {
        model->framesAmount.push_back(UINT(keys.size() / model->parents.size()));
        model->clips.push_back(keys);
    }

    // Writes kFolder/name.bin and a 4 x 4 texture kFolder/name.dds of one colour.
    static void WriteModel(const std::string& name, const AnimModelData& model, uint8_t r = 200, uint8_t g = 40,
                           uint8_t b = 40) {
        WriteBytes(std::string(kFolder) + "/" + name + ".bin", WriteAnimModelBytes(model));
        std::vector<uint8_t> texels;
        for (int k = 0; k < 16; ++k) texels.insert(texels.end(), {b, g, r, 255});
        WriteBytes(std::string(kFolder) + "/" + name + ".dds", ddsbytes::Make(ddsbytes::Header(), texels));
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    static std::wstring Path(const std::string& name, const char* extension) {
        const std::string path = std::string(kFolder) + "\\" + name + extension;
        return std::wstring(path.begin(), path.end());
    }

    // The pixel a world point lands on.
    NumXY<UINT> PixelOf(DirectX::XMFLOAT3 p) {
        DirectX::XMFLOAT3 screen;
        DirectX::XMStoreFloat3(&screen,
                               DirectX::XMVector3Project(DirectX::XMLoadFloat3(&p), 0, 0, float(kSize), float(kSize), 0, 1,
                                                         camera->GetProjMatrix(), camera->GetViewMatrix(),
                                                         DirectX::XMMatrixIdentity()));
        return NumXY<UINT>(UINT(screen.x), UINT(screen.y));
    }

    bool Covered(DirectX::XMFLOAT3 p) {
        const NumXY<UINT> at = PixelOf(p);
        const Rgba8 c = Pixel(at.x, at.y);
        return c.r + c.g + c.b > 30;
    }

    // Pixels of the colour target anything was drawn into.
    size_t LitPixels() {
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return 0;
        size_t lit = 0;
        for (UINT y = 0; y < kSize; ++y)
            for (UINT x = 0; x < kSize; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(mapped.pData) + y * mapped.RowPitch + 4 * x;
                lit += p[0] + p[1] + p[2] > 30;
            }
        context->Unmap(readback, 0);
        return lit;
    }

    DirectX::XMFLOAT3 Ahead(float dx, float dy, float dz) const {
        return DirectX::XMFLOAT3(focus.x + dx, focus.y + dy, focus.z + dz);
    }

    // Binds the cleared shadow map as the only target, as the application's shadow pass does.
    void BeginShadowPass() {
        ID3D11ShaderResourceView* none = nullptr;
        context->PSSetShaderResources(1, 1, &none);
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        context->OMSetRenderTargets(0, NULL, shadowDepth);
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        D3D11_VIEWPORT viewport = {0, 0, float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0, 1};
        context->RSSetViewports(1, &viewport);
    }

    // The depths of the shadow map, read back through a staging copy.
    std::vector<float> ShadowDepths() {
        ID3D11Resource* resource = nullptr;
        shader->GetShadowResourceView()->GetResource(&resource);
        ID3D11Texture2D* texture = static_cast<ID3D11Texture2D*>(resource);
        D3D11_TEXTURE2D_DESC desc;
        texture->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ID3D11Texture2D* staging = nullptr;
        std::vector<float> depths;
        if (SUCCEEDED(device->CreateTexture2D(&desc, NULL, &staging))) {
            context->CopyResource(staging, texture);
            D3D11_MAPPED_SUBRESOURCE mapped;
            if (SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
                for (UINT y = 0; y < desc.Height; ++y) {
                    const float* row = reinterpret_cast<const float*>(static_cast<const uint8_t*>(mapped.pData) +
                                                                      y * mapped.RowPitch);
                    depths.insert(depths.end(), row, row + desc.Width);
                }
                context->Unmap(staging, 0);
            }
            staging->Release();
        }
        resource->Release();
        EXPECT_FALSE(depths.empty()) << "shadow map read-back";
        return depths;
    }

    // Texels of the shadow map something was drawn into.
    size_t ShadowTexels() {
        size_t count = 0;
        for (float depth : ShadowDepths()) count += depth < 1.0f;
        return count;
    }

    // The depth in a read-back shadow map under a world point, as the light of the current
    // camera sees it.
    float DepthUnder(const std::vector<float>& depths, DirectX::XMFLOAT3 p) {
        const LightMatrices light = ComputeLight(camera->GetCamFocus(), camera->GetCamPosition());
        DirectX::XMFLOAT3 clip;
        DirectX::XMStoreFloat3(&clip,
                               DirectX::XMVector3TransformCoord(DirectX::XMLoadFloat3(&p), light.view * light.proj));
        const UINT w = Const::shadowMapSize.x, h = Const::shadowMapSize.y;
        const UINT x = UINT((clip.x + 1.0f) * 0.5f * float(w)), y = UINT((1.0f - clip.y) * 0.5f * float(h));
        const bool inside = x < w && y < h && depths.size() == size_t(w) * h;
        EXPECT_TRUE(inside) << "outside the shadow map";
        return inside ? depths[size_t(y) * w + x] : 1.0f;
    }

    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> out;
        for (const wchar_t* e : errors.Entries()) out.push_back(e);
        return out;
    }

    DirectX::XMFLOAT3 focus;
};
