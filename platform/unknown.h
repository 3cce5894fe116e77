// The reference-counted interface base shared by every device, view, state and blob object.
#pragma once
#include "platform/wintypes.h"

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Counts references and deletes the object when the last one is released.
template <typename Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++refCount; }
    ULONG Release() override {
        ULONG left = --refCount;
        if (left == 0) delete this;
        return left;
    }
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (riid == __uuidof(Interface)) {
            AddRef();
            *ppvObject = static_cast<Interface*>(this);
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // The references currently held.
    ULONG References() const { return refCount; }

private:
    ULONG refCount = 1;
};

// A block of bytes: compiled shader code or compiler messages.
struct ID3D10Blob : IUnknown {
    virtual void* GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};
typedef ID3D10Blob ID3DBlob;
VELL_DECLARE_IID(IUnknown, 1);
VELL_DECLARE_IID(ID3D10Blob, 2);
