// Vertex and pixel shaders built from compiled-code blobs as separable GL programs, and
// input layouts that tie D3D input elements to a vertex shader's attribute locations.
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GlDeviceChild.h"
#include "platform/GlFormats.h"
#include "platform/HlslTranslator.h"

namespace vellgl {

template <typename Interface>
class GlShader final : public DeviceChild<Interface> {
public:
    // Fails with E_INVALIDARG for a damaged blob, a blob of the other stage, or GLSL the
    // driver does not accept (its log goes to standard error).
    static HRESULT Create(GlDevice* device, const void* code, SIZE_T size, Interface** pp);
    ~GlShader() override;

    GLuint Program() const { return program; }
    const TranslatedShader& Info() const { return info; }

private:
    explicit GlShader(GlDevice* device) : DeviceChild<Interface>(device) {}
    TranslatedShader info;
    GLuint program = 0;
};

using GlVertexShader = GlShader<ID3D11VertexShader>;
using GlPixelShader = GlShader<ID3D11PixelShader>;

// What one input slot of a vertex array is set to in GL: the buffer (by serial, and the GL
// name it had), offset and stride.
struct VertexBufferBinding {
    uint64_t buffer = 0;
    GLuint name = 0;
    UINT offset = 0;
    UINT stride = 0;
    bool operator==(const VertexBufferBinding& o) const {
        return buffer == o.buffer && offset == o.offset && stride == o.stride;
    }
};

// A GL vertex array: the input slots it reads, with what each is set to in GL (changed by
// the context, which skips a setting the array already has), and its index buffer.
struct GlVertexArray {
    GLuint name = 0;
    uint64_t serial = 0; // never reused, unlike the name
    std::vector<UINT> slots;
    std::vector<VertexBufferBinding> bound; // one per entry of slots
    uint64_t indexBuffer = 0;               // serial
};

class GlInputLayout final : public DeviceChild<ID3D11InputLayout> {
public:
    // Every input the shader in `code` reads must be among the elements, with a format of
    // the same kind (integer or not); elements the shader does not read are allowed. Up to
    // 32 elements; each lies within D3D's 2048-byte vertex and reads an input slot the
    // device has.
    static HRESULT Create(GlDevice* device, const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                          const void* code, SIZE_T size, ID3D11InputLayout** pp);
    ~GlInputLayout() override;

    struct Element {
        std::string semantic; // upper case
        UINT semanticIndex;
        const VertexFormat* format;
        UINT slot;
        UINT offset;
        bool perInstance;
        UINT stepRate;
    };

    // The vertex array for `shader` (a layout may serve several vertex shaders that read
    // the same inputs at different locations); null when the shader reads an input this
    // layout lacks.
    GlVertexArray* VertexArrayFor(const GlVertexShader* shader);

private:
    explicit GlInputLayout(GlDevice* device) : DeviceChild(device) {}
    // The element that feeds `input`: same semantic, and integer exactly when the input is.
    const Element* Match(const ShaderInput& input) const;
    bool Feeds(const TranslatedShader& shader) const;

    std::vector<Element> elements;
    std::unordered_map<uint64_t, GlVertexArray> arrays; // by vertex-shader serial, 0 name: incomplete
};

} // namespace vellgl
