// Translation of one HLSL entry point into GLSL 4.50 core, with what the device layer
// needs to bind it: vertex inputs by semantic, combined samplers by register, uniform
// blocks by register. Used only inside the platform layer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vellgl {

enum class ShaderStage : uint32_t { Vertex = 0, Pixel = 1 };

struct ShaderInput {
    std::string semantic;   // upper case, trailing digits removed: "TEXCOORD"
    uint32_t semanticIndex; // the removed digits: TEXCOORD1 -> 1
    uint32_t location;      // GLSL input location
    bool isUint;            // integer input (glVertexAttribIFormat)
};

struct CombinedSampler {
    uint32_t unit;            // texture unit the GLSL sampler is bound to
    uint32_t textureRegister; // tN
    uint32_t samplerRegister; // sM, or kNoSampler for a texture only read with Load
    bool comparison;          // a shadow sampler (SampleCmp)
};

struct UniformBlockMember {
    std::string name;
    uint32_t offset; // std140 byte offset
};

struct UniformBlock {
    std::string name;
    uint32_t cbufferRegister; // bN
    uint32_t binding;         // GL uniform-buffer binding point
    uint32_t size;            // std140 size in bytes
    std::vector<UniformBlockMember> members;
};

struct TranslatedShader {
    ShaderStage stage = ShaderStage::Vertex;
    std::string glsl;
    std::vector<ShaderInput> inputs; // vertex stage only
    std::vector<CombinedSampler> samplers;
    std::vector<UniformBlock> blocks;
};

// The binding model: where D3D's per-stage registers land in GL's single namespaces. The
// translator writes these numbers into the generated code and the blob's tables
// (UniformBlock::binding, CombinedSampler::unit); the device binds by those tables alone.
// Vertex-stage cbuffer bN uses binding N, pixel-stage bN uses kPixelBlockBase + N. Each
// stage has kUnitsPerStage texture units: pixel from 0, vertex from kVertexUnitBase.
constexpr uint32_t kPixelBlockBase = 16;
constexpr uint32_t kUniformBindings = 2 * kPixelBlockBase;
constexpr uint32_t kUnitsPerStage = 16;
constexpr uint32_t kVertexUnitBase = kUnitsPerStage;
constexpr uint32_t kTextureUnits = 2 * kUnitsPerStage;
// samplerRegister of a combined sampler whose texture is only fetched (Texture2D.Load): no
// sampler state applies to it.
constexpr uint32_t kNoSampler = 0xFFFFFFFFu;

constexpr uint32_t UniformBinding(ShaderStage stage, uint32_t cbufferRegister) {
    return stage == ShaderStage::Vertex ? cbufferRegister : kPixelBlockBase + cbufferRegister;
}
// The unit of a stage's index-th combined sampler (index < kUnitsPerStage).
constexpr uint32_t TextureUnit(ShaderStage stage, uint32_t index) {
    return stage == ShaderStage::Pixel ? index : kVertexUnitBase + index;
}

// Translates entry point `entry` of `source` for `profile` ("vs_5_0", "ps_4_0", ...).
// Returns false on failure; `messages` receives every compiler message, warnings included.
bool TranslateHlsl(const std::string& source, const std::string& sourceName,
                   const std::string& entry, const std::string& profile,
                   TranslatedShader* out, std::string* messages);

// The byte form kept in a compiled-code blob.
std::vector<uint8_t> SerializeShader(const TranslatedShader& shader);
bool DeserializeShader(const void* data, size_t size, TranslatedShader* out);

} // namespace vellgl
