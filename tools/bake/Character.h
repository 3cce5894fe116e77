// One skinned character as the content baker describes it, and its two files: the
// animated model "animated_models/<name>.bin" and its texture "animated_models/<name>.dds".
#pragma once
#include "tools/bake/ClipKit.h"
#include "tools/bake/TextureKit.h"

#include <string>

struct Character {
    Skeleton skeleton;
    SkinnedMesh mesh;
    std::vector<ClipDesc> clips;
};

// The file content: bind offsets and every clip sampled at `fps`, set on the ground.
AnimModelData CharacterData(const Character& character, UINT fps);

bool WriteCharacter(const std::string& root, const std::string& name, const Character& character,
                    const Image& texture);
