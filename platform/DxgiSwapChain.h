// A one-buffer swap chain: the back buffer is a texture the game renders into; Present
// copies it into the window (flipped, since the texture's row 0 is the top) and swaps.
#pragma once
#include <epoxy/gl.h>

#include "platform/Dxgi.h"

namespace vellgl {

class DxgiSwapChain final : public DxgiObject<IDXGISwapChain> {
public:
    // The GL context is made current on the window, which must exist (SdlWindowOf).
    static HRESULT Create(GlDevice* device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** ppSwapChain);
    ~DxgiSwapChain() override;

    HRESULT GetParent(REFIID riid, void** ppParent) override;
    HRESULT Present(UINT SyncInterval, UINT Flags) override;
    HRESULT GetBuffer(UINT Buffer, REFIID riid, void** ppSurface) override;
    // Fails while anything but the immediate context's bindings still refers to the old
    // buffer (views included), as DXGI does. A refused call, for that or for a size the
    // device cannot make, changes nothing: the old buffer and the bindings stay.
    HRESULT ResizeBuffers(UINT BufferCount, UINT Width, UINT Height, DXGI_FORMAT NewFormat,
                          UINT SwapChainFlags) override;
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* pDesc) override;

private:
    // The back buffer and, when it is multisampled, its single-sample copy.
    struct Buffers {
        GlTexture2D* backBuffer = nullptr;
        GLuint resolveFramebuffer = 0;
        GLuint resolveTexture = 0;
    };

    DxgiSwapChain(GlDevice* device, const DXGI_SWAP_CHAIN_DESC& desc, SDL_Window* window);
    // Makes the buffers `d` describes; on failure nothing is left behind.
    HRESULT MakeBuffers(const DXGI_SWAP_CHAIN_DESC& d, Buffers* made);
    static void ReleaseBuffers(Buffers* b);
    void UseBuffers(const Buffers& made);

    GlDevice* device;
    DXGI_SWAP_CHAIN_DESC desc;
    SDL_Window* window;
    Buffers buffers;
    GLuint readFramebuffer = 0; // reads the back buffer
    int swapInterval = -1;
    unsigned presented = 0; // frames presented, for the periodic look at freed memory
};

} // namespace vellgl
