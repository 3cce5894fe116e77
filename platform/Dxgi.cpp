/*
 * Implements the DXGI object chain over SDL and the GL device: a DxgiDevice wraps a GlDevice, its
 * adapter leads to a factory, and the factory creates swap chains for that device. There is one
 * adapter, index 0, and one output, index 0, whose modes come from SDL display 0. Each parent or
 * enumeration call creates a fresh object, so two calls never return the same instance.
 */
#include "platform/Dxgi.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>

#include "platform/DxgiSwapChain.h"

namespace vellgl {

// Holds a reference on the wrapped device for the DxgiDevice's whole lifetime, released in the
// destructor.
DxgiDevice::DxgiDevice(GlDevice* device) : device(device) { device->AddRef(); }

DxgiDevice::~DxgiDevice() { device->Release(); }

// ID3D11Device queries go to the wrapped device, so the DXGI and D3D views answer as one object;
// all other interfaces go to DxgiObject.
HRESULT DxgiDevice::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject && riid == __uuidof(ID3D11Device)) return device->QueryInterface(riid, ppvObject);
    return DxgiObject::QueryInterface(riid, ppvObject);
}

HRESULT DxgiDevice::GetParent(REFIID riid, void** ppParent) {
    if (!ppParent) return E_INVALIDARG;
    if (!(riid == __uuidof(IDXGIAdapter))) {
        *ppParent = nullptr;
        return E_NOINTERFACE;
    }
    *ppParent = static_cast<IDXGIAdapter*>(new DxgiAdapter());
    return S_OK;
}

HRESULT DxgiDevice::GetAdapter(IDXGIAdapter** pAdapter) {
    if (!pAdapter) return E_INVALIDARG;
    *pAdapter = new DxgiAdapter();
    return S_OK;
}

HRESULT DxgiAdapter::GetParent(REFIID riid, void** ppParent) {
    if (!ppParent) return E_INVALIDARG;
    if (!(riid == __uuidof(IDXGIFactory))) {
        *ppParent = nullptr;
        return E_NOINTERFACE;
    }
    *ppParent = static_cast<IDXGIFactory*>(new DxgiFactory());
    return S_OK;
}

// Only output 0 exists, and only while SDL reports at least one display.
HRESULT DxgiAdapter::EnumOutputs(UINT Output, IDXGIOutput** ppOutput) {
    if (!ppOutput) return E_INVALIDARG;
    *ppOutput = nullptr;
    if (Output != 0 || SDL_GetNumVideoDisplays() < 1) return DXGI_ERROR_NOT_FOUND;
    *ppOutput = new DxgiOutput();
    return S_OK;
}

HRESULT DxgiOutput::GetParent(REFIID riid, void** ppParent) {
    if (!ppParent) return E_INVALIDARG;
    if (!(riid == __uuidof(IDXGIAdapter))) {
        *ppParent = nullptr;
        return E_NOINTERFACE;
    }
    *ppParent = static_cast<IDXGIAdapter*>(new DxgiAdapter());
    return S_OK;
}

std::vector<DXGI_MODE_DESC> DisplayModes(DXGI_FORMAT format) {
    std::vector<DXGI_MODE_DESC> modes;
    // Only the two 8-bit RGBA channel orders are listed; any other format gives an empty list.
    if (format != DXGI_FORMAT_R8G8B8A8_UNORM && format != DXGI_FORMAT_B8G8R8A8_UNORM) return modes;
    auto add = [&](const SDL_DisplayMode& m) {
        if (m.w <= 0 || m.h <= 0) return; // headless drivers report an empty mode
        DXGI_MODE_DESC d{};
        d.Width = UINT(m.w);
        d.Height = UINT(m.h);
        // A refresh rate of 0 is left as 0/0; a known one such as 60 becomes 60/1.
        d.RefreshRate = {UINT(m.refresh_rate), m.refresh_rate > 0 ? 1u : 0u};
        d.Format = format;
        d.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE;
        d.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
        // Modes equal in width, height and refresh collapse to one, so SDL entries differing only
        // in pixel format appear once.
        for (const DXGI_MODE_DESC& e : modes)
            if (e.Width == d.Width && e.Height == d.Height && e.RefreshRate.Numerator == d.RefreshRate.Numerator)
                return;
        modes.push_back(d);
    };
    SDL_DisplayMode mode;
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i)
        if (SDL_GetDisplayMode(0, i, &mode) == 0) add(mode);
    // The desktop mode is added last, so it is listed even when the mode list leaves it out; the
    // result is then sorted by width, height and refresh.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) add(mode);
    std::sort(modes.begin(), modes.end(), [](const DXGI_MODE_DESC& a, const DXGI_MODE_DESC& b) {
        return std::make_tuple(a.Width, a.Height, a.RefreshRate.Numerator) <
               std::make_tuple(b.Width, b.Height, b.RefreshRate.Numerator);
    });
    return modes;
}

HRESULT DxgiOutput::GetDisplayModeList(DXGI_FORMAT EnumFormat, UINT, UINT* pNumModes, DXGI_MODE_DESC* pDesc) {
    if (!pNumModes) return DXGI_ERROR_INVALID_CALL;
    const std::vector<DXGI_MODE_DESC> modes = DisplayModes(EnumFormat);
    // With pDesc null only the count is returned; otherwise at most *pNumModes entries are copied,
    // e.g. 5 modes into room for 3 writes 3, sets the count to 3 and returns DXGI_ERROR_MORE_DATA.
    if (!pDesc) {
        *pNumModes = UINT(modes.size());
        return S_OK;
    }
    const UINT written = std::min(*pNumModes, UINT(modes.size()));
    std::copy(modes.begin(), modes.begin() + written, pDesc);
    *pNumModes = written;
    return written < modes.size() ? DXGI_ERROR_MORE_DATA : S_OK;
}

HRESULT DxgiFactory::GetParent(REFIID, void** ppParent) {
    if (!ppParent) return E_INVALIDARG;
    *ppParent = nullptr;
    return E_NOINTERFACE;
}

HRESULT DxgiFactory::EnumAdapters(UINT Adapter, IDXGIAdapter** ppAdapter) {
    if (!ppAdapter) return E_INVALIDARG;
    *ppAdapter = nullptr;
    if (Adapter != 0) return DXGI_ERROR_NOT_FOUND;
    *ppAdapter = new DxgiAdapter();
    return S_OK;
}

// The layer never changes display modes itself, so there is nothing to associate.
HRESULT DxgiFactory::MakeWindowAssociation(HWND, UINT) { return S_OK; }

HRESULT DxgiFactory::CreateSwapChain(IUnknown* pDevice, DXGI_SWAP_CHAIN_DESC* pDesc, IDXGISwapChain** ppSwapChain) {
    if (!pDevice || !pDesc || !ppSwapChain) return DXGI_ERROR_INVALID_CALL;
    *ppSwapChain = nullptr;
    ID3D11Device* d3dDevice = nullptr;
    if (FAILED(pDevice->QueryInterface(__uuidof(ID3D11Device), reinterpret_cast<void**>(&d3dDevice))))
        return DXGI_ERROR_INVALID_CALL;
    GlDevice* device = static_cast<GlDevice*>(d3dDevice);
    HRESULT hr = DxgiSwapChain::Create(device, *pDesc, ppSwapChain);
    // The reference from QueryInterface is released whatever Create returned.
    d3dDevice->Release();
    return hr;
}

} // namespace vellgl
