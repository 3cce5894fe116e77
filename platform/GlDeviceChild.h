// Base of every object a GlDevice creates: reference counted, keeps its device (and with
// it the GL context) alive, and answers QueryInterface for its interface chain.
#pragma once
#include <type_traits>

#include "platform/GlDevice.h"

namespace vellgl {

template <typename Interface>
class DeviceChild : public RefCounted<Interface> {
public:
    explicit DeviceChild(GlDevice* owner) : device(owner) { device->AddChild(); }
    ~DeviceChild() override { device->ReleaseChild(); }

    ULONG Release() override {
        device->EnsureCurrent(); // the last release deletes GL objects
        return RefCounted<Interface>::Release();
    }

    void GetDevice(ID3D11Device** ppDevice) override {
        device->AddRef();
        *ppDevice = device;
    }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (!ppvObject) return E_INVALIDARG;
        bool match = riid == __uuidof(Interface) || riid == __uuidof(IUnknown) ||
                     riid == __uuidof(ID3D11DeviceChild);
        if constexpr (std::is_base_of_v<ID3D11Resource, Interface>)
            match = match || riid == __uuidof(ID3D11Resource);
        if constexpr (std::is_base_of_v<ID3D11View, Interface>)
            match = match || riid == __uuidof(ID3D11View);
        if (!match) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        this->AddRef();
        *ppvObject = static_cast<Interface*>(this);
        return S_OK;
    }

protected:
    GlDevice* device;
};

// Keeps a counted reference in `slot`: takes one on the new object, drops the old one.
template <typename T>
void AssignRef(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->AddRef();
    T* old = slot;
    slot = value;
    if (old) old->Release();
}

} // namespace vellgl
