// resources/config: the constants file with the built-in values.
#include "core/Const.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"

static bool BakeConfig(const std::string& root) {
    return WriteFileIfChanged(root + "/config", Const::WriteToBytes(false, L""));
}

VELL_BAKE_STEP("config", BakeConfig);
