// vellbake: writes the game's whole resources/ tree. Usage: vellbake <resources folder>
#include "tools/bake/BakeStep.h"
#include "tools/bake/BakeFiles.h"

#include <cstdio>
#include <map>

// A function-local static is created on first use, so the map exists before any BakeStep
// constructor in another file registers with it.
static std::map<std::string, BakeFunction>& Steps() {
    static std::map<std::string, BakeFunction> steps;
    return steps;
}

// Registering a name again replaces the earlier function.
BakeStep::BakeStep(const char* name, BakeFunction function) { Steps()[name] = function; }

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellbake <resources folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    if (!MakeDirectories(root)) {
        std::fprintf(stderr, "vellbake: cannot create %s\n", root.c_str());
        return 1;
    }
    // std::map iterates in name order, so steps run alphabetically whatever their registration
    // order; the first failure stops the run.
    for (const auto& step : Steps()) {
        if (!step.second(root)) {
            std::fprintf(stderr, "vellbake: step '%s' failed\n", step.first.c_str());
            return 1;
        }
    }
    return 0;
}
