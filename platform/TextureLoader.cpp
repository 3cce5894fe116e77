// D3DX11CreateShaderResourceViewFromFileW: PNG and JPEG through stb_image, DDS through the
// own reader; the image becomes an immutable R8G8B8A8 or BC texture with its mip chain.
#include <cstdio>
#include <vector>

#include "platform/ImageData.h"
#include "platform/NativePath.h"
#include "platform/d3dx11.h"
#include "platform/d3d11.h"

// The decoder stays private to this file (the content baker may carry its own copy).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace {

// The file the call names does not exist or cannot be read.
constexpr HRESULT kFileNotFound = HRESULT(0x887C0002);

bool DecodePicture(const std::vector<uint8_t>& bytes, vellgl::ImageData* image, std::string* error) {
    if (bytes.size() > size_t(INT32_MAX)) {
        *error = "picture file too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        *error = stbi_failure_reason();
        return false;
    }
    image->format = DXGI_FORMAT_R8G8B8A8_UNORM;
    image->width = uint32_t(w);
    image->height = uint32_t(h);
    image->levels.assign(1, std::vector<uint8_t>(pixels, pixels + size_t(w) * h * 4));
    stbi_image_free(pixels);
    return true;
}

} // namespace

HRESULT D3DX11CreateShaderResourceViewFromFileW(ID3D11Device* pDevice, LPCWSTR pSrcFile,
                                                D3DX11_IMAGE_LOAD_INFO* pLoadInfo, ID3DX11ThreadPump* pPump,
                                                ID3D11ShaderResourceView** ppShaderResourceView, HRESULT* pHResult) {
    auto finish = [&](HRESULT hr) {
        if (pHResult) *pHResult = hr;
        return hr;
    };
    // Load options and asynchronous loading are not offered: every texture is loaded whole,
    // at once, with its full mip chain.
    if (!pDevice || !pSrcFile || !ppShaderResourceView || pLoadInfo || pPump) return finish(E_INVALIDARG);
    *ppShaderResourceView = nullptr;

    const std::string path = NativePath(pSrcFile);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        std::fprintf(stderr, "texture %s: cannot be read\n", path.c_str());
        return finish(kFileNotFound);
    }
    vellgl::ImageData image;
    std::string error;
    const bool isDds = bytes.size() >= 4 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S' && bytes[3] == ' ';
    if (!(isDds ? vellgl::ReadDds(bytes.data(), bytes.size(), &image, &error) : DecodePicture(bytes, &image, &error))) {
        std::fprintf(stderr, "texture %s: %s\n", path.c_str(), error.c_str());
        return finish(E_FAIL);
    }
    // A single level gets the full chain; compressed data is decoded first to build it.
    if (image.levels.size() == 1 && vellgl::FullMipCount(image.width, image.height) > 1) {
        if (image.format != DXGI_FORMAT_R8G8B8A8_UNORM) vellgl::DecompressBlocks(&image);
        vellgl::BuildMipChain(&image);
    }

    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = image.width;
    desc.Height = image.height;
    desc.MipLevels = UINT(image.levels.size());
    desc.ArraySize = 1;
    desc.Format = image.format;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    std::vector<D3D11_SUBRESOURCE_DATA> init(image.levels.size());
    for (size_t level = 0; level < image.levels.size(); ++level) {
        const uint32_t lw = image.width >> level ? image.width >> level : 1;
        const UINT rowBytes = UINT(vellgl::LevelBytes(image.format, lw, 1));
        init[level] = {image.levels[level].data(), rowBytes, UINT(image.levels[level].size())};
    }
    ID3D11Texture2D* texture = nullptr;
    HRESULT hr = pDevice->CreateTexture2D(&desc, init.data(), &texture);
    if (FAILED(hr)) {
        std::fprintf(stderr, "texture %s: the device refused a %ux%u texture\n", path.c_str(), image.width, image.height);
        return finish(hr);
    }
    hr = pDevice->CreateShaderResourceView(texture, nullptr, ppShaderResourceView);
    texture->Release(); // the view keeps it
    return finish(hr);
}
