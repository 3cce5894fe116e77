// D3DX11CreateShaderResourceViewFromFileW: a DDS or PNG file (DecodeTextureFile) becomes an
// immutable R8G8B8A8 or BC texture with its mip chain.
#include <cstdio>
#include <vector>

#include "platform/ImageData.h"
#include "platform/NativePath.h"
#include "platform/d3dx11.h"
#include "platform/d3d11.h"

namespace {

// The file the call names does not exist or cannot be read.
constexpr HRESULT kFileNotFound = HRESULT(0x887C0002);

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
    if (!vellgl::DecodeTextureFile(bytes.data(), bytes.size(), &image, &error)) {
        std::fprintf(stderr, "texture %s: %s\n", path.c_str(), error.c_str());
        return finish(E_FAIL);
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
