// The static model file reader on arbitrary bytes, through an in-memory stream.
#include "world/StaticModelFile.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<StaticModelVertex> vertices;
    std::vector<UINT> indices;
    ReadStaticModel(in, &vertices, &indices);
    return 0;
}
