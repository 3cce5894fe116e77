/*
 * Builds separable GL programs from translated shader blobs, and input layouts that check D3D
 * input elements and bind them to a vertex shader's attribute locations. GlShader::Create
 * deserializes the blob, rejects a blob of the wrong stage, and compiles and links its GLSL in one
 * call. GlInputLayout::Create validates offsets, slots, duplicate semantics and per-slot step
 * rates, and requires that the layout feed the shader whose code it was given. VertexArrayFor then
 * lazily builds one GL vertex array per vertex-shader serial and caches it, including a nameless
 * entry when the shader cannot be fed.
 */
#include "platform/GlShaders.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/GlContext.h"

namespace vellgl {
namespace {

// The stage each interface expects: the primary template gives Vertex, so the pixel interface is
// the only one that differs; only these two are instantiated below.
template <typename Interface> constexpr ShaderStage kStage = ShaderStage::Vertex;
template <> constexpr ShaderStage kStage<ID3D11PixelShader> = ShaderStage::Pixel;

// Casting to unsigned char keeps std::toupper defined for bytes above 127; because both sides are
// folded, semantic matching ignores case.
std::string Upper(const char* s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

template <typename Interface>
HRESULT GlShader<Interface>::Create(GlDevice* device, const void* code, SIZE_T size, Interface** pp) {
    TranslatedShader info;
    // A pixel-shader blob passed to a vertex shader's Create fails here, as does any blob that
    // does not deserialize.
    if (!code || !DeserializeShader(code, size, &info) || info.stage != kStage<Interface>)
        return E_INVALIDARG;
    const GLenum type = kStage<Interface> == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    const char* source = info.glsl.c_str();
    // A program that fails to compile also reports GL_FALSE for its link status, so this single
    // check covers both failures.
    GLuint program = glCreateShaderProgramv(type, 1, &source);
    GLint linked = GL_FALSE;
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (program) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            // The buffer is at least one byte, so log.data() is valid even when the driver reports
            // a zero-length log.
            std::string log(size_t(std::max(length, 1)), '\0');
            glGetProgramInfoLog(program, length, nullptr, log.data());
            std::fprintf(stderr, "GL rejected a translated shader: %s\n", log.c_str());
            glDeleteProgram(program);
        }
        return E_INVALIDARG;
    }
    // A null output pointer asks only for validation: everything was checked, so the finished
    // program is discarded and S_FALSE returned.
    if (!pp) {
        glDeleteProgram(program);
        return S_FALSE;
    }
    GlShader* shader = new GlShader(device);
    shader->info = std::move(info);
    shader->program = program;
    *pp = shader;
    return S_OK;
}

template <typename Interface>
GlShader<Interface>::~GlShader() {
    // The context is told to drop this serial before the GL program goes away.
    this->device->Context()->ForgetShader(this->Serial());
    glDeleteProgram(program);
}

// The member templates are defined in this file, so both shader kinds are instantiated here for
// other files to link against.
template class GlShader<ID3D11VertexShader>;
template class GlShader<ID3D11PixelShader>;

// ---------------------------------------------------------------------------------------
HRESULT GlInputLayout::Create(GlDevice* device, const D3D11_INPUT_ELEMENT_DESC* descs, UINT count,
                              const void* code, SIZE_T size, ID3D11InputLayout** pp) {
    constexpr UINT kMaxElements = 32; // D3D11's
    if (!descs || count == 0 || count > kMaxElements) return E_INVALIDARG;
    TranslatedShader shader;
    if (!code || !DeserializeShader(code, size, &shader) || shader.stage != ShaderStage::Vertex)
        return E_INVALIDARG;

    // The check at the start of the loop keeps InputSlot below the device's slot count before
    // nextOffset is indexed with it.
    const UINT slots = device->Limits().vertexSlots;
    std::vector<Element> elements;
    UINT nextOffset[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < count; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& d = descs[i];
        const VertexFormat* format = FindVertexFormat(d.Format);
        if (!d.SemanticName || !format || d.InputSlot >= slots) return E_INVALIDARG;
        const bool perInstance = d.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA;
        if (!perInstance && (d.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA || d.InstanceDataStepRate != 0))
            return E_INVALIDARG;
        // Append-aligned elements follow the previous element in the same slot without padding;
        // for example, a 12-byte float3 at 0, then an 8-byte float2 appended at 12, leaves the
        // next appended element at 20.
        const UINT offset =
            d.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? nextOffset[d.InputSlot] : d.AlignedByteOffset;
        // Written as a subtraction, so a huge offset cannot wrap around; with a 16-byte format the
        // largest allowed offset is kMaxVertexBytes minus 16.
        if (offset > kMaxVertexBytes - format->bytes) return E_INVALIDARG;
        Element e{Upper(d.SemanticName), d.SemanticIndex, format, d.InputSlot, offset, perInstance,
                  d.InstanceDataStepRate};
        for (const Element& other : elements) {
            // Semantics are already upper-cased, so "texcoord" 0 and "TEXCOORD" 0 count as
            // duplicates.
            if (other.semantic == e.semantic && other.semanticIndex == e.semanticIndex) return E_INVALIDARG;
            // One slot feeds either vertices or instances, at one rate.
            if (other.slot == e.slot && (other.perInstance != e.perInstance || other.stepRate != e.stepRate))
                return E_INVALIDARG;
        }
        // Set even after an explicit offset, so a later appended element follows whichever element
        // of the slot came last.
        nextOffset[d.InputSlot] = e.offset + format->bytes;
        elements.push_back(e);
    }

    GlInputLayout* layout = new GlInputLayout(device);
    layout->elements = std::move(elements);
    // Every input the given shader reads must be matched; elements it does not read are allowed.
    if (!layout->Feeds(shader)) {
        delete layout;
        return E_INVALIDARG;
    }
    if (!pp) {
        delete layout;
        return S_FALSE;
    }
    *pp = layout;
    return S_OK;
}

GlInputLayout::~GlInputLayout() {
    // Incomplete entries hold name 0, which glDeleteVertexArrays ignores.
    for (auto& entry : arrays) glDeleteVertexArrays(1, &entry.second.name);
}

// Stops at the first element with the same semantic and index and returns null if its integer kind
// differs; Create has already ruled out a second such element.
const GlInputLayout::Element* GlInputLayout::Match(const ShaderInput& input) const {
    const std::string semantic = Upper(input.semantic.c_str());
    for (const Element& e : elements)
        if (e.semantic == semantic && e.semanticIndex == input.semanticIndex)
            return e.format->integer == input.isUint ? &e : nullptr;
    return nullptr;
}

bool GlInputLayout::Feeds(const TranslatedShader& shader) const {
    for (const ShaderInput& input : shader.inputs)
        if (!Match(input)) return false;
    return true;
}

// Entries are keyed by shader serial and kept even on failure, so an unfed shader is reported once
// and never retried.
GlVertexArray* GlInputLayout::VertexArrayFor(const GlVertexShader* shader) {
    auto found = arrays.find(shader->Serial());
    if (found == arrays.end()) {
        GlVertexArray array;
        if (Feeds(shader->Info())) {
            glCreateVertexArrays(1, &array.name);
            array.serial = device->NextSerial();
            // Attributes come from the shader's inputs, not the elements, so unread elements get
            // no attribute; Match is non-null here because Feeds passed.
            for (const ShaderInput& input : shader->Info().inputs) {
                const Element* e = Match(input);
                const GLuint location = input.location;
                glEnableVertexArrayAttrib(array.name, location);
                if (e->format->integer)
                    glVertexArrayAttribIFormat(array.name, location, e->format->components,
                                               e->format->type, e->offset);
                else
                    glVertexArrayAttribFormat(array.name, location, e->format->components, e->format->type,
                                              e->format->normalized, e->offset);
                glVertexArrayAttribBinding(array.name, location, e->slot);
                // A per-instance element with step rate 0 never advances.
                glVertexArrayBindingDivisor(array.name, e->slot,
                                            e->perInstance ? (e->stepRate ? e->stepRate : 0xFFFFFFFFu) : 0);
                // Each slot is listed once, in the order the shader's inputs first use it.
                if (std::find(array.slots.begin(), array.slots.end(), e->slot) == array.slots.end())
                    array.slots.push_back(e->slot);
            }
            // One default binding per slot, all zero, for the context to compare against before
            // changing what GL has.
            array.bound.resize(array.slots.size());
        } else {
            device->ReportOnce("input layout lacks an input the vertex shader reads; draws skipped");
        }
        found = arrays.emplace(shader->Serial(), std::move(array)).first;
    }
    // A cached incomplete entry yields null, so callers skip the draw rather than using an array
    // with no name.
    return found->second.name ? &found->second : nullptr;
}

} // namespace vellgl
