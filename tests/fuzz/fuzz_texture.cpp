// The texture loader's decoding on arbitrary bytes: DDS and PNG files, with the mip chain
// built for a single level.
#include "platform/ImageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vellgl::ImageData image;
    std::string error;
    vellgl::DecodeTextureFile(data, size, &image, &error);
    return 0;
}
