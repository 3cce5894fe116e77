// The owner of every pipeline object the whole program shares: the vertex and pixel
// programs of the effect file with their input layouts, the constant buffers and their
// setters, the blend, rasteriser and sampler states, and the shadow map with the light.
// After construction the programs, layouts and the drawing buffers are also published
// as Mediator members of the same names.
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "render/AlphaBlendSwitch.h"
#include "render/ResetBufferMemory.h"

struct ID3D10Blob;

class Shader {
public:
    explicit Shader(bool* result);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // cbufObject, vertex b2: the object matrix, transposed.
    bool SetObjectBuffer(const DirectX::XMFLOAT4X4* matrix);
    bool SetObjectBuffer(const DirectX::XMMATRIX* matrix);
    // cbufFrame, vertex b5: camera position, focus and camera-relative view x projection.
    bool SetCamBuffer(const DirectX::XMMATRIX& viewProj, DirectX::XMFLOAT4 camPosition,
                      DirectX::XMFLOAT4 camFocus);
    // cbufFont, pixel b4: the text colour.
    bool SetFontBuffer(const DirectX::XMFLOAT4* color);
    // cbufReset, vertex b1: a null argument keeps the value given last time.
    bool SetResetBuffer(const DirectX::XMMATRIX* matrix, const DirectX::XMFLOAT4* data);
    // Switches between the blend state and none; repeated requests change nothing.
    bool SetAlphaBlending(bool on);

    // Recomputes and uploads the light (cbufLight, vertex b6; cbufLightVector, pixel b3).
    bool Update();

    ID3D11DepthStencilView* GetShadowMapDepthView() const { return pShadowMapDepthView; }
    ID3D11ShaderResourceView* GetShadowResourceView() const { return pShadowResourceView; }

private:
    bool CreateVertexShadersAndLayouts();
    bool CreatePixelShaders();
    bool CreateConstBuffers();
    bool CreateStates();
    bool CreateShadowMap();

    struct VertexEntry;
    struct PixelEntry;
    bool CreateVertexEntry(const VertexEntry& entry);
    bool CreatePixelEntry(const PixelEntry& entry);
    bool Compile(const char* entry, const char* profile, ID3D10Blob** blob, const wchar_t* callText);
    bool CheckConstantBuffers(ID3D10Blob* blob, const char* entry);
    bool Upload(ID3D11Buffer* buffer, const void* data, UINT size, const wchar_t* mapText);
    void Publish();
    void ReleaseBlobs();

    ID3D11BlendState* pBlendState;
    ID3D10Blob* VSBlob;
    ID3D10Blob* PSBlob;
    ID3D11RasterizerState *pRastStandard, *pRastWireframe;
    ID3D11DepthStencilView* pShadowMapDepthView;
    ID3D11ShaderResourceView* pShadowResourceView;
    ID3D11InputLayout *pInputLayoutPos3Tex2, *pInputLayoutSpriteInstance, *pInputLayoutPos3Nor3,
        *pInputLayoutPos3Nor3Tex2, *pInputLayoutTerrain, *pInputLayoutPos3Nor3Tex2W1Bone2,
        *pInputLayoutInstance, *pInputLayoutPosCol;
    ID3D11VertexShader *pVSPos, *pVSPosTex, *pVSSpriteInstance, *pVSPosNor, *pVSPosNorTex, *pVSTerrain,
        *pVSPosNorTexWBone, *pVSShadow, *pVSInstance, *pVSShadowInstance, *pVSPosCol;
    ID3D11PixelShader *pPSPos, *pPSPosTex, *pPSFont, *pPSSolidModel, *pPSPosNor, *pPSPosNorTex, *pPSClipping,
        *pPSTerrain, *pPSTerrainNoShadow, *pPSEmpty, *pPSPosCol;
    ID3D11Buffer *cbufLightVector, *cbufAnimModel, *cbufReset, *cbufObject, *cbufFont, *cbufFrame, *cbufLight,
        *cbufOnce;

    AlphaBlendSwitch blending;
    ResetBufferMemory resetMemory;
};
