// Compiles one entry point of an HLSL file into the translated GLSL program the device
// accepts, returning every compiler message as text.
#include "platform/Blob.h"
#include "platform/HlslTranslator.h"
#include "platform/NativePath.h"
#include "platform/d3dx11.h"

#include <string>
#include <vector>

namespace {

// Returned when the source cannot be read, as distinct from the E_FAIL of a failed translation.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002);

HRESULT Compile(LPCWSTR pSrcFile, const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude,
                LPCSTR pFunctionName, LPCSTR pProfile, ID3DX11ThreadPump* pPump,
                ID3D10Blob** ppShader, std::string* messages) {
    // Each early failure writes a one-line message, naming the path once it is known.
    if (!pSrcFile || !pFunctionName || !pProfile) {
        *messages = "D3DX11CompileFromFileW: file, entry point and profile are required\n";
        return E_INVALIDARG;
    }
    const std::string path = NativePath(pSrcFile);
    if (pDefines || pInclude || pPump) {
        *messages = path + ": macros, include handlers and thread pumps are not supported\n";
        return E_NOTIMPL;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        *messages = path + ": file not found\n";
        return kFileNotFound;
    }
    const std::string source(bytes.begin(), bytes.end());
    vellgl::TranslatedShader shader;
    if (!vellgl::TranslateHlsl(source, path, pFunctionName, pProfile, &shader, messages))
        return E_FAIL;
    // With ppShader null the source is still translated, so the call only checks it.
    if (ppShader) {
        const std::vector<uint8_t> code = vellgl::SerializeShader(shader);
        *ppShader = new Blob(code.data(), code.size());
    }
    return S_OK;
}

} // namespace

HRESULT D3DX11CompileFromFileW(LPCWSTR pSrcFile, const D3D10_SHADER_MACRO* pDefines,
                               ID3D10Include* pInclude, LPCSTR pFunctionName, LPCSTR pProfile,
                               UINT Flags1, UINT Flags2, ID3DX11ThreadPump* pPump,
                               ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs, HRESULT* pHResult) {
    // Both outputs are cleared first so that a failure leaves them null; Flags1 and Flags2 are
    // never read.
    if (ppShader) *ppShader = nullptr;
    if (ppErrorMsgs) *ppErrorMsgs = nullptr;
    std::string messages;
    const HRESULT hr = Compile(pSrcFile, pDefines, pInclude, pFunctionName, pProfile, pPump,
                               ppShader, &messages);
    // A message blob is made whenever any text was produced, even when hr is S_OK.
    if (ppErrorMsgs && !messages.empty())
        *ppErrorMsgs = new Blob(messages.c_str(), messages.size() + 1); // with its NUL
    // pHResult only mirrors the return value.
    if (pHResult) *pHResult = hr;
    return hr;
}
