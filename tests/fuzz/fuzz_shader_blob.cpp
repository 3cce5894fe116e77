// The compiled shader blob reader on arbitrary bytes.
#include "platform/HlslTranslator.h"

#include <cstring>

namespace {

// The blob's FNV-1a payload checksum.
uint32_t Checksum(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vellgl::TranslatedShader shader;
    vellgl::DeserializeShader(data, size, &shader);
    // Almost every mutation breaks the checksum and stops at the header. The same bytes
    // with the header's payload size and checksum made to agree reach the payload reader.
    constexpr size_t kHeaderSize = 12;
    if (size < kHeaderSize) return 0;
    std::vector<uint8_t> fitted(data, data + size);
    const uint32_t header[2] = {uint32_t(size - kHeaderSize), Checksum(data + kHeaderSize, size - kHeaderSize)};
    std::memcpy(fitted.data() + 4, header, sizeof(header));
    vellgl::DeserializeShader(fitted.data(), fitted.size(), &shader);
    return 0;
}
