// Every content generator registers one step; the baker runs them all in name order,
// so the output is the same whatever order the linker placed the files in.
#pragma once
#include <string>

// Writes its files below `root` (the resources/ folder). Returns false on failure after
// printing why to standard error.
typedef bool (*BakeFunction)(const std::string& root);

struct BakeStep {
    BakeStep(const char* name, BakeFunction function);
};

#define VELL_BAKE_STEP(name, function) static BakeStep bakeStep_##function(name, function)
