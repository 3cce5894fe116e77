// The DXGI side of the device: one adapter with one output (SDL display 0), the factory
// and the swap chain that presents into a game window.
#pragma once
#include <vector>

#include "platform/GlDevice.h"

struct SDL_Window;

namespace vellgl {

class GlTexture2D;

// Answers QueryInterface for IUnknown, IDXGIObject and its own interface.
template <typename Interface>
class DxgiObject : public RefCounted<Interface> {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (!ppvObject) return E_INVALIDARG;
        if (riid == __uuidof(Interface) || riid == __uuidof(IDXGIObject) || riid == __uuidof(IUnknown)) {
            this->AddRef();
            *ppvObject = static_cast<Interface*>(this);
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
};

// The device seen through DXGI; holds a reference on the device.
class DxgiDevice final : public DxgiObject<IDXGIDevice> {
public:
    explicit DxgiDevice(GlDevice* device);
    ~DxgiDevice() override;
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetParent(REFIID riid, void** ppParent) override;
    HRESULT GetAdapter(IDXGIAdapter** pAdapter) override;

private:
    GlDevice* device;
};

class DxgiAdapter final : public DxgiObject<IDXGIAdapter> {
public:
    HRESULT GetParent(REFIID riid, void** ppParent) override;
    HRESULT EnumOutputs(UINT Output, IDXGIOutput** ppOutput) override;
};

class DxgiOutput final : public DxgiObject<IDXGIOutput> {
public:
    HRESULT GetParent(REFIID riid, void** ppParent) override;
    HRESULT GetDisplayModeList(DXGI_FORMAT EnumFormat, UINT Flags, UINT* pNumModes, DXGI_MODE_DESC* pDesc) override;
};

class DxgiFactory final : public DxgiObject<IDXGIFactory> {
public:
    HRESULT GetParent(REFIID riid, void** ppParent) override;
    HRESULT EnumAdapters(UINT Adapter, IDXGIAdapter** ppAdapter) override;
    HRESULT MakeWindowAssociation(HWND WindowHandle, UINT Flags) override;
    HRESULT CreateSwapChain(IUnknown* pDevice, DXGI_SWAP_CHAIN_DESC* pDesc, IDXGISwapChain** ppSwapChain) override;
};

// The display modes of SDL display 0 (width, height, refresh rate), smallest first, with
// the desktop mode always among them.
std::vector<DXGI_MODE_DESC> DisplayModes(DXGI_FORMAT format);

} // namespace vellgl
