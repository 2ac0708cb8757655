// The record in the real editor: saveProgress on a model built by taps, and the rebuild of a
// record by a freshly started editor (counters, lists, swatches, centres, texture, current
// group), including records that do not parse.
#include <stdexcept>
#include <string>

#include "LibraryFixture.h"
#include "support/RecordOutcome.h"
#include "common/ColorNames.h"
#include "common/GroupMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

using namespace cw;

using engine::Color;
using engine::GameObject;
using Json = nlohmann::json;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kTeal{0.1f, 0.5f, 0.9f, 1};
const char* const kExample = "FF0000/0.50,0.00,0.50:1.50,0.00,0.50^0000FF/0.50,1.00,0.50|3";

class Record : public LibraryFixture {
protected:
    void pressTexture(int times) {
        for (int i = 0; i < times; ++i) run("click changeTexture");
    }
    // Opens `record` the way the project list does: the flag, the text, a fresh editor.
    void reopen(const std::string& record) {
        GlobalValues::isopenProject = true;
        GlobalValues::values = record;
        run("scene Cubewright\nframes 1");
    }
    // What a save and an open must keep; the rest of the state is the fresh scene's.
    static Json model(const Json& s) {
        Json m;
        for (const char* key :
             {"root", "groups", "colorList", "centerofParent", "center", "swatches", "currentGroup",
              "isColorFirstTime", "textureIdentifier"})
            m[key] = s[key];
        return m;
    }
    // A block's material: its group's, which its blocks share.
    const engine::Material& materialOf(std::size_t group, std::size_t index) {
        const engine::Material* m = test::blockMaterial(vm(), group, index);
        if (!m)
            throw std::logic_error("no block " + std::to_string(index) + " in group " +
                                   std::to_string(group) + ", or it has no material");
        return *m;
    }
};

TEST_F(Record, TheExampleModelIsStoredByteForByteInsideTheCallersTransaction) {
    useColour(kRed);
    run("tap-cell 0.5 0.5\ntap-cell 1.5 0.5\nwait 0.2");
    useColour(kBlue);
    run("tap-block 0.5 0 0.5 up\nwait 0.2");
    pressTexture(3);
    ASSERT_EQ(vm().textureIdentifier, 3);

    // saveProgress never commits: a transaction that is rolled back leaves no record.
    {
        engine::PrefStore::Transaction tx = prefs().begin();
        ASSERT_TRUE(tx.active());
        vm().saveProgress("chair");
        EXPECT_TRUE(prefs().inTransaction());
        tx.rollback();
    }
    EXPECT_FALSE(hasRecord("chair"));
    {
        engine::PrefStore::Transaction tx = prefs().begin();
        vm().saveProgress("chair");
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(record("chair"), kExample);
    // A failed write inside the transaction makes its commit fail, so nothing half-saves.
    {
        engine::PrefStore::Transaction tx = prefs().begin();
        prefs().failWritesForTesting(true);
        vm().saveProgress("chair");
        EXPECT_FALSE(tx.commit());
        prefs().failWritesForTesting(false);
    }
    EXPECT_EQ(record("chair"), kExample);
}

TEST_F(Record, SaveAndOpenKeepTheModelAndPickTheCurrentGroupAtTheEnd) {
    const Color start = vm().currentColour();
    ASSERT_EQ(round1(start), start) << "the starting colour lies on the tenths lattice";
    ASSERT_EQ(start.a, 1.0f);
    // Three groups, the starting colour's in the middle, with negative coordinates and a stack.
    useColour(kTeal);
    run("tap-cell -2.5 -1.5\ntap-cell -3.5 -1.5\nwait 0.2\ntap-block -2.5 0 -1.5 up\nwait 0.2");
    useColour(start);
    run("tap-cell 3.5 -4.5\nwait 0.2");
    useColour(kRed);
    run("tap-cell 0.5 2.5\ntap-cell -0.5 2.5\nwait 0.2");
    pressTexture(7);
    useColour(start);
    const Json before = state();
    const std::string saved = recordNow();
    EXPECT_NE(saved.find("-3.50,0.00,-1.50"), std::string::npos) << saved;
    ASSERT_EQ(before["groups"].size(), 3u);

    reopen(saved);
    const Json after = state();
    EXPECT_EQ(model(after), model(before));
    EXPECT_EQ(after["root"], "6");
    EXPECT_EQ(after["currentGroup"],
              1);  // the group of the starting colour, not the last one built
    EXPECT_FALSE(after["isColorFirstTime"]);
    EXPECT_EQ(recordNow(), saved);  // a second save of a loaded model writes the same record

    // Every group material carries the stored texture and the group's colour, shared by its blocks.
    ASSERT_TRUE(vm().colorMaterial->mainTexture());
    EXPECT_EQ(vm().colorMaterial->mainTexture()->name(), "7");
    for (std::size_t i = 0; i < root().childCount(); ++i) {
        const engine::Material& m = materialOf(i, 0);
        EXPECT_EQ(&m, GroupMaterial::of(root().child(i)).get());
        EXPECT_EQ(m.color(), vm().colorList[i]);
        ASSERT_TRUE(m.mainTexture());
        EXPECT_EQ(m.mainTexture()->name(), "7");
        for (std::size_t b = 0; b < test::blockCount(vm(), i); ++b)
            EXPECT_EQ(&materialOf(i, b), &m);
    }
    EXPECT_EQ(vm().currentMaterial.get(), &materialOf(1, 0));

    // The next tap adds to that group instead of making a fourth.
    run("tap-cell 4.5 -4.5\nwait 0.2");
    const Json next = state();
    EXPECT_EQ(next["root"], "7");
    ASSERT_EQ(next["groups"].size(), 3u);
    EXPECT_EQ(next["groups"][1]["blocks"], 2);
}

// Groups that differ only in alpha are two groups while they are edited, one colour in the
// record (which keeps no alpha): they open as one group, the first keeping its place and taking
// the later one's blocks in record order, so a swatch reaches all of them.
TEST_F(Record, GroupsOfOneColourOpenAsOneGroup) {
    useColour(kRed);
    run("tap-cell 0.5 0.5\nwait 0.2");
    useColour(kBlue);
    run("tap-cell 4.5 0.5\nwait 0.2");
    useColour({1, 0, 0, 0.5f});
    run("tap-cell 1.5 0.5\ntap-cell 2.5 0.5\nwait 0.2");
    ASSERT_EQ(state()["groups"].size(), 3u);
    const std::string saved = recordNow();
    ASSERT_EQ(saved,
              "FF0000/0.50,0.00,0.50^0000FF/4.50,0.00,0.50^FF0000/1.50,0.00,0.50:2.50,0.00,0.50|0");

    reopen(saved);
    const Json s = state();
    EXPECT_EQ(s["root"], "4");
    EXPECT_EQ(s["groups"], Json::parse(R"([{"name":"3","colour":"FF0000","blocks":3},
                                            {"name":"1","colour":"0000FF","blocks":1}])"));
    EXPECT_EQ(s["colorList"], Json::parse("[[1.0,0.0,0.0,1.0],[0.0,0.0,1.0,1.0]]"));
    EXPECT_EQ(s["swatches"], s["colorList"]);
    EXPECT_EQ(s["centerofParent"], Json::parse("[[1.5,0.0,0.5],[4.5,0.0,0.5]]"));
    EXPECT_EQ(recordNow(), "FF0000/0.50,0.00,0.50:1.50,0.00,0.50:2.50,0.00,0.50^0000FF/4.50,0.00,"
                           "0.50|0");
    // The red swatch draws into the red group.
    run("click openColoringPanel\nclick selectColorButton#0\nclick ok\ntap-cell 3.5 0.5\nwait 0.2");
    const Json after = state();
    ASSERT_EQ(after["groups"].size(), 2u);
    EXPECT_EQ(after["groups"][0]["blocks"], 4);
}

TEST_F(Record, AModelWithoutTheCurrentColourOpensWithNoCurrentGroup) {
    reopen("801AE6/0.50,0.00,0.50:1.50,0.00,0.50^4CB299/0.50,1.00,0.50|3");
    EXPECT_EQ(root().name(), "3");
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(root().child(0).name(), "2");
    EXPECT_EQ(root().child(1).name(), "1");
    EXPECT_EQ(test::blockName(vm(), 0, 1), "801AE6");
    EXPECT_EQ(vm().colorList, (std::vector<Color>{{0.5f, 0.1f, 0.9f, 1}, {0.3f, 0.7f, 0.6f, 1}}));
    EXPECT_TRUE(vm().isColorFirstTime);
    const glm::vec3 red = vm().centerofParent[0];
    EXPECT_EQ(red, glm::vec3(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(GlobalValues::center,
              (2.0f / 3.0f) * red + (1.0f / 3.0f) * glm::vec3(0.5f, 1.0f, 0.5f));
    // The next tap makes a third group of the current colour.
    run("tap-cell -4.5 -4.5\nwait 0.2");
    EXPECT_EQ(root().childCount(), 3u);
    EXPECT_EQ(root().name(), "4");
}

TEST_F(Record, AMissingTextureLeavesTheMaterialBareAndTheLoadGoesOn) {
    reopen("FF0000/0.50,0.00,0.50|9");
    EXPECT_EQ(vm().textureIdentifier, 9);
    EXPECT_FALSE(vm().colorMaterial->mainTexture());
    ASSERT_EQ(root().childCount(), 1u);
    EXPECT_FALSE(materialOf(0, 0).mainTexture());
    EXPECT_EQ(recordNow(), "FF0000/0.50,0.00,0.50|9");
}

// The same check the fuzz target makes: a whole model, or an empty editor with the toast and
// the stored record untouched.
TEST_F(Record, RecordsThatDoNotParseLeaveAnEmptyEditorAndTheStoreAlone) {
    const char* const records[] = {
        "",                                              // a listed name without a record
        "FF0000/0.50,0.00,0.50",                         // no "|"
        "|3",                                            // no group
        "FF0000/0.50,0.00,0.50^|3",                      // empty group text
        "FF0000/0.50,0.00,0.50:|3",                      // empty block text
        "FF00000.50,0.00,0.50|3",                        // no "/"
        "FF0000/0.50,0.00|3",                            // two numbers
        "FF0000/0.50,0.00,0.50^0000FF/0.50,x,0.50|3",    // not a number, after a good group
        "FF0000/0.50,0.00,0.50^0000F/0.50,1.00,0.50|3",  // colour name of five digits
        "FF0000/0.50,0.00,0.50|seven",                   // texture number
    };
    for (const char* r : records)
        EXPECT_EQ(checkRecordOutcome(world(), r), "") << "record '" << r << "'";
    EXPECT_EQ(checkRecordOutcome(world(), kExample), "");
    run("print log");
    EXPECT_NE(output().find("loadSelectedProject"), std::string::npos);
}

TEST_F(Record, OpeningANameWithoutARecordShowsTheToast) {
    prefs().setString(ProjectLibrary::namesKey, "ghost");
    run("scene Cubewright\nframes 1");
    pressEntry("openProject", 0);
    run("frames 1");
    EXPECT_EQ(root().name(), "0");
    EXPECT_EQ(root().childCount(), 0u);
    EXPECT_EQ(toast(), "Project could not be opened");
    EXPECT_FALSE(hasRecord("ghost"));
    // The empty editor works as usual.
    run("tap-cell 0.5 0.5\nwait 0.2");
    EXPECT_EQ(root().name(), "1");
}

}  // namespace
