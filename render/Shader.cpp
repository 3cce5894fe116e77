/*
 * Compiles every vertex and pixel program from resources//sh11.fx and checks each program's
 * constant buffers against the game's buffer layouts. It then creates the dynamic constant
 * buffers, the blend, rasterizer and sampler states and the shadow-map depth texture, and
 * publishes programs, layouts and some buffers through Mediator. The construction steps run in a
 * fixed order and stop at the first failure. After construction, each setter fills a CPU image,
 * writes it into its buffer with Map(discard) and rebinds it: object to vertex b2, reset b1, frame
 * b5, light b6, light vector to pixel b3, font b4, once b7.
 */
#include "render/Shader.h"

#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "platform/d3dcompiler.h"
#include "platform/d3dx11.h"
#include "platform/win32.h"
#include "render/BufferDesc.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/ShaderBuffers.h"

#include <cstring>
#include <string>

using namespace DirectX;

namespace {

// Per-vertex position then texture coordinate; the offsets follow the byte sizes, giving a 20-byte
// stride.
const D3D11_INPUT_ELEMENT_DESC elementDescPosTex[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};
// Slot 0 carries the quad vertices and slot 1 carries the instances with step rate 1, so each
// instance reads the next 20-byte element of slot 1: a 12-byte position, then two colour floats at
// 12.
const D3D11_INPUT_ELEMENT_DESC elementDescSpriteInstance[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"INSTANCEPOS", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    {"INSTANCECOLOR", 0, DXGI_FORMAT_R32G32_FLOAT, 1, 12, D3D11_INPUT_PER_INSTANCE_DATA, 1},
};
const D3D11_INPUT_ELEMENT_DESC elementDescPosNor[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};
const D3D11_INPUT_ELEMENT_DESC elementDescPosNorTex[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0},
};
// Position, normal and tangent take 12 bytes each, then three float2 texture sets at 36, 44 and
// 52, for a 60-byte vertex.
const D3D11_INPUT_ELEMENT_DESC elementDescTerrain[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TANGENT", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 36, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 0, 44, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 2, DXGI_FORMAT_R32G32_FLOAT, 0, 52, D3D11_INPUT_PER_VERTEX_DATA, 0},
};
// One weight float at 32 and two unsigned bone indices at 36 give a 44-byte vertex.
const D3D11_INPUT_ELEMENT_DESC elementDescPosNorTexWBone[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"WEIGHTS", 0, DXGI_FORMAT_R32_FLOAT, 0, 32, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"BONEINDICES", 0, DXGI_FORMAT_R32G32_UINT, 0, 36, D3D11_INPUT_PER_VERTEX_DATA, 0},
};
// The instance stream holds a position, one colour float at 12 and a float2 colour at 16, for a
// 24-byte instance.
const D3D11_INPUT_ELEMENT_DESC elementDescInstance[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"INSTANCEPOS", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    {"INSTANCECOLOR", 0, DXGI_FORMAT_R32_FLOAT, 1, 12, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    {"INSTANCECOLOR", 1, DXGI_FORMAT_R32G32_FLOAT, 1, 16, D3D11_INPUT_PER_INSTANCE_DATA, 1},
};
const D3D11_INPUT_ELEMENT_DESC elementDescPosCol[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// Nulls the pointer after releasing it, so a second call on the same member does nothing. The
// destructor and ReleaseBlobs depend on this.
template <typename T>
void SafeRelease(T** object) {
    if (*object) {
        (*object)->Release();
        *object = nullptr;
    }
}

std::wstring Widen(const char* text) {
    std::wstring wide;
    // Copies byte by byte into the wide string without decoding any multibyte encoding. The
    // unsigned char cast keeps bytes of 128 and above from turning negative.
    for (const char* c = text; *c; ++c) wide += wchar_t(static_cast<unsigned char>(*c));
    return wide;
}

// Compiler messages arrive as bytes; the box shows them as they are.
std::wstring MessageText(ID3D10Blob* messages) {
    const char* bytes = static_cast<const char*>(messages->GetBufferPointer());
    // strnlen stops at the blob's size, so a message without a terminating null is not read past
    // its buffer.
    return Widen(std::string(bytes, strnlen(bytes, messages->GetBufferSize())).c_str());
}

// Any stage other than Vertex is named pixel.
const wchar_t* StageName(ShaderStageKind stage) { return stage == ShaderStageKind::Vertex ? L"vertex" : L"pixel"; }

} // namespace

// One vertex program: its entry, member, and the input layout created with its code.
struct Shader::VertexEntry {
    // Entry-point name in sh11.fx.
    const char* entry;
    // Member name quoted in error text.
    const wchar_t* member;
    // Receives the created program.
    ID3D11VertexShader** program;
    // Null means the program gets no input layout.
    const D3D11_INPUT_ELEMENT_DESC* elements;
    UINT elementCount;
    // Table and member names, used only in the error text for a failed layout.
    const wchar_t* elementsName;
    const wchar_t* layoutMember;
    // Receives the created layout.
    ID3D11InputLayout** layout;
};

struct Shader::PixelEntry {
    const char* entry;
    const wchar_t* member;
    ID3D11PixelShader** program;
};

// Every pointer starts null, so the destructor's SafeRelease calls skip whatever a failed
// construction never created.
Shader::Shader(bool* result)
    : pBlendState(nullptr), VSBlob(nullptr), PSBlob(nullptr), pRastStandard(nullptr), pRastWireframe(nullptr),
      pShadowMapDepthView(nullptr), pShadowResourceView(nullptr), pInputLayoutPos3Tex2(nullptr),
      pInputLayoutSpriteInstance(nullptr), pInputLayoutPos3Nor3(nullptr), pInputLayoutPos3Nor3Tex2(nullptr),
      pInputLayoutTerrain(nullptr), pInputLayoutPos3Nor3Tex2W1Bone2(nullptr), pInputLayoutInstance(nullptr),
      pInputLayoutPosCol(nullptr), pVSPos(nullptr), pVSPosTex(nullptr), pVSSpriteInstance(nullptr),
      pVSPosNor(nullptr), pVSPosNorTex(nullptr), pVSTerrain(nullptr), pVSPosNorTexWBone(nullptr),
      pVSShadow(nullptr), pVSInstance(nullptr), pVSShadowInstance(nullptr), pVSPosCol(nullptr), pPSPos(nullptr),
      pPSPosTex(nullptr), pPSFont(nullptr), pPSSolidModel(nullptr), pPSPosNor(nullptr), pPSPosNorTex(nullptr),
      pPSClipping(nullptr), pPSTerrain(nullptr), pPSTerrainNoShadow(nullptr), pPSEmpty(nullptr),
      pPSPosCol(nullptr), cbufLightVector(nullptr), cbufAnimModel(nullptr), cbufReset(nullptr),
      cbufObject(nullptr), cbufFont(nullptr), cbufFrame(nullptr), cbufLight(nullptr), cbufOnce(nullptr) {
    // Each step needs the device from Mediator. A failure stops the sequence and sets *result to
    // false. Publish and Mediator::shader are reached only when all five steps succeed.
    if (!CreateVertexShadersAndLayouts()) {
        Mediator::errors->Push(L"CreateVertexShadersAndLayouts()");
        *result = false;
        return;
    }
    if (!CreatePixelShaders()) {
        Mediator::errors->Push(L"CreatePixelShaders()");
        *result = false;
        return;
    }
    if (!CreateConstBuffers()) {
        Mediator::errors->Push(L"CreateConstBuffers()");
        *result = false;
        return;
    }
    if (!CreateStates()) {
        Mediator::errors->Push(L"CreateStates()");
        *result = false;
        return;
    }
    if (!CreateShadowMap()) {
        Mediator::errors->Push(L"CreateShadowMap()");
        *result = false;
        return;
    }
    Publish();
    Mediator::shader = this;
    *result = true;
}

// Releases every program, layout, buffer, state and view this object holds, whether construction
// finished or stopped partway. The samplers are absent because they were released right after
// binding.
Shader::~Shader() {
    ReleaseBlobs();
    for (ID3D11Buffer** buffer : {&cbufLightVector, &cbufAnimModel, &cbufReset, &cbufObject, &cbufFont, &cbufFrame,
                                  &cbufLight, &cbufOnce})
        SafeRelease(buffer);
    for (ID3D11VertexShader** program : {&pVSPos, &pVSPosTex, &pVSSpriteInstance, &pVSPosNor, &pVSPosNorTex,
                                         &pVSTerrain, &pVSPosNorTexWBone, &pVSShadow, &pVSInstance,
                                         &pVSShadowInstance, &pVSPosCol})
        SafeRelease(program);
    for (ID3D11PixelShader** program : {&pPSPos, &pPSPosTex, &pPSFont, &pPSSolidModel, &pPSPosNor, &pPSPosNorTex,
                                        &pPSClipping, &pPSTerrain, &pPSTerrainNoShadow, &pPSEmpty, &pPSPosCol})
        SafeRelease(program);
    for (ID3D11InputLayout** layout : {&pInputLayoutPos3Tex2, &pInputLayoutSpriteInstance, &pInputLayoutPos3Nor3,
                                       &pInputLayoutPos3Nor3Tex2, &pInputLayoutTerrain,
                                       &pInputLayoutPos3Nor3Tex2W1Bone2, &pInputLayoutInstance, &pInputLayoutPosCol})
        SafeRelease(layout);
    SafeRelease(&pBlendState);
    SafeRelease(&pRastStandard);
    SafeRelease(&pRastWireframe);
    SafeRelease(&pShadowResourceView);
    SafeRelease(&pShadowMapDepthView);
}

// ---------------------------------------------------------------------------------------
// Programs and input layouts
// ---------------------------------------------------------------------------------------

bool Shader::CreateVertexShadersAndLayouts() {
// Expands to five initialisers: the table, its element count, the table name and the member name
// as wide strings, and the member's address.
#define VELL_LAYOUT(table, member) table, ARRAYSIZE(table), L## #table, L## #member, &member
    // The three entries with null elements (VSPos, VSShadow, VSShadowInstance) get a program but
    // no input layout.
    const VertexEntry entries[] = {
        {"VSPos", L"pVSPos", &pVSPos, nullptr, 0, nullptr, nullptr, nullptr},
        {"VSPosTex", L"pVSPosTex", &pVSPosTex, VELL_LAYOUT(elementDescPosTex, pInputLayoutPos3Tex2)},
        {"VSSpriteInstance", L"pVSSpriteInstance", &pVSSpriteInstance,
         VELL_LAYOUT(elementDescSpriteInstance, pInputLayoutSpriteInstance)},
        {"VSPosNor", L"pVSPosNor", &pVSPosNor, VELL_LAYOUT(elementDescPosNor, pInputLayoutPos3Nor3)},
        {"VSPosNorTex", L"pVSPosNorTex", &pVSPosNorTex, VELL_LAYOUT(elementDescPosNorTex, pInputLayoutPos3Nor3Tex2)},
        {"VSTerrain", L"pVSTerrain", &pVSTerrain, VELL_LAYOUT(elementDescTerrain, pInputLayoutTerrain)},
        {"VSPosNorTexWBone", L"pVSPosNorTexWBone", &pVSPosNorTexWBone,
         VELL_LAYOUT(elementDescPosNorTexWBone, pInputLayoutPos3Nor3Tex2W1Bone2)},
        {"VSShadow", L"pVSShadow", &pVSShadow, nullptr, 0, nullptr, nullptr, nullptr},
        {"VSInstance", L"pVSInstance", &pVSInstance, VELL_LAYOUT(elementDescInstance, pInputLayoutInstance)},
        {"VSShadowInstance", L"pVSShadowInstance", &pVSShadowInstance, nullptr, 0, nullptr, nullptr, nullptr},
        {"VSPosCol", L"pVSPosCol", &pVSPosCol, VELL_LAYOUT(elementDescPosCol, pInputLayoutPosCol)},
    };
#undef VELL_LAYOUT
    // Stops at the first entry that fails. Programs and layouts created before it stay in their
    // members until the destructor releases them.
    for (const VertexEntry& entry : entries)
        if (!CreateVertexEntry(entry)) return false;
    return true;
}

bool Shader::CreatePixelShaders() {
    const PixelEntry entries[] = {
        {"PSPos", L"pPSPos", &pPSPos},
        {"PSPosTex", L"pPSPosTex", &pPSPosTex},
        {"PSFont", L"pPSFont", &pPSFont},
        {"PSSolid", L"pPSSolidModel", &pPSSolidModel},
        {"PSPosNor", L"pPSPosNor", &pPSPosNor},
        {"PSPosNorTex", L"pPSPosNorTex", &pPSPosNorTex},
        {"PSClipping", L"pPSClipping", &pPSClipping},
        {"PSTerrain", L"pPSTerrain", &pPSTerrain},
        {"PSTerrainNoShadow", L"pPSTerrainNoShadow", &pPSTerrainNoShadow},
        {"PSEmpty", L"pPSEmpty", &pPSEmpty},
        {"PSPosCol", L"pPSPosCol", &pPSPosCol},
    };
    for (const PixelEntry& entry : entries)
        if (!CreatePixelEntry(entry)) return false;
    return true;
}

bool Shader::CreateVertexEntry(const VertexEntry& entry) {
    // Picks the shader model 5 profile on feature level 11_0 and above, and 4_0 otherwise.
    const char* profilePointerVS = Mediator::featureLevel >= D3D_FEATURE_LEVEL_11_0 ? "vs_5_0" : "vs_4_0";
    // Used only as the error text when compilation fails; it spells out the call being made.
    const std::wstring compileText = L"D3DX11CompileFromFile(L\"resources//sh11.fx\", NULL, NULL, \"" +
                                     Widen(entry.entry) +
                                     L"\", profilePointerVS, shaderFlags, 0, NULL, &VSBlob, &pErrorMsg, NULL)";
    // On success the compiled code sits in VSBlob, which must be null here. Every path below
    // releases it before returning, so the next entry starts with a null VSBlob.
    if (!Compile(entry.entry, profilePointerVS, &VSBlob, compileText.c_str())) return false;
    if (FAILED(Mediator::pDev->CreateVertexShader(VSBlob->GetBufferPointer(), VSBlob->GetBufferSize(), NULL,
                                                  entry.program))) {
        const std::wstring text =
            L"Mediator::pDev->CreateVertexShader(VSBlob->GetBufferPointer(), VSBlob->GetBufferSize(), NULL, &" +
            std::wstring(entry.member) + L")";
        Mediator::errors->Push(text.c_str());
        ReleaseBlobs();
        return false;
    }
    // The layout is validated against the input signature in this program's code, so it has to be
    // created from the same blob as the program.
    if (entry.elements &&
        FAILED(Mediator::pDev->CreateInputLayout(entry.elements, entry.elementCount, VSBlob->GetBufferPointer(),
                                                 VSBlob->GetBufferSize(), entry.layout))) {
        const std::wstring table(entry.elementsName);
        const std::wstring text = L"Mediator::pDev->CreateInputLayout(" + table + L", ARRAYSIZE(" + table +
                                  L"), VSBlob->GetBufferPointer(), VSBlob->GetBufferSize(), &" +
                                  std::wstring(entry.layoutMember) + L")";
        Mediator::errors->Push(text.c_str());
        ReleaseBlobs();
        return false;
    }
    // The compiled code is no longer needed once the program and its layout exist.
    ReleaseBlobs();
    return true;
}

bool Shader::CreatePixelEntry(const PixelEntry& entry) {
    const char* profilePointerPS = Mediator::featureLevel >= D3D_FEATURE_LEVEL_11_0 ? "ps_5_0" : "ps_4_0";
    const std::wstring compileText = L"D3DX11CompileFromFile(L\"resources//sh11.fx\", NULL, NULL, \"" +
                                     Widen(entry.entry) +
                                     L"\", profilePointerPS, shaderFlags, 0, NULL, &PSBlob, &pErrorMsg, NULL)";
    // Pixel programs follow the same steps as vertex ones, but with PSBlob and no input layout.
    if (!Compile(entry.entry, profilePointerPS, &PSBlob, compileText.c_str())) return false;
    if (FAILED(Mediator::pDev->CreatePixelShader(PSBlob->GetBufferPointer(), PSBlob->GetBufferSize(), NULL,
                                                 entry.program))) {
        const std::wstring text =
            L"Mediator::pDev->CreatePixelShader(PSBlob->GetBufferPointer(), PSBlob->GetBufferSize(), NULL, &" +
            std::wstring(entry.member) + L")";
        Mediator::errors->Push(text.c_str());
        ReleaseBlobs();
        return false;
    }
    ReleaseBlobs();
    return true;
}

// Compiles one entry into *blob. Compiler messages, warnings included, are shown in
// their own box and stop start-up; a failed compilation also pushes its call text.
bool Shader::Compile(const char* entry, const char* profile, ID3D10Blob** blob, const wchar_t* callText) {
    const UINT shaderFlags = 0;
    ID3D10Blob* pErrorMsg = nullptr;
    const HRESULT hr = D3DX11CompileFromFile(L"resources//sh11.fx", NULL, NULL, entry, profile, shaderFlags, 0,
                                             NULL, blob, &pErrorMsg, NULL);
    // When compilation fails and also returns messages, the box is shown and execution falls
    // through to push the call text below.
    if (pErrorMsg) {
        MessageBoxW(NULL, MessageText(pErrorMsg).c_str(), NULL, MB_OK);
        pErrorMsg->Release();
        if (SUCCEEDED(hr)) {
            ReleaseBlobs();
            return false;
        }
    }
    if (FAILED(hr)) {
        Mediator::errors->Push(callText);
        ReleaseBlobs();
        return false;
    }
    // Even a program that compiled cleanly is rejected when its constant buffers disagree with the
    // game's layouts.
    if (!CheckConstantBuffers(*blob, entry)) {
        ReleaseBlobs();
        return false;
    }
    return true;
}

// Every constant buffer a program reads must sit in the register and stage the game binds
// it to, with the size and member offsets of the game's own buffer image.
bool Shader::CheckConstantBuffers(ID3D10Blob* blob, const char* entry) {
    // The stage is taken from the entry name's first letter. Every vertex entry in the tables
    // starts with V and every pixel entry with P.
    const ShaderStageKind stage = entry[0] == 'V' ? ShaderStageKind::Vertex : ShaderStageKind::Pixel;
    const std::wstring where = L" in " + Widen(entry);
    ID3D11ShaderReflection* reflection = nullptr;
    if (FAILED(D3DReflect(blob->GetBufferPointer(), blob->GetBufferSize(), IID_ID3D11ShaderReflection,
                          (void**)&reflection))) {
        Mediator::errors->Push((L"D3DReflect(blob->GetBufferPointer(), blob->GetBufferSize(), "
                                L"IID_ID3D11ShaderReflection, (void**)&reflection)" +
                                where)
                                   .c_str());
        return false;
    }
    D3D11_SHADER_DESC shaderDesc;
    reflection->GetDesc(&shaderDesc);
    std::wstring mismatch;
    // Stops at the first mismatch, so only one problem is reported per program.
    for (UINT i = 0; i < shaderDesc.ConstantBuffers && mismatch.empty(); ++i) {
        D3D11_SHADER_INPUT_BIND_DESC bindDesc;
        D3D11_SHADER_BUFFER_DESC bufferDesc;
        reflection->GetResourceBindingDesc(i, &bindDesc);
        ID3D11ShaderReflectionConstantBuffer* buffer = reflection->GetConstantBufferByIndex(i);
        buffer->GetDesc(&bufferDesc);
        const std::wstring name = Widen(bufferDesc.Name) + L" (" + StageName(stage) + L" b" +
                                  std::to_wstring(bindDesc.BindPoint) + L")" + where;
        const ConstantBufferLayout* layout = nullptr;
        // Looks up the game's layout for the same stage and register; when several match, the last
        // one wins.
        for (const ConstantBufferLayout& candidate : constantBufferLayouts)
            if (candidate.stage == stage && candidate.slot == bindDesc.BindPoint) layout = &candidate;
        if (!layout) {
            mismatch = name + L": no constant buffer is bound there";
        } else if (bufferDesc.Size != layout->size) {
            mismatch = name + L": " + std::to_wstring(bufferDesc.Size) + L" bytes, " + layout->name + L" has " +
                       std::to_wstring(layout->size);
        } else if (bufferDesc.Variables != layout->memberCount) {
            mismatch = name + L": " + std::to_wstring(bufferDesc.Variables) + L" members, " + layout->name +
                       L" has " + std::to_wstring(layout->memberCount);
        } else {
            for (UINT m = 0; m < layout->memberCount && mismatch.empty(); ++m) {
                D3D11_SHADER_VARIABLE_DESC variableDesc;
                buffer->GetVariableByIndex(m)->GetDesc(&variableDesc);
                if (variableDesc.StartOffset != layout->memberOffsets[m])
                    mismatch = name + L": member " + Widen(variableDesc.Name) + L" at byte " +
                               std::to_wstring(variableDesc.StartOffset) + L", " + layout->name + L" has it at " +
                               std::to_wstring(layout->memberOffsets[m]);
            }
        }
    }
    // Released before the result is reported, so both the success and mismatch paths free the
    // reflection.
    reflection->Release();
    if (!mismatch.empty()) {
        Mediator::errors->Push(mismatch.c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Constant buffers and states
// ---------------------------------------------------------------------------------------

bool Shader::CreateConstBuffers() {
    // Pairs a buffer member with the byte size of its CPU image and the text pushed if creation
    // fails.
    struct BufferEntry {
        ID3D11Buffer** buffer;
        UINT size;
        const wchar_t* text;
    };
    const BufferEntry buffers[] = {
        {&cbufLightVector, sizeof(CbLightVector), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufLightVector)"},
        {&cbufAnimModel, sizeof(CbAnimModel), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufAnimModel)"},
        {&cbufReset, sizeof(CbReset), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufReset)"},
        {&cbufObject, sizeof(CbObject), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufObject)"},
        {&cbufFont, sizeof(CbFont), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufFont)"},
        {&cbufFrame, sizeof(CbFrame), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufFrame)"},
        {&cbufLight, sizeof(CbLight), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufLight)"},
        {&cbufOnce, sizeof(CbOnce), L"Mediator::pDev->CreateBuffer(&cbbd, NULL, &cbufOnce)"},
    };
    for (const BufferEntry& entry : buffers) {
        // Dynamic with CPU write access, so that Upload can rewrite the whole buffer with
        // Map(discard). D3D11 requires a constant buffer's size to be a multiple of 16, so each
        // image's sizeof must be one.
        D3D11_BUFFER_DESC cbbd = DynamicBufferDesc(entry.size, D3D11_BIND_CONSTANT_BUFFER);
        // A failure leaves the buffers created so far in their members for the destructor.
        if (FAILED(Mediator::pDev->CreateBuffer(&cbbd, NULL, entry.buffer))) {
            Mediator::errors->Push(entry.text);
            return false;
        }
    }
    // cbufOnce is filled only here, with the shadow map size, and bound to pixel slot 7 once for
    // the program's lifetime.
    CbOnce once;
    once.shadowMapSize = XMFLOAT4(float(Const::shadowMapSize.x), float(Const::shadowMapSize.y), 0.0f, 0.0f);
    if (!Upload(cbufOnce, &once, sizeof(once),
                L"Mediator::pDevContext->Map(cbufOnce, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    Mediator::pDevContext->PSSetConstantBuffers(7, 1, &cbufOnce);
    return true;
}

bool Shader::CreateStates() {
    D3D11_BLEND_DESC blendDesc = {};
    blendDesc.AlphaToCoverageEnable = FALSE;
    blendDesc.IndependentBlendEnable = FALSE;
    // Standard over blending: colour = source × source alpha + destination × (1 − source alpha),
    // while the written alpha is the source alpha. A red source with alpha 0.25 over blue gives
    // 0.25 red plus 0.75 blue.
    blendDesc.RenderTarget[0].BlendEnable = TRUE;
    blendDesc.RenderTarget[0].SrcBlend = D3D11_BLEND_SRC_ALPHA;
    blendDesc.RenderTarget[0].DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    blendDesc.RenderTarget[0].BlendOp = D3D11_BLEND_OP_ADD;
    blendDesc.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_ONE;
    blendDesc.RenderTarget[0].DestBlendAlpha = D3D11_BLEND_ZERO;
    blendDesc.RenderTarget[0].BlendOpAlpha = D3D11_BLEND_OP_ADD;
    blendDesc.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    if (FAILED(Mediator::pDev->CreateBlendState(&blendDesc, &pBlendState))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBlendState(&blendDesc, &pBlendState)");
        return false;
    }

    D3D11_RASTERIZER_DESC rastDesc = {};
    rastDesc.FillMode = D3D11_FILL_SOLID;
    // With FrontCounterClockwise false, clockwise triangles count as front faces and culling, when
    // on, drops counter-clockwise ones.
    rastDesc.CullMode = Const::backfaceCulling ? D3D11_CULL_BACK : D3D11_CULL_NONE;
    rastDesc.FrontCounterClockwise = FALSE;
    // Depth is clamped rather than clipped in both states. This is what lets a shadow caster in
    // front of the light's near plane still write the nearest depth, as LightBoxTest expects.
    rastDesc.DepthClipEnable = FALSE;
    if (FAILED(Mediator::pDev->CreateRasterizerState(&rastDesc, &pRastStandard))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateRasterizerState(&rastDesc, &pRastStandard)");
        return false;
    }
    // The wireframe state reuses the same description, changing only the fill mode.
    rastDesc.FillMode = D3D11_FILL_WIREFRAME;
    if (FAILED(Mediator::pDev->CreateRasterizerState(&rastDesc, &pRastWireframe))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateRasterizerState(&rastDesc, &pRastWireframe)");
        return false;
    }
    // The choice is made once, at start-up.
    Mediator::pDevContext->RSSetState(Const::wireframe ? pRastWireframe : pRastStandard);

    ID3D11SamplerState* pSampState = nullptr;
    D3D11_SAMPLER_DESC sampDesc = {};
    // Sampler s0 is for ordinary textures: anisotropic or trilinear as Const chooses, with
    // mirrored addressing on every axis.
    sampDesc.Filter = Const::anisotropicFiltering ? D3D11_FILTER_ANISOTROPIC : D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    sampDesc.AddressU = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.AddressV = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.AddressW = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.MipLODBias = 0.0f;
    sampDesc.MaxAnisotropy = 1;
    sampDesc.ComparisonFunc = D3D11_COMPARISON_NEVER;
    sampDesc.BorderColor[0] = 1.0f;
    sampDesc.BorderColor[1] = 0.0f;
    sampDesc.BorderColor[2] = 0.0f;
    sampDesc.BorderColor[3] = 1.0f;
    sampDesc.MinLOD = 0.0f;
    sampDesc.MaxLOD = D3D11_FLOAT32_MAX;
    if (FAILED(Mediator::pDev->CreateSamplerState(&sampDesc, &pSampState))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateSamplerState(&sampDesc, &pSampState)");
        return false;
    }
    Mediator::pDevContext->PSSetSamplers(0, 1, &pSampState);
    // The context keeps its own reference to a bound sampler, so the local one is dropped and the
    // object holds no sampler members.
    pSampState->Release();

    sampDesc = {};
    // Sampler s1 is a comparison sampler for the shadow map. Each lookup compares a reference
    // depth with the stored one using less-or-equal and returns the filtered share of texels that
    // pass.
    sampDesc.Filter = D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR;
    sampDesc.AddressU = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.AddressV = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.AddressW = D3D11_TEXTURE_ADDRESS_MIRROR;
    sampDesc.ComparisonFunc = D3D11_COMPARISON_LESS_EQUAL;
    if (FAILED(Mediator::pDev->CreateSamplerState(&sampDesc, &pSampState))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateSamplerState(&sampDesc, &pSampState)");
        return false;
    }
    Mediator::pDevContext->PSSetSamplers(1, 1, &pSampState);
    pSampState->Release();
    return true;
}

// ---------------------------------------------------------------------------------------
// Shadow map and light
// ---------------------------------------------------------------------------------------

bool Shader::CreateShadowMap() {
    ID3D11Texture2D* pShadowTexture = nullptr;
    D3D11_TEXTURE2D_DESC textDesc = {};
    textDesc.Width = Const::shadowMapSize.x;
    textDesc.Height = Const::shadowMapSize.y;
    textDesc.MipLevels = 1;
    textDesc.ArraySize = 1;
    // A typeless format lets one texture be viewed both as a 32-bit float depth target and as a
    // 32-bit float shader resource.
    textDesc.Format = DXGI_FORMAT_R32_TYPELESS;
    textDesc.SampleDesc.Count = 1;
    textDesc.SampleDesc.Quality = 0;
    textDesc.Usage = D3D11_USAGE_DEFAULT;
    textDesc.BindFlags = D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE;
    if (FAILED(Mediator::pDev->CreateTexture2D(&textDesc, NULL, &pShadowTexture))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateTexture2D(&textDesc, NULL, &pShadowTexture)");
        return false;
    }
    D3D11_DEPTH_STENCIL_VIEW_DESC dsvDesc = {};
    dsvDesc.Format = DXGI_FORMAT_D32_FLOAT;
    dsvDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    dsvDesc.Texture2D.MipSlice = 0;
    if (FAILED(Mediator::pDev->CreateDepthStencilView(pShadowTexture, &dsvDesc, &pShadowMapDepthView))) {
        Mediator::errors->Push(
            L"Mediator::pDev->CreateDepthStencilView(pShadowTexture, &dsvDesc, &pShadowMapDepthView)");
        // On failure the texture is released here; a view created earlier stays in its member for
        // the destructor.
        pShadowTexture->Release();
        return false;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC srvDesc = {};
    srvDesc.Format = DXGI_FORMAT_R32_FLOAT;
    srvDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    srvDesc.Texture2D.MostDetailedMip = 0;
    srvDesc.Texture2D.MipLevels = 1;
    if (FAILED(Mediator::pDev->CreateShaderResourceView(pShadowTexture, &srvDesc, &pShadowResourceView))) {
        Mediator::errors->Push(
            L"Mediator::pDev->CreateShaderResourceView(pShadowTexture, &srvDesc, &pShadowResourceView)");
        pShadowTexture->Release();
        return false;
    }
    // The views hold their own references to the texture, so the local one is no longer needed.
    pShadowTexture->Release();
    return true;
}

// The light follows the camera focus. While playing, the camera has just taken the hero's
// position as its focus when the light updates, so the light stands at the hero.
bool Shader::Update() {
    // Each call rebuilds the light from the camera's current focus and position, so it must run
    // after the camera has updated for the frame.
    const LightMatrices light = ComputeLight(Mediator::camera->GetCamFocus(), Mediator::camera->GetCamPosition());
    CbLight lightData;
    StoreTransposed(&lightData.lightViewRelative, light.viewRelative);
    StoreTransposed(&lightData.lightView, light.view);
    StoreTransposed(&lightData.lightProj, light.proj);
    if (!Upload(cbufLight, &lightData, sizeof(lightData),
                L"Mediator::pDevContext->Map(cbufLight, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    // The light matrices go to vertex slot b6 and the direction to pixel slot b3, rebound on every
    // update.
    Mediator::pDevContext->VSSetConstantBuffers(6, 1, &cbufLight);

    CbLightVector direction;
    direction.lightDirection = light.direction;
    if (!Upload(cbufLightVector, &direction, sizeof(direction),
                L"Mediator::pDevContext->Map(cbufLightVector, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    Mediator::pDevContext->PSSetConstantBuffers(3, 1, &cbufLightVector);
    return true;
}

// ---------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------

bool Shader::Upload(ID3D11Buffer* buffer, const void* data, UINT size, const wchar_t* mapText) {
    D3D11_MAPPED_SUBRESOURCE mappedData;
    // Discard hands back fresh memory, so the whole image is written each time. size must not
    // exceed the buffer's width, which holds because callers pass the sizeof of the same image the
    // buffer was created for.
    if (FAILED(Mediator::pDevContext->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData))) {
        Mediator::errors->Push(mapText);
        return false;
    }
    std::memcpy(mappedData.pData, data, size);
    Mediator::pDevContext->Unmap(buffer, 0);
    return true;
}

bool Shader::SetObjectBuffer(const XMFLOAT4X4* matrix) {
    // Loads the stored matrix and forwards it to the XMMATRIX overload.
    const XMMATRIX loaded = XMLoadFloat4x4(matrix);
    return SetObjectBuffer(&loaded);
}

bool Shader::SetObjectBuffer(const XMMATRIX* matrix) {
    CbObject object;
    // Rebinds vertex slot b2 after each write, so every draw sees the last object matrix uploaded.
    StoreTransposed(&object.objectMatrix, *matrix);
    if (!Upload(cbufObject, &object, sizeof(object),
                L"Mediator::pDevContext->Map(cbufObject, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    Mediator::pDevContext->VSSetConstantBuffers(2, 1, &cbufObject);
    return true;
}

bool Shader::SetCamBuffer(const XMMATRIX& viewProj, XMFLOAT4 camPosition, XMFLOAT4 camFocus) {
    CbFrame frame;
    frame.camPosition = camPosition;
    frame.camFocus = camFocus;
    // The frame image holds the camera position and focus with w = 1, plus the view-projection the
    // caller passes.
    StoreTransposed(&frame.viewProj, viewProj);
    if (!Upload(cbufFrame, &frame, sizeof(frame),
                L"Mediator::pDevContext->Map(cbufFrame, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    Mediator::pDevContext->VSSetConstantBuffers(5, 1, &cbufFrame);
    return true;
}

bool Shader::SetFontBuffer(const XMFLOAT4* color) {
    CbFont font;
    font.color = *color;
    if (!Upload(cbufFont, &font, sizeof(font),
                L"Mediator::pDevContext->Map(cbufFont, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    Mediator::pDevContext->PSSetConstantBuffers(4, 1, &cbufFont);
    return true;
}

bool Shader::SetResetBuffer(const XMMATRIX* matrix, const XMFLOAT4* data) {
    // Only the non-null argument changes the remembered image, but the whole image is uploaded.
    // The camera passes only a matrix, so the screen data set last by the menu is written again
    // unchanged.
    resetMemory.Remember(matrix, data);
    CbReset reset;
    resetMemory.Write(&reset);
    if (!Upload(cbufReset, &reset, sizeof(reset),
                L"Mediator::pDevContext->Map(cbufReset, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)"))
        return false;
    Mediator::pDevContext->VSSetConstantBuffers(1, 1, &cbufReset);
    return true;
}

bool Shader::SetAlphaBlending(bool on) {
    // When the state would not change, or Const::alphaBlending forbids switching, nothing reaches
    // the device and true is still returned. This setter never reports a failure.
    if (!blending.Request(on, Const::alphaBlending)) return true;
    const FLOAT blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A null blend state restores D3D11's default of no blending.
    Mediator::pDevContext->OMSetBlendState(on ? pBlendState : NULL, blendFactor, 16777215);
    return true;
}

// ---------------------------------------------------------------------------------------

void Shader::Publish() {
    // Mediator receives plain copies of the pointers, and this Shader remains their owner. Only
    // five of the eight constant buffers are published; cbufLightVector, cbufLight and cbufOnce
    // are written only by this class.
    Mediator::pInputLayoutPos3Tex2 = pInputLayoutPos3Tex2;
    Mediator::pInputLayoutSpriteInstance = pInputLayoutSpriteInstance;
    Mediator::pInputLayoutPos3Nor3 = pInputLayoutPos3Nor3;
    Mediator::pInputLayoutPos3Nor3Tex2 = pInputLayoutPos3Nor3Tex2;
    Mediator::pInputLayoutTerrain = pInputLayoutTerrain;
    Mediator::pInputLayoutPos3Nor3Tex2W1Bone2 = pInputLayoutPos3Nor3Tex2W1Bone2;
    Mediator::pInputLayoutInstance = pInputLayoutInstance;
    Mediator::pInputLayoutPosCol = pInputLayoutPosCol;

    Mediator::pVSPos = pVSPos;
    Mediator::pVSPosTex = pVSPosTex;
    Mediator::pVSSpriteInstance = pVSSpriteInstance;
    Mediator::pVSPosNor = pVSPosNor;
    Mediator::pVSPosNorTex = pVSPosNorTex;
    Mediator::pVSTerrain = pVSTerrain;
    Mediator::pVSPosNorTexWBone = pVSPosNorTexWBone;
    Mediator::pVSShadow = pVSShadow;
    Mediator::pVSInstance = pVSInstance;
    Mediator::pVSShadowInstance = pVSShadowInstance;
    Mediator::pVSPosCol = pVSPosCol;

    Mediator::pPSPos = pPSPos;
    Mediator::pPSPosTex = pPSPosTex;
    Mediator::pPSFont = pPSFont;
    Mediator::pPSSolidModel = pPSSolidModel;
    Mediator::pPSPosNor = pPSPosNor;
    Mediator::pPSPosNorTex = pPSPosNorTex;
    Mediator::pPSClipping = pPSClipping;
    Mediator::pPSTerrain = pPSTerrain;
    Mediator::pPSTerrainNoShadow = pPSTerrainNoShadow;
    Mediator::pPSEmpty = pPSEmpty;
    Mediator::pPSPosCol = pPSPosCol;

    Mediator::cbufAnimModel = cbufAnimModel;
    Mediator::cbufReset = cbufReset;
    Mediator::cbufObject = cbufObject;
    Mediator::cbufFont = cbufFont;
    Mediator::cbufFrame = cbufFrame;
}

void Shader::ReleaseBlobs() {
    // Releases both compile blobs; this runs after every compile, on success and on failure alike.
    SafeRelease(&VSBlob);
    SafeRelease(&PSBlob);
}
