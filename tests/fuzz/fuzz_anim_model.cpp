// The animated model file reader on arbitrary bytes.
#include "characters/AnimModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AnimModelData model;
    ReadAnimModelBytes(data, size, &model);
    return 0;
}
