// An unskinned mesh with one immutable vertex buffer, one immutable index buffer and an
// optional texture. The mesh comes from a static model file or, when no file is named,
// is the built-in unit cube. Tools draw through Draw(); the instanced terrain models and
// the debug boxes derive from it and issue their own draw calls with its buffers.
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"

class StaticModel {
public:
    // Either path may be null: no texture gives the 24-byte position-normal form, no model
    // file gives the unit cube. *result tells whether everything was created; on failure
    // the error stack holds the reason and the owner deletes the object.
    StaticModel(const wchar_t* textureFilePath, const wchar_t* binFilePath,
                DirectX::XMFLOAT3 position, bool* result);
    ~StaticModel();

    // Draws with the non-instanced programs; the world matrix is W followed by the
    // translation to `position` relative to the camera. Always true.
    bool Draw(const DirectX::XMMATRIX& W);

    DirectX::XMFLOAT3 position;
    UINT indexCount;
    ID3D11Buffer* pVertexBuffer;
    ID3D11Buffer* pIndexBuffer;
    ID3D11ShaderResourceView* pSRtexture;
    bool textured;
    bool fromFile;

private:
    bool LoadModelFromFile(const wchar_t* binFilePath);
    bool CreateVertexBuffer();
    bool CreateIndexBuffer();
};
