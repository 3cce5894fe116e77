// Creatures in a small world on a real device: the noise ground, the regions shown around
// the start position (content left out unless a test makes a cell solid), a stand-in for
// the hero's ground circle, and the creature manager loading four cube-shaped kinds from
// a folder of the test's own (resources/animated_models/ under kWorld). Tests of blows
// and loot also build the debug helper and a hero of the same cubes.
#pragma once
#include "characters/ArtInt.h"
#include "characters/Creature.h"
#include "characters/Helper.h"
#include "characters/Hero.h"
#include "characters/VectorAnimModel.h"
#include "core/Const.h"
#include "tests/gpu/SkinnedFixture.h"
#include "world/SuperFunct.h"
#include "world/TerrainRegions.h"

#include <unistd.h>

#include <fstream>
#include <memory>

// The regions shown around the start position, with run lists standing in for the models.
class ShownRegions : public TerrainRegions {
public:
    explicit ShownRegions(bool* result) : TerrainRegions(0) {
        std::vector<InstanceRuns*> models;
        for (int k = 0; k < 14; ++k) {
            owned.emplace_back(new InstanceRuns());
            models.push_back(owned.back().get());
        }
        CreatePool(models);
        *result = ShowFirstRegions();
    }
    std::vector<std::unique_ptr<InstanceRuns>> owned;
};

class CreatureFixture : public SkinnedFixture {
protected:
    static constexpr const char* kWorld = "creature_test";

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SkinnedFixture::SetUp());
        bool result = false;
        superFunct = new SuperFunct(&result);
        ASSERT_TRUE(result);
        focus.y = superFunct->GetHeight(focus.x, focus.z);
        ASSERT_TRUE(camera->Update(0.0f, focus));
        ASSERT_TRUE(shader->Update());
        regions.reset(new ShownRegions(&result));
        ASSERT_TRUE(result);
        // Nothing solid unless a test puts it there.
        for (UINT k = 0; k < regions->dynamicRegAmount; ++k)
            for (auto& column : regions->dynamicReg[k].content)
                for (ContentCell& cell : column) cell.solid = false;
        heroBox.Set(focus.x + 100.0f, focus.z, 0.3f);
        Mediator::heroBoundBox = &heroBox;
        mkdir(kWorld, 0755);
        mkdir((std::string(kWorld) + "/resources").c_str(), 0755);
        mkdir((std::string(kWorld) + "/resources/animated_models").c_str(), 0755);
        for (const char* kind : kKinds) WriteKind(kind, CreatureModel());
    }

    void TearDown() override {
        delete hero;
        Mediator::hero = nullptr;
        Mediator::inventory = nullptr;
        delete helper;
        Mediator::helper = nullptr;
        delete artInt;
        artInt = nullptr;
        Mediator::artInt = nullptr;
        Mediator::heroBoundBox = nullptr;
        Mediator::curAnimModel = nullptr;
        regions.reset();
        Mediator::regions = nullptr;
        Mediator::regionsOrigin = nullptr;
        delete superFunct;
        Mediator::superFunct = nullptr;
        SkinnedFixture::TearDown();
    }

    static constexpr const char* kKinds[4] = {"devil", "wolf", "boar", "bear"};

    // The cube with the four creature clips: idle (2 frames), walking (3), dying (12, half a
    // second) and attacking (12). Bone 1 stands 1 higher in the last frame of dying.
    static AnimModelData CreatureModel() {
        AnimModelData model = Cube();
        AddClip(&model, std::vector<AnimKey>(6, Moved(0, 0, 0)));
        std::vector<AnimKey> dying(24, Moved(0, 0, 0));
        dying[23] = Moved(0, 1, 0);
        AddClip(&model, dying);
        AddClip(&model, std::vector<AnimKey>(24, Moved(0, 0, 0)));
        model.framesAmount[0] = 2;
        model.clips[0] = std::vector<AnimKey>(4, Moved(0, 0, 0));
        return model;
    }

    static void WriteKind(const std::string& kind, const AnimModelData& model) {
        const std::string base = std::string(kWorld) + "/resources/animated_models/" + kind;
        WriteBytes(base + ".bin", WriteAnimModelBytes(model));
        std::vector<uint8_t> texels;
        for (int k = 0; k < 16; ++k) texels.insert(texels.end(), {40, 200, 40, 255});
        WriteBytes(base + ".dds", ddsbytes::Make(ddsbytes::Header(), texels));
    }

    // Builds the manager inside kWorld, so that it reads the kinds written there.
    bool BuildArtInt() {
        return InWorld([this](bool* result) { artInt = new ArtInt(result); });
    }

    // The helper (with the build's own font) and a hero of 12 bones and 13 one-second
    // cube clips standing at `at`, his tools cut from the boulder.
    void BuildHeroAt(DirectX::XMFLOAT3 at) {
        bool result = false;
        helper = new Helper(&result);
        ASSERT_TRUE(result) << ErrorText();
        AnimModelData model = Cube();
        model.parents.assign(12, 0);
        model.parents[0] = -1;
        model.offsets.assign(12, Moved(0, 0, 0));
        model.framesAmount.assign(13, 24);
        model.clips.assign(13, std::vector<AnimKey>(24 * 12, Moved(0, 0, 0)));
        const std::string resources = std::string(kWorld) + "/resources/";
        WriteKind("hero", model);
        mkdir((resources + "static_models").c_str(), 0755);
        mkdir((resources + "textures").c_str(), 0755);
        for (const char* tool : {"club", "axe", "sword", "pickaxe"}) {
            std::ifstream bin("resources/static_models/boulder.bin", std::ios::binary);
            std::ofstream(resources + "static_models/" + tool + ".bin", std::ios::binary) << bin.rdbuf();
            std::ifstream dds("resources/textures/boulder.dds", std::ios::binary);
            std::ofstream(resources + "textures/" + tool + ".dds", std::ios::binary) << dds.rdbuf();
        }
        ASSERT_TRUE(InWorld([this](bool* made) { hero = new Hero(made); })) << ErrorText();
        hero->position = at;
        hero->boundBox.Set(at.x, at.z, 0.3f);
    }

    // How many of an item the hero carries.
    int Carried(int item) const {
        int amount = 0;
        for (const InventorySlot& slot : hero->inventory) amount += slot.invItem == item ? slot.amount : 0;
        return amount;
    }

    template <typename Make>
    bool InWorld(Make make) {
        char home[4096];
        if (!getcwd(home, sizeof(home)) || chdir(kWorld) != 0) return false;
        bool result = false;
        make(&result);
        const bool back = chdir(home) == 0;
        return result && back;
    }

    Creature* Place(int kind, float dx, float dz) {
        EXPECT_TRUE(artInt->modelVectors[kind]->Spawn(Ahead(dx, 0, dz)));
        return artInt->modelVectors[kind]->creatures.back();
    }

    size_t Living() const {
        size_t n = 0;
        for (const VectorAnimModel* kind : artInt->modelVectors) n += kind->creatures.size();
        return n;
    }

    ContentCell* CellAt(DirectX::XMFLOAT3 p) { return regions->GetCell(p); }

    NumXY<float> ShowPoint() const { return regions->showPoint; }

    SuperFunct* superFunct = nullptr;
    std::unique_ptr<ShownRegions> regions;
    BoundBox heroBox;
    ArtInt* artInt = nullptr;
    Helper* helper = nullptr;
    Hero* hero = nullptr;
};
