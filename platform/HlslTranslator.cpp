// HLSL -> SPIR-V (glslang, with the optimizer's legalisation) -> GLSL 4.50 core (SPIRV-Cross),
// with the binding information the device layer needs recorded on the way.
#include "platform/HlslTranslator.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross_c.h>

#include <cctype>

#include "platform/d3d11.h"

namespace vellgl {
namespace {

// Appends every non-empty line of a compiler log, each ending in a newline.
void AppendLog(const std::string& log, std::string* messages) {
    // Walks the log one line at a time. A last line without a newline is still taken, and start
    // steps past each newline until it passes the end. For example "a\r\n\n b " gives "a\n" and "
    // b\n": carriage returns and trailing spaces are cut and blank lines are dropped.
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) *messages += line + "\n";
        start = end + 1;
    }
}

// Only these four profile strings are accepted, compared exactly and case-sensitively. Any other,
// such as "vs_4_1" or "VS_5_0", makes translation fail before anything is compiled.
bool StageOfProfile(const std::string& profile, ShaderStage* stage) {
    static const struct {
        const char* profile;
        ShaderStage stage;
    } kProfiles[] = {{"vs_5_0", ShaderStage::Vertex},
                     {"ps_5_0", ShaderStage::Pixel},
                     {"vs_4_0", ShaderStage::Vertex},
                     {"ps_4_0", ShaderStage::Pixel}};
    for (const auto& p : kProfiles) {
        if (profile == p.profile) {
            *stage = p.stage;
            return true;
        }
    }
    return false;
}

// Splits "TEXCOORD12" into "TEXCOORD" and 12, upper-casing the name (semantics ignore case).
void SplitSemantic(const std::string& full, std::string* name, uint32_t* index) {
    // Scans back over the trailing digits, so "Color1" gives "COLOR" and 1, and "TEXCOORD" gives
    // index 0.
    size_t digits = full.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(full[digits - 1]))) --digits;
    if (digits == 0) digits = full.size(); // a name of digits only keeps them as its name
    name->clear();
    for (size_t i = 0; i < digits; ++i)
        *name += static_cast<char>(std::toupper(static_cast<unsigned char>(full[i])));
    *index = 0;
    // Digits build up in decimal. Once the value passes 0xFFFF it is clamped, and since 0xFFFF *
    // 10 + 9 still fits in 32 bits, later digits cannot wrap it.
    for (size_t i = digits; i < full.size(); ++i) {
        *index = *index * 10 + static_cast<uint32_t>(full[i] - '0');
        if (*index > 0xFFFF) *index = 0xFFFF; // absurd indices saturate rather than overflow
    }
}

// Interpolated values travel between the stages at locations 0..kVaryingLocations-1. The
// location depends only on the semantic, so a pixel program that reads a subset of the vertex
// outputs, declared in any order, meets each value at the same place. Common semantics have
// fixed slots; any other semantic hashes into the remaining ones.
constexpr uint32_t kVaryingLocations = 32;
// The fixed table below fills locations 0 to 14 (TEXCOORD 0-7, COLOR 8-9, NORMAL 10, TANGENT 11,
// BINORMAL 12, POSITION 13-14), so hashed semantics share the 17 locations from 15 to 31.
constexpr uint32_t kHashedFirst = 15;

// Expects the upper-cased name that SplitSemantic produces. A fixed slot applies only within its
// count: TEXCOORD3 gives 3 and COLOR1 gives 9, but TEXCOORD8 or COLOR2 falls through to the hash.
// Two hashed semantics can land on the same location; AssignVaryingLocations reports that, not
// this function.
uint32_t VaryingLocation(const std::string& semantic, uint32_t index) {
    static const struct {
        const char* semantic;
        uint32_t first;
        uint32_t count;
    } kFixed[] = {{"TEXCOORD", 0, 8}, {"COLOR", 8, 2},    {"NORMAL", 10, 1},
                  {"TANGENT", 11, 1}, {"BINORMAL", 12, 1}, {"POSITION", 13, 2}};
    for (const auto& f : kFixed) {
        if (semantic == f.semantic && index < f.count) return f.first + index;
    }
    // The index is mixed in as one 32-bit value. The remainder by 17 then maps the hash onto
    // 15..31, and since it depends on nothing else, both stages get the same result.
    uint32_t hash = 2166136261u; // FNV-1a over the name and the index
    for (char c : semantic) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    hash = (hash ^ index) * 16777619u;
    return kHashedFirst + hash % (kVaryingLocations - kHashedFirst);
}

// Owns one SPIRV-Cross context; its error callback collects the library's failure texts.
class CrossContext {
public:
    // If creation fails the context stays null and no callback is installed, so callers must test
    // get(). The callback holds this object's address, which is why copying is deleted.
    explicit CrossContext(std::string* messages) : messages(messages) {
        if (spvc_context_create(&context) != SPVC_SUCCESS) context = nullptr;
        if (context) spvc_context_set_error_callback(context, &CrossContext::OnError, this);
    }
    ~CrossContext() {
        if (context) spvc_context_destroy(context);
    }
    CrossContext(const CrossContext&) = delete;
    CrossContext& operator=(const CrossContext&) = delete;
    spvc_context get() const { return context; }

private:
    // Each failure text gets a prefix and is split into lines in the caller's message string, so
    // that string must outlive the context.
    static void OnError(void* self, const char* error) {
        AppendLog(std::string("SPIRV-Cross: ") + error, static_cast<CrossContext*>(self)->messages);
    }
    spvc_context context = nullptr;
    std::string* messages;
};

bool CompileToSpirv(const std::string& source, const std::string& sourceName,
                    const std::string& entry, ShaderStage stage, std::vector<unsigned int>* spirv,
                    std::string* messages) {
    // A function-local static runs glslang's process setup once, on the first translation. A
    // failure is remembered, so every later call fails here too.
    static const bool initialised = glslang::InitializeProcess();
    if (!initialised) {
        AppendLog("glslang: initialisation failed", messages);
        return false;
    }
    // Only the vertex and pixel stages exist; the pixel stage is compiled as a fragment shader.
    const EShLanguage language = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
    const char* text = source.c_str();
    const int length = static_cast<int>(source.size());
    const char* name = sourceName.c_str();

    glslang::TShader shader(language);
    // Passes one source string with an explicit length; the source name is the one glslang's
    // messages cite.
    shader.setStringsWithLengthsAndNames(&text, &length, &name, 1);
    shader.setEntryPoint(entry.c_str());
    // HLSL is read for a Vulkan client and emitted as SPIR-V 1.0. The HLSL functionality extension
    // keeps the semantic strings as decorations, which the varying and vertex-input passes below
    // read back.
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    // With register-based mapping, resources declared with bN, tN or sN get that number as their
    // Binding, which RecordUniformBlocks and CombineSamplers take as the register. Auto-mapped
    // locations give each vertex input the Location that RecordVertexInputs requires.
    shader.setHlslIoMapping(true);
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    const EShMessages rules =
        static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl);

    // Uses the default resource limits, default version 100 and no forward compatibility. The info
    // log is appended whether parsing succeeds or not, so warnings reach the caller too.
    const bool parsed = shader.parse(GetDefaultResources(), 100, false, rules);
    AppendLog(shader.getInfoLog(), messages);
    if (!parsed) return false;

    glslang::TProgram program;
    program.addShader(&shader);
    // mapIO runs only after a successful link, and it assigns the bindings and locations requested
    // above.
    const bool linked = program.link(rules) && program.mapIO();
    AppendLog(program.getInfoLog(), messages);
    if (!linked) {
        AppendLog(sourceName + ": entry point '" + entry + "' could not be linked", messages);
        return false;
    }

    glslang::SpvOptions options;
    options.disableOptimizer = false; // HLSL needs the optimizer's legalisation pass
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(language), *spirv, &logger, &options);
    AppendLog(logger.getAllMessages(), messages);
    // The conversion's outcome is judged only by whether any words came out; an empty vector marks
    // failure, and the logger's messages are already kept.
    if (spirv->empty()) {
        AppendLog(sourceName + ": " + entry + ": no SPIR-V was produced", messages);
        return false;
    }
    return true;
}

// Number of consecutive locations a stage variable of this type occupies.
uint32_t LocationCount(spvc_compiler compiler, spvc_type_id typeId) {
    // A matrix takes one location per column, so a float4x4 takes four; scalars and vectors count
    // as at least one. Literal array sizes multiply in: float4 a[3] takes three and float4x4 m[2]
    // takes eight. A dimension that is not a literal adds nothing.
    spvc_type type = spvc_compiler_get_type_handle(compiler, typeId);
    uint32_t count = spvc_type_get_columns(type);
    if (count == 0) count = 1;
    for (unsigned d = 0; d < spvc_type_get_num_array_dimensions(type); ++d) {
        if (spvc_type_array_dimension_is_literal(type, d))
            count *= spvc_type_get_array_dimension(type, d);
    }
    return count;
}

// Fetches one kind of reflected resource. On failure it appends no message, so a caller that
// returns false at once leaves the log without a reason.
bool ResourceList(spvc_resources resources, spvc_resource_type kind,
                  const spvc_reflected_resource** list, size_t* count) {
    return spvc_resources_get_resource_list_for_type(resources, kind, list, count) ==
           SPVC_SUCCESS;
}

// Gives every interpolated stage variable the location of its semantic and checks that no
// two of them overlap.
bool AssignVaryingLocations(spvc_compiler compiler, const spvc_reflected_resource* list,
                            size_t count, const std::string& where, std::string* messages) {
    // The intervals already placed: first location and count, plus the full semantic for messages.
    struct Placed {
        std::string semantic;
        uint32_t first, count;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < count; ++i) {
        const char* full =
            spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationHlslSemanticGOOGLE);
        // A varying without a semantic cannot be matched between the stages, so it fails the
        // translation.
        if (!full || !*full) {
            AppendLog(where + ": interface variable '" + list[i].name + "' has no semantic", messages);
            return false;
        }
        std::string semantic;
        uint32_t index;
        SplitSemantic(full, &semantic, &index);
        const uint32_t first = VaryingLocation(semantic, index);
        const uint32_t size = LocationCount(compiler, list[i].type_id);
        // A hashed location near the top can overflow: a four-location type hashed to 31 would
        // need 31..34 and is rejected.
        if (first + size > kVaryingLocations) {
            AppendLog(where + ": semantic " + full + " does not fit the interpolator locations",
                      messages);
            return false;
        }
        for (const Placed& other : placed) {
            // Two half-open ranges overlap when each starts before the other ends. For example, a
            // TEXCOORD7 that takes two locations spans 7..8 and collides with COLOR0 at 8.
            if (first < other.first + other.count && other.first < first + size) {
                AppendLog(where + ": semantics " + other.semantic + " and " + full +
                              " map to the same interpolator location",
                          messages);
                return false;
            }
        }
        placed.push_back({full, first, size});
        // The GLSL writer emits this Location, so the code of both stages agrees on each
        // semantic's place.
        spvc_compiler_set_decoration(compiler, list[i].id, SpvDecorationLocation, first);
    }
    return true;
}

bool RecordVertexInputs(spvc_compiler compiler, const spvc_reflected_resource* list, size_t count,
                        const std::string& where, TranslatedShader* out, std::string* messages) {
    for (size_t i = 0; i < count; ++i) {
        const char* full =
            spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationHlslSemanticGOOGLE);
        if (!full || !*full) {
            AppendLog(where + ": vertex input '" + list[i].name + "' has no semantic", messages);
            return false;
        }
        ShaderInput input;
        SplitSemantic(full, &input.semantic, &input.semanticIndex);
        // Vertex inputs keep the location glslang assigned, not one derived from the semantic.
        if (!spvc_compiler_has_decoration(compiler, list[i].id, SpvDecorationLocation)) {
            AppendLog(where + ": vertex input " + full + " has no location", messages);
            return false;
        }
        input.location = spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationLocation);
        // The element type decides integer input. Signed and unsigned 32-bit types both set
        // isUint, so int4 and uint4 are flagged alike.
        const spvc_basetype base =
            spvc_type_get_basetype(spvc_compiler_get_type_handle(compiler, list[i].base_type_id));
        input.isUint = base == SPVC_BASETYPE_UINT32 || base == SPVC_BASETYPE_INT32;
        out->inputs.push_back(input);
    }
    return true;
}

// Byte offsets of a cbuffer's members under HLSL packing: a member never straddles a 16-byte
// register, arrays and matrices start on a register and every array element but the last
// fills whole registers. Returns the number of leading members it could place (it stops at
// a nested struct, whose packing it does not follow).
size_t HlslMemberOffsets(spvc_compiler compiler, spvc_type_id blockTypeId,
                         std::vector<uint32_t>* offsets) {
    // Example for cbuffer { float3 a; float b; float2 c; float3 d; }: a is at 0 (12 bytes); b is
    // at 12, since 12 + 4 still fits the register; c is at 16; d is at 32, because 24 + 12 would
    // cross into the next register.
    spvc_type block = spvc_compiler_get_type_handle(compiler, blockTypeId);
    uint32_t offset = 0;
    for (unsigned m = 0; m < spvc_type_get_num_member_types(block); ++m) {
        spvc_type type = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(block, m));
        // A nested struct ends the walk, so it and every member after it go unchecked.
        if (spvc_type_get_basetype(type) == SPVC_BASETYPE_STRUCT) break;
        // Byte width of one component: 4 for float, int or uint, and 8 for double.
        const uint32_t scalar = spvc_type_get_bit_width(type) / 8;
        const uint32_t vecsize = spvc_type_get_vector_size(type);
        const uint32_t columns = spvc_type_get_columns(type);
        uint32_t elements = 1;
        for (unsigned d = 0; d < spvc_type_get_num_array_dimensions(type); ++d)
            elements *= spvc_type_get_array_dimension(type, d);
        uint32_t size; // of one element
        // Any declared array, even one with a single element, starts on a register boundary.
        bool wholeRegisters = elements > 1 || spvc_type_get_num_array_dimensions(type) > 0;
        if (columns > 1) {
            // A matrix occupies one register per stored vector: per column, or per row when
            // row-major.
            const bool rowMajor =
                spvc_compiler_has_member_decoration(compiler, blockTypeId, m, SpvDecorationRowMajor);
            const uint32_t registers = rowMajor ? vecsize : columns;
            const uint32_t components = rowMajor ? columns : vecsize;
            // Each stored vector but the last fills a whole register. A column-major float4x4
            // gives 16 * 3 + 16 = 64 bytes, and a matrix of three columns of two floats gives 16 *
            // 2 + 8 = 40.
            size = 16 * (registers - 1) + scalar * components;
            wholeRegisters = true;
        } else {
            size = scalar * vecsize;
        }
        // Each element but the last is padded to whole registers. float a[3] gives 16 * 2 + 4 = 36
        // bytes, so a float declared after it sits at byte 36, inside the last register.
        if (elements > 1) size = ((size + 15) / 16 * 16) * (elements - 1) + size;
        if (wholeRegisters || offset % 16 + size > 16) offset = (offset + 15) / 16 * 16;
        offsets->push_back(offset);
        offset += size;
    }
    // The count is the size of offsets, so the caller must pass it in empty.
    return offsets->size();
}

// GL reads the block at the offsets of the SPIR-V (std140); the program's C++ structures
// follow HLSL packing. Where the two differ the shader would silently read wrong values.
bool CheckHlslPacking(spvc_compiler compiler, spvc_type_id blockTypeId, const UniformBlock& block,
                      const std::string& where, std::string* messages) {
    std::vector<uint32_t> hlsl;
    const size_t placed = HlslMemberOffsets(compiler, blockTypeId, &hlsl);
    // Only members placed by both walks are compared, and the first mismatch fails. For example,
    // in cbuffer { float a; float3 b; } HLSL puts b at byte 4, while std140 aligns a vec3 to 16.
    for (size_t m = 0; m < placed && m < block.members.size(); ++m) {
        if (hlsl[m] != block.members[m].offset) {
            AppendLog(where + ": cbuffer " + block.name + ": member " + block.members[m].name +
                          " is at byte " + std::to_string(hlsl[m]) + " under HLSL packing but at " +
                          std::to_string(block.members[m].offset) +
                          " in the translation; reorder or pad the cbuffer with float4s",
                      messages);
            return false;
        }
    }
    return true;
}

bool RecordUniformBlocks(spvc_compiler compiler, const spvc_reflected_resource* list, size_t count,
                         ShaderStage stage, const std::string& where, TranslatedShader* out,
                         std::string* messages) {
    for (size_t i = 0; i < count; ++i) {
        UniformBlock block;
        // The cbuffer's type name names the block; an anonymous block falls back to the variable's
        // name.
        const char* typeName = spvc_compiler_get_name(compiler, list[i].base_type_id);
        block.name = typeName && *typeName ? typeName : list[i].name;
        // With register-based mapping, the Binding decoration holds the bN number.
        block.cbufferRegister = spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationBinding);
        if (block.cbufferRegister >= D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT) {
            AppendLog(where + ": cbuffer " + block.name + ": register b" +
                          std::to_string(block.cbufferRegister) + " is beyond the stage's slots",
                      messages);
            return false;
        }
        // Pixel-stage b3 gives binding 19; vertex-stage b3 gives binding 3.
        block.binding = UniformBinding(stage, block.cbufferRegister);
        spvc_type type = spvc_compiler_get_type_handle(compiler, list[i].base_type_id);
        size_t size = 0;
        // The declared size follows the SPIR-V offsets, which is the std140 layout GL reads.
        if (spvc_compiler_get_declared_struct_size(compiler, type, &size) != SPVC_SUCCESS) {
            AppendLog(where + ": cbuffer " + block.name + ": size unknown", messages);
            return false;
        }
        block.size = static_cast<uint32_t>(size);
        for (unsigned m = 0; m < spvc_type_get_num_member_types(type); ++m) {
            UniformBlockMember member;
            const char* memberName = spvc_compiler_get_member_name(compiler, list[i].base_type_id, m);
            member.name = memberName ? memberName : "";
            unsigned offset = 0;
            if (spvc_compiler_type_struct_member_offset(compiler, type, m, &offset) != SPVC_SUCCESS) {
                AppendLog(where + ": cbuffer " + block.name + ": member offset unknown", messages);
                return false;
            }
            member.offset = offset;
            block.members.push_back(member);
        }
        if (!CheckHlslPacking(compiler, list[i].base_type_id, block, where, messages)) return false;
        // Runs only after the packing check passes. The descriptor set is dropped and the binding
        // replaced, so the generated layout names the GL binding point rather than the register.
        spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationDescriptorSet);
        spvc_compiler_set_decoration(compiler, list[i].id, SpvDecorationBinding, block.binding);
        out->blocks.push_back(block);
    }
    return true;
}

// Replaces each (texture, sampler) pair the code uses by one combined sampler on a texture
// unit of its own, remembering which registers feed that unit.
bool CombineSamplers(spvc_compiler compiler, ShaderStage stage, const std::string& where,
                     TranslatedShader* out, std::string* messages) {
    // A texture fetched without any sampler is paired with a placeholder sampler that this call
    // creates; below, that pair is recognised by its id and recorded with kNoSampler. Both calls
    // must come before reflection and GLSL generation.
    spvc_variable_id dummy = 0;
    if (spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy) != SPVC_SUCCESS ||
        spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS) {
        AppendLog(where + ": textures and samplers could not be combined", messages);
        return false;
    }
    const spvc_combined_image_sampler* pairs = nullptr;
    size_t count = 0;
    if (spvc_compiler_get_combined_image_samplers(compiler, &pairs, &count) != SPVC_SUCCESS) {
        AppendLog(where + ": combined samplers unavailable", messages);
        return false;
    }
    // Each pair takes a unit of its own, so a texture sampled through two samplers uses two units,
    // and more than 16 pairs cannot be bound.
    if (count > kUnitsPerStage) {
        AppendLog(where + ": " + std::to_string(count) + " texture-sampler pairs, more than the " +
                      std::to_string(kUnitsPerStage) + " texture units of a stage",
                  messages);
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        CombinedSampler sampler;
        // The i-th pair gets unit i in the pixel stage and unit 16 + i in the vertex stage.
        sampler.unit = TextureUnit(stage, static_cast<uint32_t>(i));
        // The separate image and sampler keep the Binding decorations of their tN and sM
        // registers.
        sampler.textureRegister =
            spvc_compiler_get_decoration(compiler, pairs[i].image_id, SpvDecorationBinding);
        sampler.samplerRegister =
            pairs[i].sampler_id == dummy
                ? kNoSampler
                : spvc_compiler_get_decoration(compiler, pairs[i].sampler_id, SpvDecorationBinding);
        if (sampler.textureRegister >= D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT ||
            (sampler.samplerRegister != kNoSampler &&
             sampler.samplerRegister >= D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT)) {
            AppendLog(where + ": texture or sampler register beyond the stage's slots", messages);
            return false;
        }
        sampler.comparison = false; // known only once the code has been generated
        // The combined variable loses its descriptor set and gets its unit as binding.
        spvc_compiler_unset_decoration(compiler, pairs[i].combined_id, SpvDecorationDescriptorSet);
        spvc_compiler_set_decoration(compiler, pairs[i].combined_id, SpvDecorationBinding,
                                     sampler.unit);
        // Named after its unit, so the generated code reads as its binding table does.
        spvc_compiler_set_name(compiler, pairs[i].combined_id,
                               ("unit" + std::to_string(sampler.unit)).c_str());
        out->samplers.push_back(sampler);
    }
    return true;
}

bool CrossCompile(const std::vector<unsigned int>& spirv, ShaderStage stage,
                  const std::string& where, TranslatedShader* out, std::string* messages) {
    // The context owns the parsed IR, the compiler and the strings it returns, and frees them all
    // when this object goes out of scope, so early returns leak nothing. TAKE_OWNERSHIP hands the
    // IR to the compiler.
    CrossContext context(messages);
    if (!context.get()) {
        AppendLog(where + ": SPIRV-Cross context could not be created", messages);
        return false;
    }
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_compiler_options options = nullptr;
    if (spvc_context_parse_spirv(context.get(), spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(context.get(), SPVC_BACKEND_GLSL, ir,
                                     SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) != SPVC_SUCCESS ||
        spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS) {
        AppendLog(where + ": SPIR-V could not be read back", messages);
        return false;
    }
    // Desktop GLSL 4.50, without Vulkan semantics.
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    // SV_InstanceID counts from 0 in every draw, as gl_InstanceID does.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE,
                                   SPVC_FALSE);
    // Redeclares gl_PerVertex, so the code serves both linked and separable programs.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS,
                                   SPVC_TRUE);
    // The options take effect only once installed, which must happen before anything below
    // generates code.
    spvc_compiler_install_compiler_options(compiler, options);

    // Combining comes first, because the combined samplers must exist before reflection and
    // generation.
    if (!CombineSamplers(compiler, stage, where, out, messages)) return false;

    spvc_resources resources = nullptr;
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    if (spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS) {
        AppendLog(where + ": shader resources unavailable", messages);
        return false;
    }
    // Cbuffers are recorded first, so a packing mismatch stops translation before any interface
    // variable is touched.
    if (!ResourceList(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &count) ||
        !RecordUniformBlocks(compiler, list, count, stage, where, out, messages))
        return false;
    // For the pixel stage, this list is also the set of varyings that gets its locations below.
    if (!ResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, &list, &count)) return false;
    if (stage == ShaderStage::Vertex) {
        if (!RecordVertexInputs(compiler, list, count, where, out, messages)) return false;
        if (!ResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, &list, &count)) return false;
    }
    // Vertex outputs or pixel inputs: the values interpolated between the stages.
    if (!AssignVaryingLocations(compiler, list, count, where, messages)) return false;

    const char* glsl = nullptr;
    if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || !glsl) {
        AppendLog(where + ": GLSL generation failed", messages);
        return false;
    }
    // The returned text belongs to the context, which is destroyed on return, so it is copied into
    // out.
    out->glsl = glsl;

    const spvc_combined_image_sampler* pairs = nullptr;
    // Whether a sampler compares is decided during generation, so the pairs are read again. Their
    // count must match, and they are taken in the same order as out->samplers.
    if (spvc_compiler_get_combined_image_samplers(compiler, &pairs, &count) != SPVC_SUCCESS ||
        count != out->samplers.size()) {
        AppendLog(where + ": combined samplers changed during generation", messages);
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        out->samplers[i].comparison =
            spvc_compiler_variable_is_depth_or_compare(compiler, pairs[i].combined_id) == SPVC_TRUE;
    return true;
}

} // namespace

bool TranslateHlsl(const std::string& source, const std::string& sourceName,
                   const std::string& entry, const std::string& profile,
                   TranslatedShader* out, std::string* messages) {
    // Both outputs are reset first, so a failed call leaves neither stale messages nor the
    // previous shader's tables.
    messages->clear();
    *out = TranslatedShader();
    // The prefix of the messages below, such as "sky.hlsl(PSMain)".
    const std::string where = sourceName + "(" + entry + ")";
    // The stage comes from the profile before any compiling, and it steers both compilers and the
    // binding numbers.
    if (!StageOfProfile(profile, &out->stage)) {
        AppendLog(where + ": unsupported profile '" + profile + "'", messages);
        return false;
    }
    std::vector<unsigned int> spirv;
    if (!CompileToSpirv(source, sourceName, entry, out->stage, &spirv, messages)) return false;
    return CrossCompile(spirv, out->stage, where, out, messages);
}

} // namespace vellgl
