// Colour groups without an editor scene: a bare world with a model root, the group and
// material templates, the block store and the lists, as VoxelManager keeps them, and a swatch
// row of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/BlockStore.h"
#include "editor/ColourGroups.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

using namespace cw;

using engine::Color;
using engine::GameObject;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

class Groups : public ::testing::Test {
protected:
    engine::World w;
    GameObject& root = w.create("0");
    GameObject& groupTemplate = w.createTemplate("parent");
    engine::Material materialTemplate{"Block", {1, 1, 1, 1}};
    std::vector<Color> colours;
    std::vector<glm::vec3> centres;
    glm::vec3 centre{0.0f};
    GroupBook book;
    BlockStore store;
    std::vector<std::string> swatches;  // colour names, in the row's order
    ModelChange change;

    void SetUp() override { GlobalValues::center = glm::vec3(0.0f); }

    ColourGroups groups(bool recording = true) {
        GroupModel m;
        m.world = &w;
        m.root = &root;
        m.store = &store;
        m.groupTemplate = &groupTemplate;
        m.materialTemplate = &materialTemplate;
        m.colours = &colours;
        m.centres = &centres;
        m.modelCentre = &centre;
        m.swatches.insert = [this](const Color& c, std::size_t i) {
            swatches.insert(swatches.begin() + static_cast<std::ptrdiff_t>(i), colorName(c));
        };
        m.swatches.remove = [this](std::size_t i) {
            swatches.erase(swatches.begin() + static_cast<std::ptrdiff_t>(i));
        };
        m.swatches.recolour = [this](std::size_t i, const Color& c) {
            swatches.at(i) = colorName(c);
        };
        return ColourGroups(std::move(m), book, recording ? &change : nullptr);
    }
    // A block as the owner adds one: into g's blocks, named for g's material, at position p.
    BlockId block(GameObject& g, glm::vec3 p, const std::shared_ptr<engine::Material>& material) {
        BlockPose pose;
        pose.position = p;
        return store.append(static_cast<std::size_t>(g.siblingIndex()), pose,
                            colorName(material->color()));
    }
    // Everything the groups keep, as text.
    std::string seen() {
        std::string s = "root " + root.name() + ";";
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            s += " " + root.child(i).name() + " " + colorName(colours.at(i));
            const glm::vec3 c = centres.at(i);
            s += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                 std::to_string(c.z) + ")";
        }
        s += "; swatches";
        for (const auto& n : swatches) s += " " + n;
        s += "; centre " + std::to_string(centre.x) + "," + std::to_string(centre.z);
        return s;
    }
    std::vector<ModelStep::Kind> kinds() const {
        std::vector<ModelStep::Kind> out;
        for (const auto& s : change.steps) out.push_back(s.kind);
        return out;
    }
};

}  // namespace

TEST_F(Groups, CreateAndRemoveKeepGroupsListsAndSwatchesInStep) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const Color& c : {kRed, kGreen, kBlue}) {
        ColourGroups::Created made = groups().create(c);
        EXPECT_EQ(made.group.name(), "0");
        EXPECT_EQ(made.material->color(), c);
        // Kept on the group itself, which has no block to answer for it yet.
        EXPECT_EQ(GroupMaterial::of(made.group), made.material);
        materials.push_back(made.material);
    }
    // Each group material is its own copy of the template, named by a serial.
    EXPECT_EQ(materials[0]->name(), "Group_1");
    EXPECT_EQ(materials[2]->name(), "Group_3");
    EXPECT_NE(materials[0].get(), materials[1].get());
    EXPECT_EQ(swatches, (std::vector<std::string>{"FF0000", "00FF00", "0000FF"}));

    GameObject& blue = root.child(2);
    groups().remove(root.child(1));
    // The former group 2 is group 1 at once: in the root, both lists and the swatch row.
    EXPECT_EQ(&root.child(1), &blue);
    EXPECT_EQ(colours, (std::vector<Color>{kRed, kBlue}));
    EXPECT_EQ(centres.size(), 2u);
    EXPECT_EQ(swatches, (std::vector<std::string>{"FF0000", "0000FF"}));
    // And the store's groups, in step.
    ASSERT_EQ(store.groupCount(), 2u);
    EXPECT_EQ(store.groupName(1), "0000FF");
    // A material made after a removal still has a name no other had.
    EXPECT_EQ(groups().newMaterial(kGreen)->name(), "Group_4");
    // Nothing recorded without a change to record into.
    change = {};
    groups(false).create(kGreen);
    EXPECT_TRUE(change.empty());
}

TEST_F(Groups, CentresComeFromTheBlocksAndTheCounters) {
    // Groups with 1 and 3 blocks and centres p and q give 0.25 p + 0.75 q.
    ColourGroups::Created a = groups().create(kRed);
    block(a.group, {4.5f, 0, 0.5f}, a.material);
    ColourGroups::Created b = groups().create(kBlue);
    for (float x : {0.5f, 1.5f, 2.5f}) block(b.group, {x, 1, -0.5f}, b.material);
    ColourGroups g = groups();
    g.touch(a.group, +1);
    g.touch(b.group, +3);
    g.touch(root, +4);
    g.finishTally();
    EXPECT_EQ(a.group.name(), "1");
    EXPECT_EQ(b.group.name(), "3");
    EXPECT_EQ(root.name(), "4");
    const glm::vec3 p{4.5f, 0, 0.5f}, q{1.5f, 1, -0.5f};
    EXPECT_EQ(centres, (std::vector<glm::vec3>{p, q}));
    const glm::vec3 expected = 0.25f * p + 0.75f * q;
    EXPECT_NEAR(centre.x, expected.x, 1e-5f);
    EXPECT_NEAR(centre.y, expected.y, 1e-5f);
    EXPECT_NEAR(centre.z, expected.z, 1e-5f);
    EXPECT_EQ(GlobalValues::center, centre);
    // The weights are the counters, not a count of the blocks.
    groups().setCounter(b.group, 1);
    groups().setCounter(root, 2);
    groups().modelCentre();
    EXPECT_NEAR(centre.x, 0.5f * (p.x + q.x), 1e-5f);
}

TEST_F(Groups, ATallyWritesEachCounterAndCentreOnceAndSkipsGroupsGone) {
    ColourGroups::Created a = groups().create(kRed);
    ColourGroups::Created b = groups().create(kBlue);
    block(b.group, {0.5f, 0, 0.5f}, b.material);
    change = {};
    ColourGroups g = groups();
    for (int i = 0; i < 5; ++i) g.touch(b.group, +1);
    g.touch(b.group, -4);
    g.touch(a.group, +1);
    g.touch(root, +1);
    g.remove(a.group);  // gone before the tally ends: no counter, no centre
    g.finishTally();
    using K = ModelStep::Kind;
    EXPECT_EQ(kinds(), (std::vector<K>{K::GroupRemoved, K::CounterSet, K::CounterSet, K::CentreSet,
                                       K::ModelCentre}));
    EXPECT_EQ(b.group.name(), "1");
    EXPECT_EQ(root.name(), "1");
    EXPECT_EQ(change.steps[1].counterOf, 0);  // b, after a went
    EXPECT_EQ(change.steps[2].counterOf, -1);
    // An empty tally writes nothing.
    change = {};
    groups().finishTally();
    EXPECT_TRUE(change.empty());
}

TEST_F(Groups, TheirRecordsPlayBackwardsToTheStartAndForwardsToTheEnd) {
    const std::string start = seen();
    ColourGroups::Created a = groups().create(kRed);
    ColourGroups::Created b = groups().create(kGreen);
    block(a.group, {0.5f, 0, 0.5f}, a.material);
    block(b.group, {2.5f, 0, 0.5f}, b.material);
    block(b.group, {3.5f, 0, 0.5f}, b.material);
    ColourGroups g = groups();
    g.touch(a.group, +1);
    g.touch(b.group, +2);
    g.touch(root, +3);
    g.finishTally();
    groups().recolour(a.group, kBlue);
    EXPECT_EQ(store.name(store.at(0, 0)), "0000FF");
    EXPECT_EQ(a.material->color(), kBlue);
    const std::string end = seen();
    EXPECT_EQ(end,
              "root 3; 1 0000FF (0.500000,0.000000,0.500000) 2 00FF00 "
              "(3.000000,0.000000,0.500000); swatches 0000FF 00FF00; centre 2.166667,0.500000");

    const ModelChange recorded = change;
    change = {};
    for (auto it = recorded.steps.rbegin(); it != recorded.steps.rend(); ++it)
        ASSERT_TRUE(groups(false).apply(it->inverted()));
    EXPECT_EQ(seen(), start);
    for (const ModelStep& s : recorded.steps) ASSERT_TRUE(groups(false).apply(s));
    EXPECT_EQ(seen(), end);
    // The groups made again keep the materials they were made with, before any block is back.
    EXPECT_EQ(GroupMaterial::of(root.child(0)), a.material);
    EXPECT_EQ(GroupMaterial::of(root.child(1)), b.material);
    // The steps of blocks are the owner's to play.
    ModelStep added{};
    added.kind = ModelStep::Kind::BlockAdded;
    EXPECT_FALSE(groups().apply(added));
}

TEST(GroupCounters, AreSignedDecimalNames) {
    engine::World w;
    GameObject& o = w.create("0");
    const std::pair<const char*, int> good[] = {{"0", 0}, {"-3", -3}, {"12", 12}};
    for (const auto& [name, value] : good) {
        o.setName(name);
        EXPECT_EQ(ColourGroups::readCounter(o), value) << name;
    }
    for (const char* bad : {"", "1a", " 1", "+1", "many", "99999999999"}) {
        o.setName(bad);
        EXPECT_THROW(ColourGroups::readCounter(o), std::runtime_error) << bad;
    }
    ColourGroups::writeCounter(o, -7);
    EXPECT_EQ(o.name(), "-7");
}
