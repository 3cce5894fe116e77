// resources/config: the constants file the game ships with. It holds the built-in values
// with one exception: 4x multisampling is off. Without a graphics card every frame is
// rasterised in software, where multisampling costs a third of the frame at 800 x 600
// (17 instead of 26 frames per second in the world view); the constant stays in the file,
// so a player with a graphics card can switch it on again.
#include "core/Const.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"

static bool BakeConfig(const std::string& root) {
    const bool builtIn = Const::multisampling;
    Const::multisampling = false;
    const std::vector<uint8_t> bytes = Const::WriteToBytes(false, L"");
    Const::multisampling = builtIn;
    return WriteFileIfChanged(root + "/config", bytes);
}

VELL_BAKE_STEP("config", BakeConfig);
