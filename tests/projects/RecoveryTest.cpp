// The journal and the recovery offer, and replacing the open project, through the real
// controls and restarts of the app on the same data folder.
#include <vector>

#include <nlohmann/json.hpp>

#include "LibraryFixture.h"
#include "editor/EditJournal.h"
#include "platform/core/GameObject.h"

using namespace cw;
using Json = nlohmann::ordered_json;

namespace {

class Recovery : public LibraryFixture {
protected:
    Json model() {
        Json m = modelState();
        Json blocks = Json::array();
        for (const test::BlockRead& b : test::allBlocks(vm())) {
            const glm::vec3 p = b.pose.position;
            blocks.push_back({b.name, p.x, p.y, p.z});
        }
        m["blocks"] = blocks;
        return m;
    }
    bool offered() { return vm().recoveryShown(); }
    // Some of everything: colours, a paint, an erase, a texture, a turned view, an undo.
    void edit() {
        addBlock(0);
        addBlock(1);
        run("click openColoringPanel\npick 1 0 0\nclick ok");
        addBlock(2);
        addBlock(3);
        run("click modeSelection\nclick modeSelection");  // paint
        run("click openColoringPanel\npick 0 0.5 0\nclick ok");
        run("tap-cell -3.5 -6.5\nwait 0.2");
        run("click modeSelection\nclick modeSelection\nclick modeSelection");  // erase
        run("tap-cell -4.5 -6.5\nwait 0.2");
        run("click modeSelection\nclick modeSelection");  // draw
        run("click changeTexture\ndrag 200 300 330 300 8");
        addBlock(5);
        addBlock(6);
        run("click undo");
    }
};

}  // namespace

TEST_F(Recovery, NoOfferOnAFreshFolderAfterASaveOrAfterDiscard) {
    EXPECT_FALSE(offered());
    restart();
    EXPECT_FALSE(offered()) << "fresh folder";

    addBlock(0);
    restart();
    ASSERT_TRUE(offered());
    // A panel like the others: listed, and it keeps the keys from the editor.
    run("print state");
    EXPECT_EQ(Json::parse(output())["panels"], Json::array({"recoveryPanel"}));
    run("key G");
    EXPECT_TRUE(vm().grid->enabled());
    run("click discardWork");
    EXPECT_FALSE(offered());
    EXPECT_EQ(root().name(), "0");
    restart();
    EXPECT_FALSE(offered()) << "after discardWork";

    addBlock(0);
    save("chair");
    restart();
    EXPECT_FALSE(offered()) << "after a save";

    addBlock(0);  // work no save covers again
    restart();
    EXPECT_TRUE(offered());
}

TEST_F(Recovery, RestoreBringsBackTheModelExactlyAndTheJournalGoesOn) {
    edit();
    const Json before = model();
    ASSERT_EQ(before["groups"].size(), 2u);
    restart();
    ASSERT_TRUE(offered());
    restart();  // not answered: offered again
    ASSERT_TRUE(offered());
    // The modal panel takes every press: the model underneath does not change.
    run("tap 270 480");
    EXPECT_EQ(root().name(), "0");
    run("click restoreWork");
    EXPECT_FALSE(offered());
    EXPECT_EQ(model(), before);

    addBlock(7);
    const Json after = model();
    restart();
    ASSERT_TRUE(offered());
    run("click restoreWork");
    EXPECT_EQ(model(), after);
}

// A crash keeps the history: after the restore undo goes on where it stopped, step by step
// through the same models, and redo comes back (also the step undone before the crash).
// The journal's base is written straight from the blocks: the same text as the snapshot's,
// turned, scaled and oddly named blocks included.
TEST_F(Recovery, TheBaseWrittenFromTheBlocksIsTheSnapshotsText) {
    edit();
    cw::BlockStore& store = vm().store();
    const cw::BlockId block = store.at(0, 0);
    cw::BlockPose pose = store.pose(block);
    pose.rotation = glm::quat(0.0f, 0.0f, 1.0f, 0.0f);
    pose.scale = glm::vec3(0.5f);
    store.setPose(block, pose);
    store.setName(block, "name with spaces %");
    const std::string text = vm().snapshotText();
    EXPECT_EQ(text, writeSnapshot(vm().snapshot()));
    const auto back = readSnapshot(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->groups.at(0).blocks.at(0).name, "name with spaces %");
}

TEST_F(Recovery, RestoreBringsBackTheUndoAndRedoSteps) {
    edit();  // ends with an undo: one redo step
    const Json top = model();
    const std::size_t undos = vm().history.undoCount(), redos = vm().history.redoCount();
    ASSERT_GT(undos, 5u);
    ASSERT_EQ(redos, 1u);
    // The models each undo gives, and the one the redo gives; then back to the top (these
    // steps are journaled too, and the history ends as it was).
    std::vector<Json> undone;
    for (std::size_t i = 0; i < undos; ++i) {
        run("click undo");
        undone.push_back(model());
    }
    for (std::size_t i = 0; i < undos; ++i) run("click redo");
    ASSERT_EQ(model(), top);
    run("click redo");
    const Json redone = model();
    run("click undo");
    ASSERT_EQ(model(), top);
    // Every undo and redo (the one edit() ends with too) was journaled as a line naming the
    // entry of the change it plays.
    int named = 0;
    for (int seq = prefs().getInt("journal:history", 1); seq < prefs().getInt("journal:next");
         ++seq) {
        const std::string entry = prefs().getString("journal:change:" + std::to_string(seq));
        named += entry.starts_with("U ") || entry.starts_with("R ");
    }
    EXPECT_EQ(named, static_cast<int>(2 * undos + 3));

    restart();
    ASSERT_TRUE(offered());
    run("click restoreWork");
    EXPECT_EQ(model(), top);
    EXPECT_EQ(vm().history.undoCount(), undos);
    EXPECT_EQ(vm().history.redoCount(), redos);
    run("click redo");
    EXPECT_EQ(model(), redone);
    run("click undo");
    for (std::size_t i = 0; i < undos; ++i) {
        run("click undo");
        EXPECT_EQ(model(), undone[i]) << "undo " << i + 1;
    }
    EXPECT_EQ(vm().history.undoCount(), 0u);
    // A second crash after undoing: the redo steps come back too.
    restart();
    run("click restoreWork");
    EXPECT_EQ(model(), undone.back());
    EXPECT_EQ(vm().history.redoCount(), undos + redos);
    for (std::size_t i = 0; i < undos; ++i) run("click redo");
    EXPECT_EQ(model(), top);
}

TEST_F(Recovery, BackThenStartOffersAndRestores) {
    addBlock(0);
    addBlock(1);
    const Json before = model();
    run("click back\nframes 2");
    // Start is pressed only when Back ended in Home. No restart happens here, so the offer must
    // also appear on entering the editor again within one run.
    if (world().activeSceneName() == "Home") run("click start\nframes 2");
    ASSERT_TRUE(offered());
    run("click restoreWork");
    EXPECT_EQ(model(), before);
}

TEST_F(Recovery, OpeningAProjectOrStartingANewOneIsDeliberate) {
    addBlock(0);
    save("a");
    addBlock(1);  // not saved
    pressEntry("openProject", 0);
    run("frames 2");
    EXPECT_FALSE(offered());
    // The root's name is the number of blocks: 1 means that the stored record was opened and the
    // unsaved second block was dropped.
    EXPECT_EQ(root().name(), "1");
    addBlock(2);
    restart();
    ASSERT_TRUE(offered()) << "work on the opened project that no save covers";
    run("click restoreWork");
    // One block from the stored record plus the one added after opening it.
    EXPECT_EQ(root().name(), "2");

    openMenu();
    run("click openNewProjectPanel\nclick startNewProjectOk\nframes 2");
    EXPECT_FALSE(offered());
    restart();
    EXPECT_FALSE(offered());
}

TEST_F(Recovery, ReplaceProjectWritesOverTheOpenProjectAndMovesItToTheTop) {
    addBlock(0);
    save("a");
    addBlock(1);
    save("b");
    closePanels();
    ASSERT_EQ(listShown(), (std::vector<std::string>{"b", "a"}));
    // The newest project is listed first, so "a" sits at index 1.
    pressEntry("openProject", 1);  // a
    run("frames 2");
    ASSERT_EQ(root().name(), "1");
    addBlock(2);
    addBlock(3);

    save("B");  // another project's name: refused, nothing to replace
    EXPECT_EQ(toast(), "Already name exist");
    EXPECT_FALSE(vm().replaceProjectControl->activeSelf());
    // Names match without regard to case, and this one matches the open project, so the replace
    // control appears as well as the refusal.
    save("A");
    EXPECT_EQ(toast(), "Already name exist");
    ASSERT_TRUE(vm().replaceProjectControl->activeSelf());
    run("click replaceProject");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_FALSE(vm().replaceProjectControl->activeSelf());
    const std::string now = recordNow();
    // The record is written under the stored name "a", not the "A" that was typed.
    EXPECT_EQ(record("a"), now);
    EXPECT_EQ(GlobalValues::values.value_or(""), now);
    // The names are stored in the reverse of the order shown: the last one, "a", is at the top of
    // the list.
    EXPECT_EQ(prefs().getString("projectNames"), "b,a");
    closePanels();
    EXPECT_EQ(listShown(), (std::vector<std::string>{"a", "b"}));

    restart();
    EXPECT_FALSE(offered()) << "the replace covers the work";
    EXPECT_EQ(listShown(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record("a"), now);
}

TEST_F(Recovery, ReplaceProjectRefusesAnEmptyModel) {
    addBlock(0);
    save("a");
    closePanels();
    pressEntry("openProject", 0);
    run("frames 2");
    const std::string stored = record("a");
    run("click modeSelection");  // erase
    run("tap-cell -4.5 -6.5\nwait 0.2");
    ASSERT_EQ(root().name(), "0");
    // The name matches the open project, so the control is shown even for an empty model; the
    // refusal comes only when it is pressed.
    save("a");
    ASSERT_TRUE(vm().replaceProjectControl->activeSelf());
    run("click replaceProject");
    EXPECT_EQ(toast(), "Model is empty ");
    EXPECT_EQ(record("a"), stored);
}

TEST_F(Recovery, TheOfferComesBeforeTheInterstitialWhichWaitsForTheAnswer) {
    // A window closed on unsaved work: the next run opens on the home screen.
    addBlock(0);
    addBlock(1);
    const Json before = model();
    for (const char* answer : {"restoreWork", "discardWork"}) {
        SCOPED_TRACE(answer);
        restart();
        run("scene Home\nframes 2");
        // The home scene's own ad object stands aside for one that records.
        if (engine::GameObject* real = world().find("Ads")) world().destroy(*real);
        engine::GameObject& ads = world().create("Ads");
        world().makePersistent(ads);
        FakeAds& fake = ads.addComponent<FakeAds>();
        run("click start\nframes 2");
        ASSERT_TRUE(offered());
        EXPECT_TRUE(fake.loadPending.empty()) << "an interstitial covered the offer";
        // Back to the home screen (the Back key: the offer covers the controls) and in
        // again, unanswered: still one ad waiting, not two.
        run("back\nframes 2\nclick start\nframes 2");
        ASSERT_TRUE(offered());
        EXPECT_TRUE(fake.loadPending.empty());
        run(std::string("click ") + answer);
        EXPECT_EQ(fake.loadPending.size(), 1u) << "the interstitial was dropped";
        EXPECT_FALSE(offered());
        EXPECT_EQ(model()["groups"], std::string(answer) == "restoreWork" ? before["groups"]
                                                                        : Json::array());
    }
    // Nothing waits any more after the discard: the next start shows its interstitial at once.
    run("click back\nframes 2\nclick start\nframes 2");
    EXPECT_FALSE(offered());
    EXPECT_EQ(world().find("Ads")->getComponent<FakeAds>()->loadPending.size(), 2u);
}
