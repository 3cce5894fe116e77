// The hero in a small world of its own: a resources tree in which the baked files are
// linked and the characters are replaced by boxy stand-ins of known shape and timing, the
// ground of location 0 around the start, the debug helper and console, and optionally the
// creature manager. Tests run inside that tree and step the hero frame by frame.
#pragma once
#include "characters/AnimModelFile.h"
#include "characters/ArtInt.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "characters/VectorAnimModel.h"
#include "core/Const.h"
#include "tests/gpu/WorldViewFixture.h"
#include "ui/Console.h"
#include "world/StaticModelFile.h"
#include "world/SuperFunct.h"
#include "world/Terrain.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace herotest {

namespace fs = std::filesystem;

// The stand-in hero: a body box on bone 0 and a hand box on bone 11, the hand's bind
// place at handBind. Keys put the hand handStand out to the side in the stand clips and at
// its bind place otherwise, so the hand's palette matrix is a translation by
// handStand - handBind while standing.
const DirectX::XMFLOAT3 handBind(0.4f, 1.0f, 0.0f);
const DirectX::XMFLOAT3 handStand(0.7f, 1.0f, 0.0f);
// Frames of the 13 clips at 24 frames per second: the punch and the club's swing last
// 0.5 and 0.75 s, the other swing and the pick-up 1 s, the death 0.5 s.
const UINT heroFrames[13] = {12, 18, 12, 24, 12, 12, 12, 12, 12, 12, 12, 16, 24};
// The tool stand-in: a stick rising from the bind place of the hand.
const DirectX::XMFLOAT3 toolMin(0.34f, 1.1f, -0.06f), toolMax(0.46f, 1.7f, 0.06f);

struct Box {
    DirectX::XMFLOAT3 min, max;
};

// Four corners per face, each face clockwise seen from outside (the faces the default
// culling keeps).
inline void BoxFaces(const Box& b, DirectX::XMFLOAT3 corners[24], DirectX::XMFLOAT3 normals[6]) {
    const float x0 = b.min.x, y0 = b.min.y, z0 = b.min.z, x1 = b.max.x, y1 = b.max.y, z1 = b.max.z;
    const DirectX::XMFLOAT3 c[24] = {
        {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1},
        {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0},
        {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1},
    };
    const DirectX::XMFLOAT3 n[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int k = 0; k < 24; ++k) corners[k] = c[k];
    for (int k = 0; k < 6; ++k) normals[k] = n[k];
}

inline void AddBox(AnimModelData* model, const Box& box, UINT bone) {
    DirectX::XMFLOAT3 corners[24], normals[6];
    BoxFaces(box, corners, normals);
    const UINT base = UINT(model->vertices.size());
    for (int k = 0; k < 24; ++k)
        model->vertices.push_back(
            AnimVertex{corners[k], normals[k / 4], DirectX::XMFLOAT2(float(k % 2), float(k / 2 % 2)), 1.0f, {bone, bone}});
    for (UINT f = 0; f < 6; ++f)
        for (UINT k : {0u, 1u, 2u, 0u, 2u, 3u}) model->indices.push_back(base + f * 4 + k);
}

inline AnimKey Key(DirectX::XMFLOAT3 t) { return AnimKey{t, DirectX::XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f)}; }

// A model with `bones` bones (all children of bone 0) and the clips given by frame count.
// `handKey` gives bone 11's translation for a clip; other bones rest at their parent.
template <typename HandKey>
AnimModelData Character(UINT bones, const std::vector<UINT>& frames, const std::vector<Box>& bodyBoxes,
                        HandKey handKey) {
    AnimModelData model;
    for (const Box& box : bodyBoxes) AddBox(&model, box, 0);
    model.parents.assign(bones, 0);
    model.parents[0] = -1;
    model.offsets.assign(bones, Key(DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f)));
    if (bones > 11) {
        AddBox(&model, Box{{handBind.x - 0.07f, handBind.y - 0.07f, -0.07f}, {handBind.x + 0.07f, handBind.y + 0.07f, 0.07f}},
               11);
        model.offsets[11] = Key(DirectX::XMFLOAT3(-handBind.x, -handBind.y, -handBind.z));
    }
    model.framesAmount = frames;
    for (UINT clip = 0; clip < frames.size(); ++clip) {
        std::vector<AnimKey> keys;
        for (UINT f = 0; f < frames[clip]; ++f)
            for (UINT b = 0; b < bones; ++b)
                keys.push_back(b == 11 ? Key(handKey(clip, f)) : Key(DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f)));
        model.clips.push_back(keys);
    }
    return model;
}

inline AnimModelData HeroModel(UINT clipsAmount = 13, UINT bones = 12) {
    std::vector<UINT> frames(heroFrames, heroFrames + 13);
    frames.resize(clipsAmount, 12);
    return Character(bones, frames, {Box{{-0.25f, 0.0f, -0.15f}, {0.25f, 1.6f, 0.15f}}}, [](UINT clip, UINT) {
        return clip == HC_STAND || clip == HC_BATSTAND ? handStand : handBind;
    });
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::remove(path); // a link into the build's own resources is replaced, never written through
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void CopyFile(const fs::path& from, const fs::path& to) {
    fs::remove(to);
    fs::copy_file(from, to);
}

inline std::vector<uint8_t> StaticBoxBytes(const Box& box) {
    DirectX::XMFLOAT3 corners[24], normals[6];
    BoxFaces(box, corners, normals);
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    const uint32_t counts[2] = {24, 36};
    put(counts, 8);
    for (int k = 0; k < 24; ++k) {
        const StaticModelVertex v{corners[k], normals[k / 4], DirectX::XMFLOAT2(0.5f, 0.5f)};
        put(&v, sizeof(v));
    }
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            const uint32_t index = f * 4 + k;
            put(&index, 4);
        }
    return bytes;
}

// The build's resources linked file by file into `root`/resources, with the hero, the
// tools and the four creatures replaced by stand-ins.
inline void BuildTree(const fs::path& build, const fs::path& root) {
    fs::remove_all(root);
    const fs::path from = build / "resources", to = root / "resources";
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        if (entry.is_directory() && (name == "animated_models" || name == "static_models" || name == "textures")) {
            fs::create_directories(to / name);
            for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
                fs::create_symlink(file.path(), to / name / file.path().filename());
        } else {
            fs::create_symlink(entry.path(), to / name);
        }
    }
    fs::create_directories(to / "animated_models");
    const fs::path texture = from / "textures" / "boulder.dds";
    WriteBytes(to / "animated_models" / "hero.bin", WriteAnimModelBytes(HeroModel()));
    CopyFile(texture, to / "animated_models" / "hero.dds");
    for (const char* tool : {"club", "axe", "sword", "pickaxe"}) {
        WriteBytes(to / "static_models" / (std::string(tool) + ".bin"), StaticBoxBytes(Box{toolMin, toolMax}));
        CopyFile(texture, to / "textures" / (std::string(tool) + ".dds"));
    }
    const AnimModelData creature = Character(2, {12, 12, 12, 12}, {Box{{-0.3f, 0.0f, -0.3f}, {0.3f, 0.6f, 0.3f}}},
                                             [](UINT, UINT) { return DirectX::XMFLOAT3(); });
    for (const char* kind : {"devil", "wolf", "boar", "bear"}) {
        WriteBytes(to / "animated_models" / (std::string(kind) + ".bin"), WriteAnimModelBytes(creature));
        CopyFile(texture, to / "animated_models" / (std::string(kind) + ".dds"));
    }
}

} // namespace herotest

class HeroFixture : public WorldViewFixture {
protected:
    void SetUp() override {
        buildFolder = herotest::fs::current_path();
        const herotest::fs::path tree = buildFolder / "hero_test_tree";
        static bool treeBuilt = false;
        if (!treeBuilt) herotest::BuildTree(buildFolder, tree);
        treeBuilt = true;
        herotest::fs::current_path(tree);

        ASSERT_NO_FATAL_FAILURE(WorldViewFixture::SetUp());
        bool result = false;
        superFunct = new SuperFunct(&result);
        start = Const::startPosition;
        Const::startPosition.y = superFunct->GetHeight(start.x, start.z);
        ASSERT_NO_FATAL_FAILURE(LookAt(Const::startPosition, 128));
        console = new Console(&result);
        ASSERT_TRUE(result) << ErrorText();
        helper = new Helper(&result);
        ASSERT_TRUE(result) << ErrorText();
        hero = new Hero(&result);
        ASSERT_TRUE(result) << ErrorText();
        terrain = new Terrain(0, &result);
        ASSERT_TRUE(result) << ErrorText();
    }

    void TearDown() override {
        delete artInt;
        delete terrain;
        delete hero;
        delete helper;
        delete console;
        delete superFunct;
        Mediator::hud = nullptr;
        Mediator::artInt = nullptr;
        Mediator::terrain = nullptr;
        Mediator::hero = nullptr;
        Mediator::helper = nullptr;
        Mediator::console = nullptr;
        Mediator::superFunct = nullptr;
        Mediator::inventory = nullptr;
        Mediator::heroBoundBox = nullptr;
        Mediator::regions = nullptr;
        Mediator::regionsOrigin = nullptr;
        Const::startPosition = start;
        Const::testInventory = false;
        Const::drawBoundBoxes = false;
        WorldViewFixture::TearDown();
        herotest::fs::current_path(buildFolder);
    }

    void MakeCreatures() {
        bool result = false;
        artInt = new ArtInt(&result);
        ASSERT_TRUE(result) << ErrorText();
    }

    // One frame of the game as the application runs it for the hero: his update, then the
    // input of the frame is forgotten.
    bool Step(float dT) {
        const bool stepped = hero->Update(dT, camera->GetCamAzimuth());
        keyboard.Clear();
        mouse.Clear();
        return stepped;
    }

    // Moves the hero (and his circle) to a point on the ground.
    void PlaceHero(float x, float z) {
        hero->position = DirectX::XMFLOAT3(x, superFunct->GetHeight(x, z), z);
        hero->boundBox.x = x;
        hero->boundBox.z = z;
    }

    void Hold(int slot, int item) {
        hero->inventory[slot] = InventorySlot{item, 1};
        hero->UpdateHand();
    }

    DirectX::XMFLOAT3 Ground(float x, float z) const { return DirectX::XMFLOAT3(x, superFunct->GetHeight(x, z), z); }

    herotest::fs::path buildFolder;
    DirectX::XMFLOAT3 start;
    SuperFunct* superFunct = nullptr;
    Console* console = nullptr;
    Helper* helper = nullptr;
    Hero* hero = nullptr;
    Terrain* terrain = nullptr;
    ArtInt* artInt = nullptr;
};
