// Cost of the effect file's pixel programs: one 800 x 600 full-target quad per iteration,
// finished before the clock stops, for the ground with and without shadows and for a
// plain textured quad as the baseline.
#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "platform/d3dx11.h"
#include "render/Camera.h"
#include "render/Shader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace DirectX;

namespace {

// Fifteen floats, 60 bytes, hold a position, a normal, a tangent and three uv pairs. The stride in
// Build is taken from this struct, and the layout given to Draw reads the fields in this order.
struct TerrainVertex {
    float x, y, z, nx, ny, nz, tx, ty, tz, u0, v0, u1, v1, u2, v2;
};

// A device, the shader and camera, an 800 x 600 target, the ground textures of location 0
// and a quad covering the target; everything stays for the whole benchmark run.
class ShadingScene {
public:
    // Returns false if the effect file is missing or any device, shader, camera, texture or buffer
    // step fails. The device, context, size and mouse are placed in Mediator before Shader and
    // Camera are constructed.
    bool Build() {
        if (access("resources/sh11.fx", R_OK) != 0) return false;
        // Without an X display, SDL is told to use its offscreen driver; overwrite 0 keeps a value
        // the user has already set.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (FAILED(D3D11CreateDevice(NULL, D3D_DRIVER_TYPE_HARDWARE, NULL, D3D11_CREATE_DEVICE_SINGLETHREADED, NULL, 0,
                                     D3D11_SDK_VERSION, &device, &level, &context)))
            return false;
        Mediator::pDev = device;
        Mediator::pDevContext = context;
        Mediator::featureLevel = level;
        Mediator::winDimentions = &size;
        Mediator::mouse = &mouse;
        bool result = false;
        shader = new Shader(&result);
        if (!result) return false;
        camera = new Camera(&result);
        if (!result || !camera->Update(0.0f, Const::startPosition) || !shader->Update()) return false;

        D3D11_TEXTURE2D_DESC desc = {};
        desc.Width = size.x;
        desc.Height = size.y;
        desc.MipLevels = 1;
        desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc.Count = 1;
        desc.BindFlags = D3D11_BIND_RENDER_TARGET;
        ID3D11Texture2D* texture = nullptr;
        if (FAILED(device->CreateTexture2D(&desc, NULL, &texture)) ||
            FAILED(device->CreateRenderTargetView(texture, NULL, &target)))
            return false;
        // The render target view keeps the texture, so the local reference can go.
        texture->Release();
        if (FAILED(D3DX11CreateShaderResourceViewFromFile(device, L"resources//locations//location0.dds", NULL, NULL,
                                                          &atlas, NULL)) ||
            FAILED(D3DX11CreateShaderResourceViewFromFile(device, L"resources//locations//location0normals.dds", NULL,
                                                          NULL, &normals, NULL)))
            return false;

        // A 6 x 6 patch of ground at the camera's focus, seen from straight above so that
        // it fills the target; all of it lies in the light's box, so every pixel samples
        // the shadow map.
        const XMFLOAT3 focus = camera->GetCamFocus(), cam = camera->GetCamPosition();
        const float dx = focus.x - cam.x, dz = focus.z - cam.z, third = 1.0f / 3.0f;
        // Used as a row-vector matrix, this sends (x, y, z) to (x/3 - dx/3, z/3 - dz/3, 0.5, 1),
        // ignoring height. A point at (dx + 3, any, dz + 3) lands on (1, 1), so a 6-unit square
        // centred on (dx, dz) spans the whole clip square.
        const XMMATRIX topDown(third, 0, 0, 0, 0, 0, 0, 0, 0, third, 0, 0, -dx * third, -dz * third, 0.5f, 1);
        if (!shader->SetCamBuffer(topDown, XMFLOAT4(cam.x, cam.y, cam.z, 1), XMFLOAT4(focus.x, focus.y, focus.z, 1)))
            return false;
        // This moves the quad's ±3 corners to dx ± 3 and dz ± 3, exactly the square the matrix
        // above fills.
        const XMMATRIX patch = XMMatrixTranslation(dx, focus.y - cam.y, dz);
        if (!shader->SetObjectBuffer(&patch)) return false;
        // The corners are in triangle-strip order (two triangles), with the normal up and the
        // tangent along +x; each uv pair spans a different sub-rectangle.
        const TerrainVertex quad[] = {{-3, 0, 3, 0, 1, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0},
                                      {3, 0, 3, 0, 1, 0, 1, 0, 0, 0.5f, 0, 1, 0, 0.75f, 0},
                                      {-3, 0, -3, 0, 1, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.5f},
                                      {3, 0, -3, 0, 1, 0, 1, 0, 0, 0.5f, 0.5f, 1, 0.5f, 0.75f, 0.5f}};
        D3D11_BUFFER_DESC bufferDesc = {sizeof(quad), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        D3D11_SUBRESOURCE_DATA init = {quad, 0, 0};
        if (FAILED(device->CreateBuffer(&bufferDesc, &init, &vertices))) return false;

        context->OMSetRenderTargets(1, &target, NULL);
        D3D11_VIEWPORT viewport = {0, 0, float(size.x), float(size.y), 0, 1};
        context->RSSetViewports(1, &viewport);
        ID3D11DepthStencilView* shadowDepth = shader->GetShadowMapDepthView();
        // The shadow map is cleared to depth 1 once and never drawn into, so every frame samples
        // the same cleared values.
        context->ClearDepthStencilView(shadowDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        // The atlas, the shadow map and the normals go into pixel slots 0, 1 and 2 once; Draw
        // never rebinds them.
        ID3D11ShaderResourceView* views[3] = {atlas, shader->GetShadowResourceView(), normals};
        context->PSSetShaderResources(0, 3, views);
        const UINT stride = sizeof(TerrainVertex), offset = 0;
        context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        return true;
    }

    // Draws the quad with the terrain layout and the given pixel program, and waits for it.
    void Draw(ID3D11VertexShader* vs, ID3D11InputLayout* layout, ID3D11PixelShader* ps) {
        context->IASetInputLayout(layout);
        context->VSSetShader(vs, NULL, 0);
        context->PSSetShader(ps, NULL, 0);
        context->Draw(4, 0);
        // Flush submits the queued draw at once rather than leaving it batched with later work.
        context->Flush();
    }

private:
    Errors errors;
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    // Mediator::winDimentions points at this field, and the scene is never deleted, so the pointer
    // stays valid.
    NumXY<UINT> size = NumXY<UINT>(800, 600);
    MouseState mouse;
    Shader* shader = nullptr;
    Camera* camera = nullptr;
    ID3D11RenderTargetView* target = nullptr;
    ID3D11ShaderResourceView* atlas = nullptr;
    ID3D11ShaderResourceView* normals = nullptr;
    ID3D11Buffer* vertices = nullptr;
};

// Build runs only on the first call. After a failure every later call returns null without trying
// again.
ShadingScene* Scene() {
    static ShadingScene* scene = nullptr;
    static bool built = false;
    if (!built) {
        built = true;
        scene = new ShadingScene();
        if (!scene->Build()) scene = nullptr;
    }
    return scene;
}

// The caller passes the address of a Mediator shader field, not its value. It is read only after
// Scene() has run Build, so even the first benchmark sees the program as it stands after the
// build.
void Run(benchmark::State& state, ID3D11PixelShader* const* program) {
    ShadingScene* scene = Scene();
    if (!scene) {
        state.SkipWithError("no scene: run from the build folder with a GL context available");
        return;
    }
    // This untimed draw keeps the first-use cost out of the measured loop.
    scene->Draw(Mediator::pVSTerrain, Mediator::pInputLayoutTerrain, *program); // compiles the program
    for (auto _ : state) scene->Draw(Mediator::pVSTerrain, Mediator::pInputLayoutTerrain, *program);
    // The rate multiplies 480000 pixels by the iteration count and divides by the time: at 2 ms
    // per iteration that is 240 million pixels per second.
    state.counters["pixels/s"] = benchmark::Counter(800.0 * 600.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GroundWithShadows(benchmark::State& state) { Run(state, &Mediator::pPSTerrain); }
void BM_GroundWithoutShadows(benchmark::State& state) { Run(state, &Mediator::pPSTerrainNoShadow); }
void BM_ContentClipping(benchmark::State& state) { Run(state, &Mediator::pPSClipping); }

// Real time also counts work done off the calling thread, which the default per-thread CPU time
// would miss.
BENCHMARK(BM_GroundWithShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroundWithoutShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContentClipping)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
