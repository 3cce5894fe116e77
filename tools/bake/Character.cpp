/*
 * Turns a Character into the animated model file data and writes it beside its texture. The mesh
 * and parents are copied as they are, and each clip is sampled into grounded frames at the game's
 * animation rate.
 */
#include "tools/bake/Character.h"

#include "core/Const.h"
#include "tools/bake/BakeFiles.h"

AnimModelData CharacterData(const Character& character, UINT fps) {
    AnimModelData data;
    data.vertices = character.mesh.vertices;
    data.indices = character.mesh.indices;
    for (const RigBone& bone : character.skeleton) data.parents.push_back(bone.parent);
    data.offsets = BindOffsets(character.skeleton);
    for (const ClipDesc& clip : character.clips) {
        // framesAmount and clips are filled in the same order, so entry i of each belongs to the
        // same clip.
        data.framesAmount.push_back(FrameCount(clip, fps));
        data.clips.push_back(SampleClip(character.skeleton, character.mesh, clip, fps));
    }
    return data;
}

bool WriteCharacter(const std::string& root, const std::string& name, const Character& character,
                    const Image& texture) {
    const std::string base = root + "/animated_models/" + name;
    // The texture is written only after the .bin succeeds; if the .bin fails, the .dds is skipped
    // and false is returned.
    return WriteFileIfChanged(base + ".bin", WriteAnimModelBytes(CharacterData(character, Const::animationFPS))) &&
           WriteDds(base + ".dds", texture);
}
