#include "platform/DxgiSwapChain.h"

#include <SDL.h>

#include "platform/GlContext.h"
#include "platform/GlResources.h"
#include "platform/HeapRelease.h"
#include "platform/SdlWindow.h"

namespace vellgl {

namespace {

// Every this many frames (a few seconds) the allocator's free memory is looked at; more
// than kHeapSlack bytes of it go back to the system. The map page's picture frees some
// ten megabytes of binned triangles per patch, which would otherwise stay resident until
// the heap grows into them again; a normal frame frees a few megabytes, and looking only
// every few seconds keeps those from being handed back and faulted in again frame by frame.
constexpr unsigned kHeapCheckPeriod = 32;
constexpr size_t kHeapSlack = size_t(8) << 20;

} // namespace

DxgiSwapChain::DxgiSwapChain(GlDevice* device, const DXGI_SWAP_CHAIN_DESC& desc, SDL_Window* window)
    : device(device), desc(desc), window(window) {
    device->AddChild();
}

DxgiSwapChain::~DxgiSwapChain() {
    // The window may be gone before the swap chain; GL work continues on the device's own.
    device->MakeCurrent(nullptr);
    ReleaseBuffers(&buffers);
    glDeleteFramebuffers(1, &readFramebuffer);
    device->ReleaseChild();
}

HRESULT DxgiSwapChain::Create(GlDevice* device, const DXGI_SWAP_CHAIN_DESC& d, IDXGISwapChain** ppSwapChain) {
    const DXGI_FORMAT format = d.BufferDesc.Format;
    if (d.BufferCount < 1 || d.BufferCount > 16 || !d.OutputWindow ||
        (format != DXGI_FORMAT_R8G8B8A8_UNORM && format != DXGI_FORMAT_B8G8R8A8_UNORM) ||
        !(d.BufferUsage & DXGI_USAGE_RENDER_TARGET_OUTPUT) || d.SampleDesc.Count < 1)
        return DXGI_ERROR_INVALID_CALL;
    SDL_Window* window = SdlWindowOf(d.OutputWindow);
    if (!window) return DXGI_ERROR_INVALID_CALL;
    if (!device->MakeCurrent(window)) {
        SDL_Log("CreateSwapChain: the GL context cannot draw into the window: %s", SDL_GetError());
        return DXGI_ERROR_INVALID_CALL;
    }
    DxgiSwapChain* chain = new DxgiSwapChain(device, d, window);
    if (chain->desc.BufferDesc.Width == 0 || chain->desc.BufferDesc.Height == 0) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        chain->desc.BufferDesc.Width = UINT(w > 0 ? w : 1);
        chain->desc.BufferDesc.Height = UINT(h > 0 ? h : 1);
    }
    glCreateFramebuffers(1, &chain->readFramebuffer);
    Buffers made;
    HRESULT hr = chain->MakeBuffers(chain->desc, &made);
    if (FAILED(hr)) {
        chain->Release();
        return hr;
    }
    chain->UseBuffers(made);
    *ppSwapChain = chain;
    return S_OK;
}

HRESULT DxgiSwapChain::MakeBuffers(const DXGI_SWAP_CHAIN_DESC& d, Buffers* made) {
    D3D11_TEXTURE2D_DESC t{};
    t.Width = d.BufferDesc.Width;
    t.Height = d.BufferDesc.Height;
    t.MipLevels = 1;
    t.ArraySize = 1;
    t.Format = d.BufferDesc.Format;
    t.SampleDesc = d.SampleDesc;
    t.Usage = D3D11_USAGE_DEFAULT;
    t.BindFlags = D3D11_BIND_RENDER_TARGET | ((d.BufferUsage & DXGI_USAGE_SHADER_INPUT) ? D3D11_BIND_SHADER_RESOURCE : 0);
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(device->CreateTexture2D(&t, nullptr, &texture))) return DXGI_ERROR_INVALID_CALL;
    made->backBuffer = static_cast<GlTexture2D*>(texture);
    if (t.SampleDesc.Count > 1) {
        glCreateTextures(GL_TEXTURE_2D, 1, &made->resolveTexture);
        glTextureStorage2D(made->resolveTexture, 1, GL_RGBA8, GLsizei(t.Width), GLsizei(t.Height));
        glCreateFramebuffers(1, &made->resolveFramebuffer);
        glNamedFramebufferTexture(made->resolveFramebuffer, GL_COLOR_ATTACHMENT0, made->resolveTexture, 0);
        glNamedFramebufferDrawBuffer(made->resolveFramebuffer, GL_COLOR_ATTACHMENT0);
        glNamedFramebufferReadBuffer(made->resolveFramebuffer, GL_COLOR_ATTACHMENT0);
    }
    return S_OK;
}

void DxgiSwapChain::ReleaseBuffers(Buffers* b) {
    if (b->backBuffer) b->backBuffer->Release();
    glDeleteFramebuffers(1, &b->resolveFramebuffer);
    glDeleteTextures(1, &b->resolveTexture);
    *b = Buffers();
}

void DxgiSwapChain::UseBuffers(const Buffers& made) {
    ReleaseBuffers(&buffers);
    buffers = made;
    glNamedFramebufferTexture(readFramebuffer, GL_COLOR_ATTACHMENT0, buffers.backBuffer->Name(), 0);
    glNamedFramebufferReadBuffer(readFramebuffer, GL_COLOR_ATTACHMENT0);
}

HRESULT DxgiSwapChain::GetParent(REFIID riid, void** ppParent) {
    if (!ppParent) return E_INVALIDARG;
    if (!(riid == __uuidof(IDXGIFactory))) {
        *ppParent = nullptr;
        return E_NOINTERFACE;
    }
    *ppParent = static_cast<IDXGIFactory*>(new DxgiFactory());
    return S_OK;
}

HRESULT DxgiSwapChain::Present(UINT SyncInterval, UINT) {
    if (SyncInterval > 4) return DXGI_ERROR_INVALID_CALL;
    if (device->Lost()) return DXGI_ERROR_DEVICE_REMOVED;
    window = SdlWindowOf(desc.OutputWindow);
    if (!window || !device->MakeCurrent(window)) return DXGI_ERROR_INVALID_CALL;
    const GLint w = GLint(desc.BufferDesc.Width), h = GLint(desc.BufferDesc.Height);
    GLuint source = readFramebuffer;
    if (buffers.resolveFramebuffer) {
        glBlitNamedFramebuffer(readFramebuffer, buffers.resolveFramebuffer, 0, 0, w, h, 0, 0, w, h,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = buffers.resolveFramebuffer;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw > 0 && dh > 0) {
        // Row 0 of the buffer is the top of the picture and goes to the window's top row,
        // which is GL's last; a window of another size gets the picture stretched.
        glBlitNamedFramebuffer(source, 0, 0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                               (dw == w && dh == h) ? GL_NEAREST : GL_LINEAR);
    }
    const int interval = SyncInterval > 0 ? 1 : 0;
    if (interval != swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval = interval;
    }
    SDL_GL_SwapWindow(window);
    // The frame is finished: what the rasteriser freed for it is free now.
    if (++presented % kHeapCheckPeriod == 0) ReleaseFreedHeap(kHeapSlack);
    return S_OK;
}

HRESULT DxgiSwapChain::GetBuffer(UINT Buffer, REFIID riid, void** ppSurface) {
    if (!ppSurface) return DXGI_ERROR_INVALID_CALL;
    *ppSurface = nullptr;
    if (Buffer != 0) return DXGI_ERROR_INVALID_CALL;
    return buffers.backBuffer->QueryInterface(riid, ppSurface);
}

HRESULT DxgiSwapChain::ResizeBuffers(UINT BufferCount, UINT Width, UINT Height, DXGI_FORMAT NewFormat, UINT) {
    if (BufferCount > 16 || (NewFormat != DXGI_FORMAT_UNKNOWN && NewFormat != DXGI_FORMAT_R8G8B8A8_UNORM &&
                             NewFormat != DXGI_FORMAT_B8G8R8A8_UNORM))
        return DXGI_ERROR_INVALID_CALL;
    // Only the swap chain's own reference may remain once the context's render-target
    // bindings are gone. Counted before anything is unbound, so that a refusal changes nothing.
    GlContext* context = device->Context();
    if (buffers.backBuffer->References() - context->TargetReferencesTo(buffers.backBuffer) > 1)
        return DXGI_ERROR_INVALID_CALL;

    DXGI_SWAP_CHAIN_DESC next = desc;
    if (Width == 0 || Height == 0) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (Width == 0) Width = UINT(w > 0 ? w : 1);
        if (Height == 0) Height = UINT(h > 0 ? h : 1);
    }
    if (BufferCount) next.BufferCount = BufferCount;
    if (NewFormat != DXGI_FORMAT_UNKNOWN) next.BufferDesc.Format = NewFormat;
    next.BufferDesc.Width = Width;
    next.BufferDesc.Height = Height;
    // The new buffer is made before the old one goes, so a size the device refuses leaves
    // the swap chain as it was.
    Buffers made;
    const HRESULT hr = MakeBuffers(next, &made);
    if (FAILED(hr)) return hr;
    context->UnbindRenderTargetsOf(buffers.backBuffer);
    UseBuffers(made);
    desc = next;
    return S_OK;
}

HRESULT DxgiSwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* pDesc) {
    if (!pDesc) return DXGI_ERROR_INVALID_CALL;
    *pDesc = desc;
    return S_OK;
}

} // namespace vellgl
