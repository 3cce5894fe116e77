// The constants file reader on arbitrary bytes.
#include "core/Const.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Const::ReadFromBytes(data, size);
    Const::ReleaseConstants();
    return 0;
}
