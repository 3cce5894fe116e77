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
    uint64_t Serial() const { return serial; }
    const TranslatedShader& Info() const { return info; }

private:
    explicit GlShader(GlDevice* device) : DeviceChild<Interface>(device) {}
    TranslatedShader info;
    GLuint program = 0;
    uint64_t serial = 0;
};

using GlVertexShader = GlShader<ID3D11VertexShader>;
using GlPixelShader = GlShader<ID3D11PixelShader>;

class GlInputLayout final : public DeviceChild<ID3D11InputLayout> {
public:
    // Every input the shader in `code` reads must be among the elements, with a format of
    // the same kind (integer or not); elements the shader does not read are allowed.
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
    // the same inputs at different locations); 0 when the shader reads an input this
    // layout lacks. `*slots` receives the input slots the array reads.
    GLuint VertexArrayFor(const GlVertexShader* shader, const std::vector<UINT>** slots);

private:
    explicit GlInputLayout(GlDevice* device) : DeviceChild(device) {}
    const Element* Find(const ShaderInput& input) const;

    struct VertexArray {
        GLuint name;
        std::vector<UINT> slots;
    };
    std::vector<Element> elements;
    std::unordered_map<uint64_t, VertexArray> arrays; // by vertex-shader serial
};

} // namespace vellgl
