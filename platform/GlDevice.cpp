/*
 * Brings up and owns the OpenGL 4.5 core context behind the D3D11 device: Create starts SDL video,
 * makes a hidden 16x16 window and a GL context, reads driver limits, then builds the immediate
 * context. The device keeps two counts, public references (which the immediate context's AddRef
 * and Release also use) and child references from objects it created, and deletes itself only when
 * both are zero. Dropping the last public reference first releases the context's bindings, holding
 * off deletion until that is done. The creation calls forward to each object type's own Create,
 * and D3D11CreateDevice checks arguments, picks a feature level and hands out the device and
 * context.
 */
#include "platform/GlDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Dxgi.h"
#include "platform/GlContext.h"
#include "platform/GlResources.h"
#include "platform/GlShaders.h"
#include "platform/GlStates.h"

namespace vellgl {

namespace {

// GL's messages that mean a call was wrong, rather than hints about speed or portability.
void APIENTRY OnGlMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                          const void* device) {
    // Only errors, undefined behaviour or high-severity messages are reported; ReportOnce keys on
    // the full text, so a message repeated every frame prints once. The device comes back through
    // the user parameter given to glDebugMessageCallback.
    if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR || severity == GL_DEBUG_SEVERITY_HIGH)
        static_cast<GlDevice*>(const_cast<void*>(device))->ReportOnce(std::string("GL: ") + message);
}

} // namespace

GlDevice* GlDevice::Create(D3D_FEATURE_LEVEL featureLevel, bool debug, const char** error) {
    // The device exists before any step so each failure can delete it; the destructor checks
    // videoInitialised, hiddenWindow and glContext and so undoes only the steps that succeeded.
    GlDevice* device = new GlDevice();
    device->featureLevel = featureLevel;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = "SDL video could not be initialised";
        delete device;
        return nullptr;
    }
    device->videoInitialised = true;
    // SDL reads these attributes when the context is created, so they must be set before
    // CreateGlContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The hidden window gives the context a surface to be current on; MakeCurrent(nullptr) falls
    // back to it.
    device->hiddenWindow = SDL_CreateWindow("vell device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16,
                                            16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!device->hiddenWindow) {
        *error = "no window for the GL context";
        delete device;
        return nullptr;
    }
    if (!device->CreateGlContext(debug)) {
        *error = "no OpenGL 4.5 core context";
        delete device;
        return nullptr;
    }
    // Relies on CreateGlContext having left the context current.
    device->ReadLimits();
    device->context.reset(new GlContext(device));
    return device;
}

bool GlDevice::CreateGlContext(bool debug) {
    // Robust buffer access makes reads past a buffer's end yield zeros, as in D3D, rather
    // than touch memory that is not the buffer's; losing the context on a GPU reset lets
    // Present report the lost device. Drivers that offer less get the next attempt.
    const int debugFlag = debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0;
    // Tried from most to least capable; the loop stops at the first context SDL creates.
    const struct {
        int flags, reset;
    } kAttempts[] = {{SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG | debugFlag, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT},
                     {SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG | debugFlag, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION},
                     {debugFlag, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION}};
    for (const auto& attempt : kAttempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, attempt.flags);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, attempt.reset);
        glContext = SDL_GL_CreateContext(hiddenWindow);
        if (glContext) break;
    }
    // epoxy_gl_version gives major*10+minor, so 45 means 4.5; a driver may return an older context
    // than requested, and that is refused.
    if (!glContext || SDL_GL_MakeCurrent(hiddenWindow, glContext) != 0 || epoxy_gl_version() < 45) return false;

    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    // Reached after the third attempt, which asks for no robust access; the device still works but
    // says so once.
    if (!(flags & GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT))
        ReportOnce("the GL context has no robust buffer access: a draw that reads past the end of a buffer may "
                   "read memory that is not the buffer's");
    if (debug) {
        glEnable(GL_DEBUG_OUTPUT);
        // Synchronous output runs the callback inside the faulting call, so a debugger stack shows
        // the cause.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS); // reported inside the call that caused it
        glDebugMessageCallback(OnGlMessage, this);
    }
    return true;
}

void GlDevice::ReadLimits() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    // The default limit is only ever lowered; max(value, 1) stops a zero or negative answer from
    // becoming 0 or, cast to UINT, a huge number.
    limits.maxTextureSize = std::min(limits.maxTextureSize, UINT(std::max(value, 1)));
    glGetIntegerv(GL_MAX_VERTEX_ATTRIB_BINDINGS, &value);
    // A negative answer is clamped to 0 before the cast rather than wrapping.
    limits.vertexSlots = std::min(limits.vertexSlots, UINT(std::max(value, 0)));
    limits.anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                         epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    // Without either extension maxAnisotropy keeps its initial value.
    if (limits.anisotropic) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limits.maxAnisotropy);
    limits.polygonOffsetClamp = epoxy_has_gl_extension("GL_EXT_polygon_offset_clamp");
    limits.s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
}

void GlDevice::ReportOnce(const std::string& message) {
    // insert(...).second is true only the first time a text is seen.
    if (reported.insert(message).second) std::fprintf(stderr, "d3d11: %s\n", message.c_str());
}

bool GlDevice::Lost() {
    // Once a reset is seen the device stays lost; the GL status is queried only until then.
    if (!lost) lost = glGetGraphicsResetStatus() != GL_NO_ERROR;
    return lost;
}

bool GlDevice::SupportsSamples(GLenum internalFormat, UINT count) const {
    GLint counts = 0;
    // Two queries: first how many sample counts the format supports, then the list itself. A count
    // of zero leaves the list empty, so any request answers false.
    glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &counts);
    std::vector<GLint> supported(size_t(std::max(counts, 0)));
    if (counts > 0) glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, internalFormat, GL_SAMPLES, counts, supported.data());
    return std::find(supported.begin(), supported.end(), GLint(count)) != supported.end();
}

GlDevice::~GlDevice() {
    // The context must be current while the immediate context is destroyed, so its GL objects are
    // deleted on this context before the context itself goes.
    if (glContext) EnsureCurrent();
    context.reset();
    if (glContext) {
        SDL_GL_MakeCurrent(hiddenWindow, nullptr);
        SDL_GL_DeleteContext(glContext);
    }
    if (hiddenWindow) SDL_DestroyWindow(hiddenWindow);
    if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlDevice::MakeCurrent(SDL_Window* window) {
    return SDL_GL_MakeCurrent(window ? window : hiddenWindow, glContext) == 0;
}

void GlDevice::EnsureCurrent() {
    if (SDL_GL_GetCurrentContext() != glContext) MakeCurrent(nullptr);
}

// ---------------------------------------------------------------------------------------
// Reference counting
// ---------------------------------------------------------------------------------------
HRESULT GlDevice::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_INVALIDARG;
    if (riid == __uuidof(ID3D11Device) || riid == __uuidof(IUnknown)) {
        // Only the D3D11 and IUnknown interfaces return this object; DXGI interfaces return a new
        // DxgiDevice wrapper on each call.
        AddRef();
        *ppvObject = static_cast<ID3D11Device*>(this);
        return S_OK;
    }
    if (riid == __uuidof(IDXGIDevice) || riid == __uuidof(IDXGIObject)) {
        *ppvObject = static_cast<IDXGIDevice*>(new DxgiDevice(this));
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// The immediate context shares this count, so references taken through it keep the device alive.
ULONG GlDevice::AddRef() { return ++publicRefs; }

ULONG GlDevice::Release() {
    ULONG left = --publicRefs;
    if (left == 0) {
        EnsureCurrent();
        // ReleaseBindings drops references held by bound objects, whose releases call
        // ReleaseChild; the flag keeps those calls from deleting the device while the context is
        // still walking its bindings.
        releasingBindings = true;
        context->ReleaseBindings();
        releasingBindings = false;
        // If the application still holds created objects, childRefs stays above zero and the last
        // ReleaseChild deletes the device instead.
        DestroyIfUnused();
    }
    return left;
}

void GlDevice::AddChild() { ++childRefs; }

void GlDevice::ReleaseChild() {
    --childRefs;
    // Example: publicRefs 0 and childRefs 1; releasing that last buffer brings childRefs to 0 and
    // deletes the device.
    if (!releasingBindings) DestroyIfUnused();
}

void GlDevice::DestroyIfUnused() {
    if (publicRefs == 0 && childRefs == 0) delete this;
}

// ---------------------------------------------------------------------------------------
// Creation calls
// ---------------------------------------------------------------------------------------
HRESULT GlDevice::CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                               ID3D11Buffer** ppBuffer) {
    return GlBuffer::Create(this, pDesc, pInitialData, ppBuffer);
}

HRESULT GlDevice::CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                                  ID3D11Texture2D** ppTexture2D) {
    return GlTexture2D::Create(this, pDesc, pInitialData, ppTexture2D);
}

HRESULT GlDevice::CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                           ID3D11ShaderResourceView** ppSRView) {
    return GlShaderResourceView::Create(this, pResource, pDesc, ppSRView);
}

HRESULT GlDevice::CreateRenderTargetView(ID3D11Resource* pResource, const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                         ID3D11RenderTargetView** ppRTView) {
    return GlRenderTargetView::Create(this, pResource, pDesc, ppRTView);
}

HRESULT GlDevice::CreateDepthStencilView(ID3D11Resource* pResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                         ID3D11DepthStencilView** ppDepthStencilView) {
    return GlDepthStencilView::Create(this, pResource, pDesc, ppDepthStencilView);
}

HRESULT GlDevice::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                                    const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                    ID3D11InputLayout** ppInputLayout) {
    return GlInputLayout::Create(this, pInputElementDescs, NumElements, pShaderBytecodeWithInputSignature,
                                 BytecodeLength, ppInputLayout);
}

HRESULT GlDevice::CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                     ID3D11VertexShader** ppVertexShader) {
    return GlVertexShader::Create(this, pShaderBytecode, BytecodeLength, ppVertexShader);
}

HRESULT GlDevice::CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                    ID3D11PixelShader** ppPixelShader) {
    return GlPixelShader::Create(this, pShaderBytecode, BytecodeLength, ppPixelShader);
}

HRESULT GlDevice::CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState) {
    return GlBlendState::Create(this, pBlendStateDesc, ppBlendState);
}

HRESULT GlDevice::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                          ID3D11DepthStencilState** ppDepthStencilState) {
    return GlDepthStencilState::Create(this, pDepthStencilDesc, ppDepthStencilState);
}

HRESULT GlDevice::CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                        ID3D11RasterizerState** ppRasterizerState) {
    return GlRasterizerState::Create(this, pRasterizerDesc, ppRasterizerState);
}

HRESULT GlDevice::CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState) {
    return GlSamplerState::Create(this, pSamplerDesc, ppSamplerState);
}

HRESULT GlDevice::CheckMultisampleQualityLevels(DXGI_FORMAT Format, UINT SampleCount, UINT* pNumQualityLevels) {
    if (!pNumQualityLevels) return E_INVALIDARG;
    *pNumQualityLevels = 0;
    const TextureFormat* format = FindTextureFormat(Format);
    // An unknown or compressed format, or a count of zero, reports 0 quality levels but still
    // succeeds.
    if (!format || format->compressed || SampleCount == 0) return S_OK;
    // A count of 1 always has one level; higher counts ask GL about the internal format the
    // texture would get when bound for depth-stencil.
    if (SampleCount == 1 || SupportsSamples(TextureInternalFormat(*format, D3D11_BIND_DEPTH_STENCIL), SampleCount))
        *pNumQualityLevels = 1;
    return S_OK;
}

D3D_FEATURE_LEVEL GlDevice::GetFeatureLevel() { return featureLevel; }

void GlDevice::GetImmediateContext(ID3D11DeviceContext** ppImmediateContext) {
    // The returned context shares the device count, so the reference is taken on the device.
    AddRef();
    *ppImmediateContext = context.get();
}

} // namespace vellgl

// ---------------------------------------------------------------------------------------
HRESULT D3D11CreateDevice(IDXGIAdapter* pAdapter, D3D_DRIVER_TYPE DriverType, HMODULE Software, UINT Flags,
                          const D3D_FEATURE_LEVEL* pFeatureLevels, UINT FeatureLevels, UINT SDKVersion,
                          ID3D11Device** ppDevice, D3D_FEATURE_LEVEL* pFeatureLevel,
                          ID3D11DeviceContext** ppImmediateContext) {
    // Only the default adapter without a software module is accepted; an explicit list with zero
    // entries is invalid.
    if (pAdapter || Software || SDKVersion != D3D11_SDK_VERSION || (pFeatureLevels && FeatureLevels == 0))
        return E_INVALIDARG;
    if (DriverType != D3D_DRIVER_TYPE_HARDWARE) return DXGI_ERROR_UNSUPPORTED;
    const UINT knownFlags =
        D3D11_CREATE_DEVICE_SINGLETHREADED | D3D11_CREATE_DEVICE_DEBUG | D3D11_CREATE_DEVICE_BGRA_SUPPORT;
    // Any flag outside these three is refused rather than ignored.
    if (Flags & ~knownFlags) return E_INVALIDARG;

    // OpenGL 4.5 offers everything of level 11.0: take the first level of the list that
    // does not ask for more.
    static const D3D_FEATURE_LEVEL kDefaultLevels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                                       D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,
                                                       D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};
    const D3D_FEATURE_LEVEL* levels = pFeatureLevels ? pFeatureLevels : kDefaultLevels;
    const UINT levelCount = pFeatureLevels ? FeatureLevels : UINT(ARRAYSIZE(kDefaultLevels));
    bool found = false;
    D3D_FEATURE_LEVEL chosen = D3D_FEATURE_LEVEL_11_0;
    // Takes the first entry not above 11.0: for {11_1, 11_0, 10_1}, 11_1 is skipped and 11_0
    // chosen.
    for (UINT i = 0; i < levelCount && !found; ++i) {
        if (levels[i] <= D3D_FEATURE_LEVEL_11_0) {
            chosen = levels[i];
            found = true;
        }
    }
    if (!found) return DXGI_ERROR_UNSUPPORTED;

#ifdef NDEBUG
    const bool debugBuild = false;
#else
    const bool debugBuild = true;
#endif
    const char* error = "";
    vellgl::GlDevice* device =
        vellgl::GlDevice::Create(chosen, debugBuild || (Flags & D3D11_CREATE_DEVICE_DEBUG), &error);
    if (!device) {
        SDL_Log("D3D11CreateDevice: %s: %s", error, SDL_GetError());
        return E_FAIL;
    }
    if (pFeatureLevel) *pFeatureLevel = chosen;
    // Without ppDevice the device's own reference is dropped, and a requested context keeps the
    // shared count up through its AddRef; with neither pointer the call only shows that a device
    // can be made and returns S_FALSE.
    if (ppImmediateContext) device->GetImmediateContext(ppImmediateContext);
    if (ppDevice) {
        *ppDevice = device;
    } else {
        device->Release();
        if (!ppImmediateContext) return S_FALSE;
    }
    return S_OK;
}
