// Compiles entry points of an effect file with the game's shader compiler and writes each
// compiled blob to a file: the starting corpus of the shader blob fuzzer.
// Usage: vell_shader_seeds <effect file> <output folder> <entry>:<profile>...
#include "platform/d3dx11.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <effect file> <output folder> <entry>:<profile>...\n", argv[0]);
        return 2;
    }
    const std::string effect = argv[1];
    const std::wstring widePath(effect.begin(), effect.end());
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t colon = arg.find(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "%s: expected <entry>:<profile>\n", arg.c_str());
            return 2;
        }
        const std::string entry = arg.substr(0, colon), profile = arg.substr(colon + 1);
        ID3D10Blob* code = nullptr;
        ID3D10Blob* messages = nullptr;
        const HRESULT hr = D3DX11CompileFromFileW(widePath.c_str(), nullptr, nullptr, entry.c_str(), profile.c_str(),
                                                  0, 0, nullptr, &code, &messages, nullptr);
        if (FAILED(hr)) {
            std::fprintf(stderr, "%s %s: %s\n", entry.c_str(), profile.c_str(),
                         messages ? static_cast<const char*>(messages->GetBufferPointer()) : "compile failed");
            return 1;
        }
        std::ofstream out(std::string(argv[2]) + "/" + entry + ".blob", std::ios::binary);
        out.write(static_cast<const char*>(code->GetBufferPointer()), std::streamsize(code->GetBufferSize()));
        code->Release();
        if (messages) messages->Release();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write the blob\n", entry.c_str());
            return 1;
        }
    }
    return 0;
}
