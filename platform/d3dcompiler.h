// Reflection of compiled shader code: the constant buffers a program uses, with their
// registers, sizes and member offsets. The game checks its own buffer layouts with it.
#pragma once
#include "platform/unknown.h"

enum D3D_SHADER_INPUT_TYPE {
    D3D_SIT_CBUFFER = 0,
};

struct D3D11_SHADER_DESC {
    UINT ConstantBuffers; // constant buffers the program uses
    UINT BoundResources;  // bindings reported: one per constant buffer, in the same order
};

struct D3D11_SHADER_BUFFER_DESC {
    LPCSTR Name;
    UINT Variables;
    UINT Size; // bytes
};

struct D3D11_SHADER_VARIABLE_DESC {
    LPCSTR Name;
    UINT StartOffset; // bytes from the start of the buffer
    UINT Size;        // bytes up to the next member (or the end of the buffer)
};

struct D3D11_SHADER_INPUT_BIND_DESC {
    LPCSTR Name;
    D3D_SHADER_INPUT_TYPE Type;
    UINT BindPoint; // register number
    UINT BindCount;
};

// Owned by the reflection object; valid while it lives.
struct ID3D11ShaderReflectionVariable {
    virtual HRESULT GetDesc(D3D11_SHADER_VARIABLE_DESC* pDesc) = 0;

protected:
    virtual ~ID3D11ShaderReflectionVariable() = default;
};

struct ID3D11ShaderReflectionConstantBuffer {
    virtual HRESULT GetDesc(D3D11_SHADER_BUFFER_DESC* pDesc) = 0;
    // Null for an index past the last member.
    virtual ID3D11ShaderReflectionVariable* GetVariableByIndex(UINT Index) = 0;

protected:
    virtual ~ID3D11ShaderReflectionConstantBuffer() = default;
};

struct ID3D11ShaderReflection : IUnknown {
    virtual HRESULT GetDesc(D3D11_SHADER_DESC* pDesc) = 0;
    // Null for an index past the last buffer.
    virtual ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT Index) = 0;
    virtual HRESULT GetResourceBindingDesc(UINT ResourceIndex, D3D11_SHADER_INPUT_BIND_DESC* pDesc) = 0;
};
VELL_DECLARE_IID(ID3D11ShaderReflection, 130);
#define IID_ID3D11ShaderReflection __uuidof(ID3D11ShaderReflection)

// Reads compiled code made by D3DX11CompileFromFile. Fails with E_INVALIDARG on damaged
// code and E_NOINTERFACE for any interface but ID3D11ShaderReflection.
HRESULT D3DReflect(const void* pSrcData, SIZE_T SrcDataSize, REFIID pInterface, void** ppReflector);
