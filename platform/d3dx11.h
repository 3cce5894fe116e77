// The utility calls the game uses to compile its effect file and to load textures.
#pragma once
#include "platform/unknown.h"

struct ID3D11Device;
struct ID3D11ShaderResourceView;

struct D3D10_SHADER_MACRO {
    LPCSTR Name;
    LPCSTR Definition;
};
struct ID3D10Include;
struct ID3DX11ThreadPump;
struct D3DX11_IMAGE_LOAD_INFO;

// Compiles one entry point of an HLSL source file. On success *ppShader holds code that
// the device's CreateVertexShader / CreatePixelShader / CreateInputLayout accept. Any
// compiler message (errors and warnings alike) is returned as text in *ppErrorMsgs.
HRESULT D3DX11CompileFromFileW(LPCWSTR pSrcFile, const D3D10_SHADER_MACRO* pDefines,
                               ID3D10Include* pInclude, LPCSTR pFunctionName, LPCSTR pProfile,
                               UINT Flags1, UINT Flags2, ID3DX11ThreadPump* pPump,
                               ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs, HRESULT* pHResult);

// Loads a .dds or .png file into a shader-resource view of a new 2-D texture.
HRESULT D3DX11CreateShaderResourceViewFromFileW(ID3D11Device* pDevice, LPCWSTR pSrcFile,
                                                D3DX11_IMAGE_LOAD_INFO* pLoadInfo,
                                                ID3DX11ThreadPump* pPump,
                                                ID3D11ShaderResourceView** ppShaderResourceView,
                                                HRESULT* pHResult);

#define D3DX11CompileFromFile D3DX11CompileFromFileW
#define D3DX11CreateShaderResourceViewFromFile D3DX11CreateShaderResourceViewFromFileW
