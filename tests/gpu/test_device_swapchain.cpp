// The DXGI side: adapter, output and display modes, and a swap chain on a game window that
// presents its back buffer into the window, top row at the top, refuses to resize while a
// view of the old buffer is still held (or to a size the device cannot make) without
// changing anything, and reports a lost device.
#include <epoxy/gl.h>

#include "platform/win32.h"
#include "tests/gpu/GlOverride.h"
#include "tests/gpu/GpuFixture.h"

namespace {

// The vertex shader passes each position straight through with w set to 1, so vertex positions are
// already in clip space; the pixel shader outputs the interpolated vertex colour.
const char* kPaint = R"(
struct VSIn { float3 pos : POSITION; float4 col : COLOR; };
struct VSOut { float4 pos : SV_Position; float4 col : COLOR; };
VSOut VSPaint(VSIn i) { VSOut o; o.pos = float4(i.pos, 1.0); o.col = i.col; return o; }
float4 PSPaint(VSOut i) : SV_Target { return i.col; }
)";

// Each test builds on the device and context from GpuFixture. SetUp walks from the device to its
// DXGI adapter and factory. Tests then call OpenWindow, then MakeChain, then usually
// BackBufferView, and each step uses the state the one before it left in the fields.
class DeviceSwapChain : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        ASSERT_NE(dev, nullptr);
        // Each GetParent needs the interface fetched on the previous line, and an ASSERT failure
        // inside SetUp stops the test before its body runs.
        ASSERT_EQ(dev->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgiDevice)), S_OK);
        ASSERT_EQ(dxgiDevice->GetParent(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(&adapter)), S_OK);
        ASSERT_EQ(adapter->GetParent(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&factory)), S_OK);
    }
    void TearDown() override {
        // Objects are released in the reverse order of their creation: the chain goes before its
        // window, and the factory, adapter and DXGI device go last.
        SafeRelease(chain);
        if (window) DestroyWindow(window);
        SafeRelease(factory);
        SafeRelease(adapter);
        SafeRelease(dxgiDevice);
        GpuFixture::TearDown();
    }

    // The window has a caption and a border, so its client area is smaller than w x h. Chains
    // sized from the window take the client size, which is why tests compare against clientW and
    // clientH and not against w and h.
    void OpenWindow(int w, int h) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"deviceTestClass";
        RegisterClassW(&wc); // a second registration in one process fails harmlessly
        window = CreateWindowW(L"deviceTestClass", L"device test", WS_OVERLAPPED, 0, 0, w, h, nullptr, nullptr,
                               wc.hInstance, nullptr);
        // An ASSERT in a helper returns only from the helper, so the calling test carries on with
        // a null window.
        ASSERT_NE(window, nullptr);
        RECT client{};
        ASSERT_TRUE(GetClientRect(window, &client));
        clientW = UINT(client.right);
        clientH = UINT(client.bottom);
    }

    // The chain has one RGBA8 back buffer, windowed, with the discard swap effect. Passing w = h =
    // 0 lets DXGI take the size from the window's client area, and samples above 1 gives a
    // multisampled back buffer at quality 0. The HRESULT is returned so tests can expect failures.
    // chain is overwritten, so callers release any earlier chain first.
    HRESULT MakeChain(UINT w, UINT h, UINT samples = 1) {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc.Width = w;
        desc.BufferDesc.Height = h;
        desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {samples, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 1;
        desc.OutputWindow = window;
        desc.Windowed = TRUE;
        desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
        return factory->CreateSwapChain(dev, &desc, &chain);
    }

    // Returns a default render target view of buffer 0, which the caller owns. The view keeps the
    // texture alive, so the local reference is dropped here. EXPECT is used because ASSERT cannot
    // appear in a function that returns a value.
    ID3D11RenderTargetView* BackBufferView() {
        ID3D11Texture2D* buffer = nullptr;
        EXPECT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&buffer)), S_OK);
        ID3D11RenderTargetView* view = nullptr;
        EXPECT_EQ(dev->CreateRenderTargetView(buffer, nullptr, &view), S_OK);
        buffer->Release();
        return view;
    }

    // Paints the top half of the bound target red (a clockwise quad).
    void PaintTopHalfRed() {
        // There are six vertices of seven floats each (xyz followed by rgba). They form two
        // triangles spanning x from -1 to 1 and y from 0 to 1 in clip space, which is the upper
        // half because clip y grows upwards. Every vertex is opaque red at depth 0.5.
        const float quad[] = {-1, 1, 0.5f, 1, 0, 0, 1, 1, 1, 0.5f, 1, 0, 0, 1, -1, 0, 0.5f, 1, 0, 0, 1,
                              -1, 0, 0.5f, 1, 0, 0, 1, 1, 1, 0.5f, 1, 0, 0, 1, 1, 0, 0.5f, 1, 0, 0, 1};
        // The COLOR offset of 12 bytes sits just after the three position floats.
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        std::vector<uint8_t> code;
        // MakeVS also returns the compiled bytecode, which CreateInputLayout needs in order to
        // match the vertex signature.
        ID3D11VertexShader* vs = MakeVS(kPaint, "VSPaint", &code);
        ID3D11PixelShader* ps = MakePS(kPaint, "PSPaint");
        ID3D11InputLayout* layout = nullptr;
        ASSERT_EQ(dev->CreateInputLayout(elements, 2, code.data(), code.size(), &layout), S_OK);
        ID3D11Buffer* vb = MakeBuffer(D3D11_BIND_VERTEX_BUFFER, quad, sizeof(quad));
        // The stride of 28 bytes is seven floats of 4 bytes each.
        UINT stride = 28, offset = 0;
        ctx->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        ctx->IASetInputLayout(layout);
        ctx->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        ctx->VSSetShader(vs, nullptr, 0);
        ctx->PSSetShader(ps, nullptr, 0);
        ctx->Draw(6, 0);
        // The context's bindings hold their own references, so releasing these objects right after
        // Draw leaves the pipeline state intact.
        vb->Release();
        layout->Release();
        ps->Release();
        vs->Release();
    }

    IDXGIDevice* dxgiDevice = nullptr;
    IDXGIAdapter* adapter = nullptr;
    IDXGIFactory* factory = nullptr;
    // TearDown releases this field.
    IDXGISwapChain* chain = nullptr;
    // TearDown destroys this window only if it is non-null, so tests that destroy the window
    // themselves reset it to null.
    HWND window = nullptr;
    // These fields are filled by OpenWindow with the client-area size. Tests use them to size
    // chains, viewports and read-backs.
    UINT clientW = 0, clientH = 0;
};

// The mode list is fetched in two calls: the first gets the count and the second fills a vector of
// that size. The test then checks that the current screen size is among the modes, that a buffer
// one entry short gets DXGI_ERROR_MORE_DATA, and that output 1 does not exist.
TEST_F(DeviceSwapChain, OutputZeroListsTheDesktopModeAndNoOtherOutputExists) {
    IDXGIOutput* output = nullptr;
    ASSERT_EQ(adapter->EnumOutputs(0, &output), S_OK);
    UINT count = 0;
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr), S_OK);
    ASSERT_GT(count, 0u);
    std::vector<DXGI_MODE_DESC> modes(count);
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, modes.data()),
              S_OK);
    const UINT screenW = UINT(GetSystemMetrics(SM_CXSCREEN)), screenH = UINT(GetSystemMetrics(SM_CYSCREEN));
    bool desktopListed = false;
    // The short-circuit OR keeps the flag true once any mode has matched.
    for (const DXGI_MODE_DESC& m : modes) desktopListed = desktopListed || (m.Width == screenW && m.Height == screenH);
    EXPECT_TRUE(desktopListed) << screenW << "x" << screenH;
    // The short-buffer check needs at least two modes, because with only one mode, fewer would be
    // zero.
    if (count > 1) {
        UINT fewer = count - 1;
        EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &fewer, modes.data()), DXGI_ERROR_MORE_DATA);
    }
    output->Release();
    IDXGIOutput* second = nullptr;
    EXPECT_EQ(adapter->EnumOutputs(1, &second), DXGI_ERROR_NOT_FOUND);
    EXPECT_EQ(second, nullptr);
}


TEST_F(DeviceSwapChain, PresentShowsTheBackBufferTopRowAtTheTop) {
    OpenWindow(96, 64);
    // DXGI_MWA_NO_WINDOW_CHANGES stops DXGI from acting on the window's messages, so nothing but
    // this test changes the window.
    EXPECT_EQ(factory->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES), S_OK);
    for (UINT samples : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << samples << " samples");
        // The chain from the previous iteration is released before MakeChain overwrites the
        // pointer.
        SafeRelease(chain);
        ASSERT_EQ(MakeChain(clientW, clientH, samples), S_OK);
        ID3D11RenderTargetView* view = BackBufferView();
        const float green[4] = {0, 1, 0, 1};
        ctx->ClearRenderTargetView(view, green);
        ctx->OMSetRenderTargets(1, &view, nullptr);
        // The viewport covers the whole client area, so clip y from 0 to 1 lands on the upper half
        // of the rows.
        D3D11_VIEWPORT vp{0, 0, float(clientW), float(clientH), 0, 1};
        ctx->RSSetViewports(1, &vp);
        PaintTopHalfRed();
        ASSERT_EQ(chain->Present(0, 0), S_OK);

        // The window's GL rows run bottom-up: its last row is the picture's top. The
        // offscreen driver's surfaces keep their contents after a swap, so the presented
        // picture is read back from the window itself.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // glReadPixels fills this buffer in GL order, row 0 at the bottom.
        std::vector<Rgba> shown(size_t(clientW) * clientH);
        glReadPixels(0, 0, GLsizei(clientW), GLsizei(clientH), GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        // Row clientH - 2 in GL's bottom-up order is the second row from the picture's top,
        // sampled in the middle column; row 1 is the second row from the bottom. The edge rows are
        // avoided.
        const Rgba top = shown[size_t(clientH - 2) * clientW + clientW / 2];
        const Rgba bottom = shown[size_t(1) * clientW + clientW / 2];
        EXPECT_TRUE(Near(top, 255, 0, 0, 255)) << top;
        EXPECT_TRUE(Near(bottom, 0, 255, 0, 255)) << bottom;
        // Unbinding drops the context's reference, so nothing holds the back buffer when the chain
        // is released at the top of the loop or in TearDown.
        ctx->OMSetRenderTargets(0, nullptr, nullptr);
        view->Release();
    }
}

// A view the test still holds makes ResizeBuffers fail with DXGI_ERROR_INVALID_CALL. Once the test
// releases its reference, the resize succeeds even though the view is still bound as the render
// target. The new 48x32 buffer is then cleared blue and read back.
TEST_F(DeviceSwapChain, ResizeWaitsForHeldViewsButNotForBindings) {
    OpenWindow(96, 64);
    ASSERT_EQ(MakeChain(clientW, clientH), S_OK);
    ID3D11RenderTargetView* view = BackBufferView();
    ctx->OMSetRenderTargets(1, &view, nullptr);
    // The test's reference to the view is still alive at this point, so the resize must be
    // refused.
    EXPECT_EQ(chain->ResizeBuffers(1, 48, 32, DXGI_FORMAT_R8G8B8A8_UNORM, 0), DXGI_ERROR_INVALID_CALL);
    view->Release(); // still bound, which does not count
    ASSERT_EQ(chain->ResizeBuffers(1, 48, 32, DXGI_FORMAT_R8G8B8A8_UNORM, 0), S_OK);
    ID3D11Texture2D* buffer = nullptr;
    ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&buffer)), S_OK);
    D3D11_TEXTURE2D_DESC desc{};
    buffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 48u);
    EXPECT_EQ(desc.Height, 32u);
    // The new buffer renders and reads back.
    ID3D11RenderTargetView* newView = nullptr;
    ASSERT_EQ(dev->CreateRenderTargetView(buffer, nullptr, &newView), S_OK);
    const float blue[4] = {0, 0, 1, 1};
    ctx->ClearRenderTargetView(newView, blue);
    // ReadTexture returns rows top first. Index 48 * 20 + 10 is row 20, column 10, well inside the
    // new 48x32 buffer.
    std::vector<Rgba> read = ReadTexture(buffer, 48, 32);
    ASSERT_EQ(read.size(), 48u * 32u);
    EXPECT_TRUE(Near(read[48 * 20 + 10], 0, 0, 255, 255)) << read[48 * 20 + 10];
    EXPECT_EQ(chain->Present(1, 0), S_OK);
    newView->Release();
    buffer->Release();
}

// A refused ResizeBuffers leaves the old buffer in place, still bound and drawn into, and
// the swap chain answers every call as before; a later resize of a possible size succeeds.
TEST_F(DeviceSwapChain, ARefusedResizeChangesNothing) {
    OpenWindow(96, 64);
    // There are two ways a resize gets refused. In the first, the test keeps its view. In the
    // second, the test drops its view, but the requested width of 20000 is more than the device
    // can make.
    const struct {
        const char* name;
        bool viewHeld;
        UINT width, height;
    } kCases[] = {{"a view still held", true, 48, 32}, {"a size beyond the device", false, 20000, 64}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SafeRelease(chain);
        ASSERT_EQ(MakeChain(clientW, clientH), S_OK);
        ID3D11RenderTargetView* view = BackBufferView();
        ctx->OMSetRenderTargets(1, &view, nullptr);
        D3D11_VIEWPORT vp{0, 0, float(clientW), float(clientH), 0, 1};
        ctx->RSSetViewports(1, &vp);
        if (!c.viewHeld) SafeRelease(view); // the binding alone keeps it
        // Both cases expect the same refusal code, and everything below checks that the chain is
        // unchanged.
        EXPECT_EQ(chain->ResizeBuffers(1, c.width, c.height, DXGI_FORMAT_R8G8B8A8_UNORM, 0), DXGI_ERROR_INVALID_CALL);

        DXGI_SWAP_CHAIN_DESC desc{};
        ASSERT_EQ(chain->GetDesc(&desc), S_OK);
        // The description still carries the old client size, not the size that was asked for.
        EXPECT_EQ(desc.BufferDesc.Width, clientW);
        EXPECT_EQ(desc.BufferDesc.Height, clientH);
        ID3D11Texture2D* buffer = nullptr;
        ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&buffer)), S_OK);
        // The binding survived the refusal: a draw still lands in the old buffer.
        const float green[4] = {0, 1, 0, 1};
        // In the second case SafeRelease has already nulled view, so a temporary view clears the
        // buffer and is released straight away.
        ID3D11RenderTargetView* clearView = view ? view : BackBufferView();
        ctx->ClearRenderTargetView(clearView, green);
        if (!view) clearView->Release();
        // This draws through the view that is still bound, using the viewport set above, into the
        // old buffer.
        PaintTopHalfRed();
        const std::vector<Rgba> read = ReadTexture(buffer, clientW, clientH);
        ASSERT_EQ(read.size(), size_t(clientW) * clientH);
        // Index clientW + clientW / 2 is row 1, middle column, which lies in the red top half. Row
        // clientH - 2, column 0, lies near the bottom and stays green. Unlike the GL read above,
        // these rows run top first.
        EXPECT_TRUE(Near(read[size_t(clientW) + clientW / 2], 255, 0, 0, 255)) << read[size_t(clientW) + clientW / 2];
        EXPECT_TRUE(Near(read[size_t(clientH - 2) * clientW], 0, 255, 0, 255)) << read[size_t(clientH - 2) * clientW];
        EXPECT_EQ(chain->Present(0, 0), S_OK);
        buffer->Release();

        // Only once the binding and every reference to the old buffer are gone does the test
        // expect a resize to a possible size to succeed.
        ctx->OMSetRenderTargets(0, nullptr, nullptr);
        SafeRelease(view);
        ASSERT_EQ(chain->ResizeBuffers(1, 48, 32, DXGI_FORMAT_R8G8B8A8_UNORM, 0), S_OK);
        ASSERT_EQ(chain->GetDesc(&desc), S_OK);
        EXPECT_EQ(desc.BufferDesc.Width, 48u);
        EXPECT_EQ(chain->Present(0, 0), S_OK);
    }
}

// The override makes GL report a context reset, and Present maps that to
// DXGI_ERROR_DEVICE_REMOVED. The test expects that answer to persist after the override's scope
// has ended.
TEST_F(DeviceSwapChain, PresentReportsALostDeviceFromThenOn) {
    OpenWindow(64, 64);
    // Sizes of 0 take the back-buffer size from the window.
    ASSERT_EQ(MakeChain(0, 0), S_OK);
    ASSERT_EQ(chain->Present(0, 0), S_OK);
    {
        // What GL answers once the context has been reset.
        GlOverride<&epoxy_glGetGraphicsResetStatus> reset("glGetGraphicsResetStatus",
                                                          []() -> GLenum { return GL_UNKNOWN_CONTEXT_RESET; });
        EXPECT_EQ(chain->Present(0, 0), DXGI_ERROR_DEVICE_REMOVED);
    }
    EXPECT_EQ(chain->Present(0, 0), DXGI_ERROR_DEVICE_REMOVED);
}

// A read-back sees the colour clear issued just before it, with a depth clear in between,
// frame after frame (the software rasteriser once returned the previous frame's colour).
TEST_F(DeviceSwapChain, ReadBackAfterPresentSeesTheLatestClear) {
    // For eight frames, the test clears to black, presents, clears to blue, and reads the back
    // buffer, with a depth clear after each colour clear. The read-back must show the blue clear.
    OpenWindow(1024, 768);
    ASSERT_EQ(MakeChain(clientW, clientH), S_OK);
    ID3D11RenderTargetView* view = BackBufferView();
    // The depth buffer matches the back buffer in size and sample count, single-sampled D24S8, so
    // the two can be bound together.
    D3D11_TEXTURE2D_DESC depthDesc = {clientW, clientH, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0},
                                      D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0};
    ID3D11Texture2D* depth = nullptr;
    ASSERT_EQ(dev->CreateTexture2D(&depthDesc, nullptr, &depth), S_OK);
    ID3D11DepthStencilView* depthView = nullptr;
    ASSERT_EQ(dev->CreateDepthStencilView(depth, nullptr, &depthView), S_OK);
    depth->Release();
    ID3D11Texture2D* buffer = nullptr;
    ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&buffer)), S_OK);
    const float black[4] = {0, 0, 0, 0}, blue[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    for (int frame = 0; frame < 8; ++frame) {
        ctx->OMSetRenderTargets(1, &view, depthView);
        ctx->ClearRenderTargetView(view, black);
        ctx->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        ASSERT_EQ(chain->Present(0, 0), S_OK);
        ctx->OMSetRenderTargets(1, &view, depthView);
        ctx->ClearRenderTargetView(view, blue);
        ctx->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
        const std::vector<Rgba> read = ReadTexture(buffer, clientW, clientH);
        ASSERT_FALSE(read.empty());
        // The expected bytes are 0.2, 0.4 and 0.6 times 255, which give 51, 102 and 153, with
        // alpha 1.0 giving 255.
        EXPECT_TRUE(Near(read[0], 51, 102, 153, 255)) << "frame " << frame << ": " << read[0];
        ASSERT_EQ(chain->Present(0, 0), S_OK);
    }
    buffer->Release();
    depthView->Release();
    view->Release();
}

// The window is destroyed before any chain exists, so CreateSwapChain must fail with
// DXGI_ERROR_INVALID_CALL and leave chain null. SwapEffect stays 0, which is
// DXGI_SWAP_EFFECT_DISCARD.
TEST_F(DeviceSwapChain, ChainForAClosedWindowFails) {
    OpenWindow(64, 64);
    HWND closed = window;
    DestroyWindow(window);
    // The window field is nulled so that TearDown does not destroy the window a second time.
    window = nullptr;
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {64, 64, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                       DXGI_MODE_SCALING_UNSPECIFIED};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = closed;
    desc.Windowed = TRUE;
    EXPECT_EQ(factory->CreateSwapChain(dev, &desc, &chain), DXGI_ERROR_INVALID_CALL);
    EXPECT_EQ(chain, nullptr);
}

// The chain takes its size from the window's client area. Once that window is gone, Present must
// return DXGI_ERROR_INVALID_CALL.
TEST_F(DeviceSwapChain, PresentAfterTheWindowClosedFailsCleanly) {
    OpenWindow(64, 64);
    ASSERT_EQ(MakeChain(0, 0), S_OK); // size from the window
    DXGI_SWAP_CHAIN_DESC desc{};
    ASSERT_EQ(chain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, clientW);
    EXPECT_EQ(desc.BufferDesc.Height, clientH);
    DestroyWindow(window);
    window = nullptr;
    EXPECT_EQ(chain->Present(0, 0), DXGI_ERROR_INVALID_CALL);
}

TEST_F(DeviceSwapChain, DeviceKeepsWorkingAfterTheWindowIsGone) {
    // The game's order at exit: the window is destroyed first, its views and swap chain
    // are released afterwards.
    OpenWindow(64, 64);
    ASSERT_EQ(MakeChain(0, 0), S_OK);
    ID3D11RenderTargetView* view = BackBufferView();
    ctx->OMSetRenderTargets(1, &view, nullptr);
    ASSERT_EQ(chain->Present(0, 0), S_OK);
    DestroyWindow(window);
    window = nullptr;
    ctx->OMSetRenderTargets(0, nullptr, nullptr);
    view->Release();
    SafeRelease(chain);
    // The fixture's offscreen 8x8 target must still clear and read back: pixel (4, 4) should be
    // magenta.
    MakeTarget(8, 8);
    Clear(1, 0, 1, 1);
    ReadBack();
    EXPECT_TRUE(Near(At(4, 4), 255, 0, 255, 255)) << At(4, 4);
}

} // namespace
