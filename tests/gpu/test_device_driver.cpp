// What the GL driver says reaches the layer and is never accepted silently: GL's own error
// messages (debug devices), a context without robust buffer access, a missing texture
// compression extension, and limits that differ from D3D's. Drivers that differ from this
// machine's are imitated by overriding single GL entry points (GlOverride).
#include <cstring>
#include <string>

#include "tests/gpu/GlOverride.h"
#include "tests/gpu/GpuFixture.h"

namespace {

// A device of its own (no fixture: a second device would take the first one's GL context
// away from it); released by the destructor.
struct Device {
    // Default adapter, hardware driver and D3D11's default feature levels; the result is kept
    // rather than asserted here, so each test checks it before using dev or ctx.
    explicit Device(UINT flags = D3D11_CREATE_DEVICE_SINGLETHREADED) {
        result = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, flags, nullptr, 0, D3D11_SDK_VERSION,
                                   &dev, nullptr, &ctx);
    }
    // The context is released before the device that made it.
    ~Device() {
        SafeRelease(ctx);
        SafeRelease(dev);
    }
    HRESULT result;
    ID3D11Device* dev = nullptr;
    ID3D11DeviceContext* ctx = nullptr;
};

// Each search restarts one character past the previous hit, so overlapping matches count: "aa"
// occurs twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(DeviceDriver, GlErrorsOfADebugDeviceAreReportedOnce) {
    Device device(D3D11_CREATE_DEVICE_SINGLETHREADED | D3D11_CREATE_DEVICE_DEBUG);
    ASSERT_EQ(device.result, S_OK);
    // Capturing starts after the device exists, so messages from creating it are not counted.
    testing::internal::CaptureStderr();
    // Names GL never handed out: each call is an error GL reports.
    glBindTextureUnit(0, 0x7FFFFFF0u);
    // The same invalid call again: the layer must not print a second report for an identical GL
    // message.
    glBindTextureUnit(0, 0x7FFFFFF0u);
    const std::string err = testing::internal::GetCapturedStderr();
    // Exactly one prefixed report is expected for the two calls.
    EXPECT_EQ(Occurrences(err, "d3d11: GL: "), 1u) << err;
    EXPECT_NE(err.find("GL_INVALID_OPERATION"), std::string::npos) << err;
}

TEST(DeviceDriver, AContextWithoutRobustBufferAccessIsAnnounced) {
    const struct {
        const char* name;
        bool robust;
    } kCases[] = {{"robust", true}, {"not robust", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The override's lambda captures nothing, so this iteration's flag reaches it through this
        // static.
        static bool robust;
        robust = c.robust;
        // The real driver answers first; only GL_CONTEXT_FLAGS loses its robust-access bit, and
        // only in the "not robust" case. The override lasts until the end of this iteration, so it
        // covers the device created below.
        GlOverride<&epoxy_glGetIntegerv> flags("glGetIntegerv", [](GLenum pname, GLint* data) {
            GlOverride<&epoxy_glGetIntegerv>::Driver()(pname, data);
            if (pname == GL_CONTEXT_FLAGS && !robust) *data &= ~GLint(GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT);
        });
        // Capture surrounds device creation because the announcement is made when the context is
        // set up.
        testing::internal::CaptureStderr();
        Device device;
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(device.result, S_OK);
        // A robust context is not announced; one without robust access is announced exactly once.
        EXPECT_EQ(Occurrences(err, "no robust buffer access"), c.robust ? 0u : 1u) << err;
    }
}

TEST(DeviceDriver, BcTexturesAreRefusedWithAReasonWhereTheExtensionIsMissing) {
    const uint8_t block[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}; // one white 4 x 4 block
    const D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // The row pitch of 8 bytes is one row of 4 x 4 blocks: a single 8-byte BC1 block.
    const D3D11_SUBRESOURCE_DATA init{block, 8, 0};
    const struct {
        const char* name;
        bool hidden;
        HRESULT result;
    } kCases[] = {{"extension present", false, S_OK}, {"extension missing", true, E_INVALIDARG}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        static bool hidden;
        hidden = c.hidden;
        // Only the s3tc entry of the indexed extension list is renamed, so the list keeps its
        // length while the extension seems absent.
        GlOverride<&epoxy_glGetStringi> extensions("glGetStringi", [](GLenum name, GLuint index) {
            const GLubyte* s = GlOverride<&epoxy_glGetStringi>::Driver()(name, index);
            const bool s3tc = name == GL_EXTENSIONS && s &&
                              std::strcmp(reinterpret_cast<const char*>(s), "GL_EXT_texture_compression_s3tc") == 0;
            // A string literal has static storage, so the returned pointer stays valid after the
            // lambda returns.
            return hidden && s3tc ? reinterpret_cast<const GLubyte*>("GL_VELL_hidden") : s;
        });
        Device device;
        ASSERT_EQ(device.result, S_OK);
        // Capture begins after device creation, so only the texture refusal's message is examined.
        testing::internal::CaptureStderr();
        ID3D11Texture2D* texture = nullptr;
        EXPECT_EQ(device.dev->CreateTexture2D(&desc, &init, &texture), c.result);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(texture != nullptr, c.result == S_OK);
        SafeRelease(texture);
        // A refusal names the missing extension once; with the extension present it must not be
        // mentioned at all.
        EXPECT_EQ(Occurrences(err, "GL_EXT_texture_compression_s3tc"), c.hidden ? 1u : 0u) << err;
    }
}

TEST(DeviceDriver, InputSlotsStayWithinD3DsSlotsWhateverTheDriverReports) {
    const char* program = R"(
float4 VSMain(float3 pos : POSITION) : SV_Position { return float4(pos, 1.0); }
)";
    vellgl::TranslatedShader shader;
    std::string messages;
    ASSERT_TRUE(vellgl::TranslateHlsl(program, "test.fx", "VSMain", "vs_5_0", &shader, &messages)) << messages;
    const std::vector<uint8_t> code = vellgl::SerializeShader(shader);
    // The driver is made to claim 64 vertex-buffer bindings, twice D3D11's 32 input slots.
    GlOverride<&epoxy_glGetIntegerv> bindings("glGetIntegerv", [](GLenum pname, GLint* data) {
        GlOverride<&epoxy_glGetIntegerv>::Driver()(pname, data);
        if (pname == GL_MAX_VERTEX_ATTRIB_BINDINGS) *data = 64;
    });
    Device device;
    ASSERT_EQ(device.result, S_OK);
    // Slots 0 and 31 are the ends of D3D11's range; 32, 40 and 63 fit the claimed 64 but not
    // D3D11.
    for (UINT slot : {0u, 31u, 32u, 40u, 63u}) {
        const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, slot, 0,
                                               D3D11_INPUT_PER_VERTEX_DATA, 0};
        ID3D11InputLayout* layout = nullptr;
        // The expected result follows D3D11's slot count of 32, not the 64 the driver reports.
        EXPECT_EQ(device.dev->CreateInputLayout(&element, 1, code.data(), code.size(), &layout),
                  slot < D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT ? S_OK : E_INVALIDARG)
            << "slot " << slot;
        SafeRelease(layout);
    }
}

} // namespace
