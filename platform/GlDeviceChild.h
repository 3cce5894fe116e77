// Base of every object a GlDevice creates: reference counted, keeps its device (and with
// it the GL context) alive, answers QueryInterface for its interface chain, and carries a
// serial number that no other object of the device ever gets. The context's caches of
// applied GL state key on serials: GL reuses the name of a deleted object, so a name
// cannot tell a new object from the one it replaced.
#pragma once
#include <type_traits>

#include "platform/GlDevice.h"

namespace vellgl {

template <typename Interface>
class DeviceChild : public RefCounted<Interface> {
public:
    explicit DeviceChild(GlDevice* owner) : device(owner), serial(owner->NextSerial()) { device->AddChild(); }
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

    uint64_t Serial() const { return serial; }

protected:
    GlDevice* device;

private:
    uint64_t serial;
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
