// Cost of the device layer's frame path on llvmpipe: clear and present of a window-sized
// back buffer (single- and multisampled), and many small draws with constant-buffer
// rewrites, as the game's sprites and models issue them.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/HlslTranslator.h"
#include "platform/d3d11.h"
#include "platform/win32.h"

namespace {

// The vertex stage adds the b2 constant buffer's offset to each position, so rewriting that buffer
// before a draw moves the triangle; the pixel stage writes one fixed colour.
const char* kProgram = R"(
cbuffer Offset : register(b2) { float4 offset; };
struct VSIn { float3 pos : POSITION; };
struct VSOut { float4 pos : SV_Position; };
VSOut VSMain(VSIn i) { VSOut o; o.pos = float4(i.pos + offset.xyz, 1.0); return o; }
float4 PSMain(VSOut i) : SV_Target { return float4(1.0, 0.5, 0.0, 1.0); }
)";

// A device, a game window and a swap chain of the given size and sample count.
struct Frame {
    // Frame holds one reference to each of these and releases them in its destructor; a field left
    // null means Open stopped before creating it.
    ID3D11Device* dev = nullptr;
    ID3D11DeviceContext* ctx = nullptr;
    IDXGISwapChain* chain = nullptr;
    ID3D11RenderTargetView* rtv = nullptr;
    HWND window = nullptr;

    // Returns false if the window, the device or the swap chain cannot be made; whatever was
    // created by then is still released by the destructor.
    bool Open(int w, int h, UINT samples) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"benchClass";
        RegisterClassW(&wc);
        window = CreateWindowW(L"benchClass", L"bench", WS_OVERLAPPED, 0, 0, w, h, nullptr, nullptr, wc.hInstance,
                               nullptr);
        if (!window) return false;
        if (D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &dev,
                              nullptr, &ctx) != S_OK)
            return false;
        IDXGIDevice* dxgiDevice = nullptr;
        IDXGIAdapter* adapter = nullptr;
        IDXGIFactory* factory = nullptr;
        // The factory is reached from the device through its adapter, so the swap chain comes from
        // the same factory as the device it is created for.
        dev->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgiDevice));
        dxgiDevice->GetParent(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(&adapter));
        adapter->GetParent(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&factory));
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        // The sample count comes straight from the benchmark argument, with quality level 0.
        desc.SampleDesc = {samples, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 1;
        desc.OutputWindow = window;
        desc.Windowed = TRUE;
        HRESULT hr = factory->CreateSwapChain(dev, &desc, &chain);
        // These three are released before hr is checked, so neither the success path nor the
        // failure path keeps them.
        factory->Release();
        adapter->Release();
        dxgiDevice->Release();
        if (hr != S_OK) return false;
        ID3D11Texture2D* buffer = nullptr;
        // GetBuffer adds a reference to the back buffer; it is dropped once the render target view
        // exists, since the view holds its own.
        chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&buffer));
        dev->CreateRenderTargetView(buffer, nullptr, &rtv);
        buffer->Release();
        // The target and the viewport are bound once here; neither benchmark changes them
        // afterwards.
        ctx->OMSetRenderTargets(1, &rtv, nullptr);
        D3D11_VIEWPORT vp{0, 0, float(w), float(h), 0, 1};
        ctx->RSSetViewports(1, &vp);
        return true;
    }

    // Views and chain go before the context and the device, and the null checks let a partly
    // opened Frame be destroyed.
    ~Frame() {
        if (rtv) rtv->Release();
        if (chain) chain->Release();
        if (ctx) ctx->Release();
        if (dev) dev->Release();
        if (window) DestroyWindow(window);
    }
};

// Arguments are width, height and sample count. Present with sync interval 0 does not wait for a
// display refresh, so an iteration measures only the clear and the present.
void BM_ClearAndPresent(benchmark::State& state) {
    Frame frame;
    if (!frame.Open(int(state.range(0)), int(state.range(1)), UINT(state.range(2)))) {
        state.SkipWithError("no device or window");
        return;
    }
    const float colour[4] = {0.2f, 0.3f, 0.4f, 1.0f};
    for (auto _ : state) {
        frame.ctx->ClearRenderTargetView(frame.rtv, colour);
        frame.chain->Present(0, 0);
    }
}
// Two window sizes, each single-sampled and 4x: 800 x 600 is 480000 pixels, 1280 x 1024 is
// 1310720, about 2.7 times as many.
BENCHMARK(BM_ClearAndPresent)->Args({800, 600, 1})->Args({800, 600, 4})->Args({1280, 1024, 1})->Args({1280, 1024, 4})
    ->Unit(benchmark::kMillisecond);

void BM_SmallDraws(benchmark::State& state) {
    Frame frame;
    if (!frame.Open(800, 600, 1)) {
        state.SkipWithError("no device or window");
        return;
    }
    ID3D11Device* dev = frame.dev;
    ID3D11DeviceContext* ctx = frame.ctx;
    vellgl::TranslatedShader vsInfo, psInfo;
    std::string messages;
    // Both stages are translated from the same source. The serialized vertex code also serves as
    // the input signature for CreateInputLayout below.
    vellgl::TranslateHlsl(kProgram, "bench.fx", "VSMain", "vs_5_0", &vsInfo, &messages);
    vellgl::TranslateHlsl(kProgram, "bench.fx", "PSMain", "ps_5_0", &psInfo, &messages);
    const std::vector<uint8_t> vsCode = vellgl::SerializeShader(vsInfo), psCode = vellgl::SerializeShader(psInfo);
    ID3D11VertexShader* vs = nullptr;
    ID3D11PixelShader* ps = nullptr;
    ID3D11InputLayout* layout = nullptr;
    // A float3 POSITION at offset 0 in slot 0 matches VSIn and the 12-byte stride bound below.
    const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
    dev->CreateVertexShader(vsCode.data(), vsCode.size(), nullptr, &vs);
    dev->CreatePixelShader(psCode.data(), psCode.size(), nullptr, &ps);
    dev->CreateInputLayout(&element, 1, vsCode.data(), vsCode.size(), &layout);
    // The triangle is 0.02 wide in clip space: on an 800 x 600 target that is 0.02 × 400 = 8
    // pixels across and 0.02 × 300 = 6 pixels high, so each draw fills only a few pixels.
    const float triangle[] = {-0.01f, 0.01f, 0.5f, 0.01f, 0.01f, 0.5f, -0.01f, -0.01f, 0.5f};
    D3D11_BUFFER_DESC vbDesc{sizeof(triangle), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA init{triangle, 0, 0};
    ID3D11Buffer* vb = nullptr;
    dev->CreateBuffer(&vbDesc, &init, &vb);
    // 16 bytes holds the one float4 offset; dynamic usage with CPU write lets it be mapped with
    // discard before every draw.
    D3D11_BUFFER_DESC cbDesc{16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    ID3D11Buffer* cb = nullptr;
    dev->CreateBuffer(&cbDesc, nullptr, &cb);
    UINT stride = 12, offset = 0;
    ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    ctx->IASetInputLayout(layout);
    ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    ctx->VSSetShader(vs, nullptr, 0);
    ctx->PSSetShader(ps, nullptr, 0);
    // Slot 2 matches register(b2) in kProgram.
    ctx->VSSetConstantBuffers(2, 1, &cb);
    const float colour[4] = {0, 0, 0, 1};
    const int draws = int(state.range(0));
    for (auto _ : state) {
        ctx->ClearRenderTargetView(frame.rtv, colour);
        for (int i = 0; i < draws; ++i) {
            D3D11_MAPPED_SUBRESOURCE mapped{};
            // WRITE_DISCARD hands back fresh memory, so a draw already queued keeps the offset it
            // was issued with.
            ctx->Map(cb, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
            float* o = static_cast<float*>(mapped.pData);
            // Draws are spread over a 50 × 50 grid with steps of 0.04 from -1. For example, i =
            // 1000 gives column 0 and row 20, so x is -1 and y is -0.2.
            o[0] = float(i % 50) / 25.0f - 1.0f;
            o[1] = float(i / 50 % 50) / 25.0f - 1.0f;
            o[2] = o[3] = 0.0f;
            ctx->Unmap(cb, 0);
            ctx->Draw(3, 0);
        }
        frame.chain->Present(0, 0);
    }
    // Items per second then counts draws, not frames.
    state.SetItemsProcessed(state.iterations() * draws);
    cb->Release();
    vb->Release();
    layout->Release();
    ps->Release();
    vs->Release();
}
BENCHMARK(BM_SmallDraws)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
