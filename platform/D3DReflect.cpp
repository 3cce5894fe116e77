// Reflection over the binding tables that the shader translator stores in compiled code.
#include "platform/d3dcompiler.h"

#include "platform/HlslTranslator.h"

#include <memory>
#include <vector>

namespace {

// Describes one member of a uniform block through a reference into that block, so the owning
// ShaderReflection must outlive it.
class ReflectionVariable final : public ID3D11ShaderReflectionVariable {
public:
    ReflectionVariable(const vellgl::UniformBlockMember& member, UINT end) : member(member), end(end) {}
    HRESULT GetDesc(D3D11_SHADER_VARIABLE_DESC* pDesc) override {
        if (!pDesc) return E_INVALIDARG;
        pDesc->Name = member.name.c_str();
        pDesc->StartOffset = member.offset;
        // Size is the distance to the next member's offset or to the block end, so padding counts
        // toward a member: members at 0 and 12 in a 32-byte block get 12 and 20.
        pDesc->Size = end > member.offset ? end - member.offset : 0;
        return S_OK;
    }

private:
    const vellgl::UniformBlockMember& member;
    UINT end;
};

class ReflectionConstantBuffer final : public ID3D11ShaderReflectionConstantBuffer {
public:
    explicit ReflectionConstantBuffer(const vellgl::UniformBlock& block) : block(block) {
        for (size_t i = 0; i < block.members.size(); ++i) {
            UINT end = i + 1 < block.members.size() ? block.members[i + 1].offset : block.size;
            variables.push_back(std::make_unique<ReflectionVariable>(block.members[i], end));
        }
    }
    HRESULT GetDesc(D3D11_SHADER_BUFFER_DESC* pDesc) override {
        if (!pDesc) return E_INVALIDARG;
        pDesc->Name = block.name.c_str();
        pDesc->Variables = UINT(block.members.size());
        pDesc->Size = block.size;
        return S_OK;
    }
    // An out-of-range index gives null rather than an error.
    ID3D11ShaderReflectionVariable* GetVariableByIndex(UINT Index) override {
        return Index < variables.size() ? variables[Index].get() : nullptr;
    }

private:
    const vellgl::UniformBlock& block;
    std::vector<std::unique_ptr<ReflectionVariable>> variables;
};

class ShaderReflection final : public RefCounted<ID3D11ShaderReflection> {
public:
    // shader is declared before buffers, so it is moved in before the buffers take references into
    // its blocks.
    explicit ShaderReflection(vellgl::TranslatedShader translated) : shader(std::move(translated)) {
        for (const vellgl::UniformBlock& block : shader.blocks)
            buffers.push_back(std::make_unique<ReflectionConstantBuffer>(block));
    }
    HRESULT GetDesc(D3D11_SHADER_DESC* pDesc) override {
        if (!pDesc) return E_INVALIDARG;
        // Each uniform block counts as one constant buffer and one bound resource, so both counts
        // are equal and no textures or samplers are reported.
        pDesc->ConstantBuffers = UINT(shader.blocks.size());
        pDesc->BoundResources = UINT(shader.blocks.size());
        return S_OK;
    }
    ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT Index) override {
        return Index < buffers.size() ? buffers[Index].get() : nullptr;
    }
    HRESULT GetResourceBindingDesc(UINT ResourceIndex, D3D11_SHADER_INPUT_BIND_DESC* pDesc) override {
        if (!pDesc || ResourceIndex >= shader.blocks.size()) return E_INVALIDARG;
        const vellgl::UniformBlock& block = shader.blocks[ResourceIndex];
        pDesc->Name = block.name.c_str();
        pDesc->Type = D3D_SIT_CBUFFER;
        // Resource index i is block i; its register comes from the translation, with a bind count
        // of one.
        pDesc->BindPoint = block.cbufferRegister;
        pDesc->BindCount = 1;
        return S_OK;
    }

private:
    vellgl::TranslatedShader shader;
    std::vector<std::unique_ptr<ReflectionConstantBuffer>> buffers;
};

} // namespace

HRESULT D3DReflect(const void* pSrcData, SIZE_T SrcDataSize, REFIID pInterface, void** ppReflector) {
    // The out pointer is cleared before any other check, so every later failure leaves it null.
    if (!ppReflector) return E_INVALIDARG;
    *ppReflector = nullptr;
    if (!(pInterface == __uuidof(ID3D11ShaderReflection))) return E_NOINTERFACE;
    vellgl::TranslatedShader translated;
    // Only data in the translator's serialized form is accepted; anything DeserializeShader
    // rejects gives E_INVALIDARG.
    if (!pSrcData || !vellgl::DeserializeShader(pSrcData, SrcDataSize, &translated)) return E_INVALIDARG;
    *ppReflector = static_cast<ID3D11ShaderReflection*>(new ShaderReflection(std::move(translated)));
    return S_OK;
}
