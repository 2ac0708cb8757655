// The project list and what its entries do: order across a restart, delete (also of the open
// project, also when the store fails), open, new project, back, and the list's scrolling.
#include "platform/core/CompilerQuirks.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/VerticalList.h"
#include "projects/LibraryFixture.h"

using namespace cw;

namespace {

using Library = LibraryFixture;
using Names = std::vector<std::string>;

TEST_F(Library, TheListShowsNewestFirstAlsoAfterARestart) {
    addBlock(0);
    for (const char* name : {"a", "b", "c"}) save(name);
    EXPECT_EQ(listShown(), (Names{"c", "b", "a"}));
    restart();
    EXPECT_EQ(listShown(), (Names{"c", "b", "a"}));
    EXPECT_EQ(vm().projectNames, (Names{"a", "b", "c"}));
}

TEST_F(Library, DeletingTheMiddleProjectAndThenTheRest) {
    for (int k = 0; k < 3; ++k) {
        addBlock(k);
        save(std::string(1, static_cast<char>('a' + k)));
    }
    const std::string a = record("a"), c = record("c");
    pressEntry("delete", 1);  // b, between c on top and a
    EXPECT_EQ(prefs().getString("projectNames"), "a,c");
    EXPECT_FALSE(hasRecord("b"));
    EXPECT_EQ(record("a"), a);
    EXPECT_EQ(record("c"), c);
    EXPECT_EQ(listShown(), (Names{"c", "a"}));
    EXPECT_EQ(vm().projectNames, (Names{"a", "c"}));
    EXPECT_EQ(root().name(), "3");  // the model is not touched
    restart();
    EXPECT_EQ(listShown(), (Names{"c", "a"}));

    pressEntry("delete", 0);
    pressEntry("delete", 0);
    EXPECT_TRUE(prefs().hasKey("projectNames"));
    EXPECT_EQ(prefs().getString("projectNames"), "");
    EXPECT_FALSE(hasRecord("a"));
    EXPECT_FALSE(hasRecord("c"));
    restart();
    EXPECT_EQ(listShown(), Names{});
}

TEST_F(Library, ADeleteCanBeTakenBackForAFewSecondsExactly) {
    for (int k = 0; k < 3; ++k) {
        addBlock(k);
        save(std::string(1, static_cast<char>('a' + k)));
    }
    const std::string b = record("b");
    auto shown = [&] {
        run("print state");
        return nlohmann::json::parse(output())["toasts"].dump();
    };
    // Each place in the list comes back as it was: the middle, the newest, the oldest.
    for (int k : {1, 0, 2}) {
        SCOPED_TRACE(k);
        const Names before = listShown();
        const std::string name = before[static_cast<std::size_t>(k)];
        const std::string kept = record(name);
        run("wait 1.6");
        pressEntry("delete", k);
        ASSERT_FALSE(hasRecord(name));
        EXPECT_EQ(shown(), R"(["Project deleted"])");
        run("wait 2\nclick undoDelete");
        EXPECT_EQ(listShown(), before);
        EXPECT_EQ(record(name), kept);
        EXPECT_EQ(prefs().getString("projectNames"), "a,b,c");
        EXPECT_EQ(toast(), "Project restored");
        run("wait 1.6");
        EXPECT_EQ(shown(), "[]");
    }
    EXPECT_EQ(record("b"), b);
    restart();
    EXPECT_EQ(listShown(), (Names{"c", "b", "a"}));

    // A few seconds later the control is gone and the delete stays.
    pressEntry("delete", 1);
    run("wait 5.1");
    EXPECT_EQ(shown(), "[]");
    EXPECT_FALSE(tryRun("click undoDelete"));
    EXPECT_EQ(listShown(), (Names{"c", "a"}));
    // Only the last delete is taken back; a name saved again meanwhile is not written over.
    pressEntry("delete", 0);
    pressEntry("delete", 0);
    run("click undoDelete");
    ASSERT_EQ(listShown(), Names{"a"});
    run("click closeMenu\nwait 0.3");
    addBlock(5);
    save("c");
    ASSERT_EQ(listShown(), (Names{"c", "a"}));
    const std::string newC = record("c");
    pressEntry("delete", 1);  // a
    save("a");
    closePanels();
    run("wait 1.6\nclick undoDelete");
    EXPECT_EQ(toast(), "Already name exist");
    EXPECT_EQ(record("c"), newC);
    EXPECT_EQ(listShown(), (Names{"a", "c"}));
}

TEST_F(Library, AFailedDeleteKeepsTheEntry) {
    addBlock(0);
    save("a");
    save("b");
    const std::string a = record("a");
    prefs().failWritesForTesting(true);
    run("wait 1.6");
    pressEntry("delete", 1);
    EXPECT_EQ(toast(), "Project could not be deleted");
    EXPECT_EQ(listShown(), (Names{"b", "a"}));
    EXPECT_EQ(vm().projectNames, (Names{"a", "b"}));
    EXPECT_EQ(prefs().getString("projectNames"), "a,b");
    EXPECT_EQ(record("a"), a);
    prefs().failWritesForTesting(false);
    run("click delete#1");  // the same entry deletes once the store works again
    EXPECT_EQ(listShown(), Names{"b"});
    EXPECT_FALSE(hasRecord("a"));
}

TEST_F(Library, OpenRestartsTheEditorWithTheProjectAndTriggersAnAd) {
    FakeAds& ads = addAds();
    addBlock(0);
    addBlock(1);
    save("Two");
    const std::string two = recordNow();
    addBlock(2);
    save("three");
    pressEntry("openProject", 1);  // "two", below "three"
    EXPECT_TRUE(GlobalValues::isopenProject);
    EXPECT_EQ(GlobalValues::values.value_or("?"), two);
    // Asked for after the editor's reload was requested, before it took place.
    EXPECT_EQ(ads.loadPending, std::vector<bool>{true});
    run("frames 1");
    EXPECT_EQ(root().name(), "2");
    EXPECT_EQ(recordNow(), two);
    EXPECT_EQ(listShown(), (Names{"three", "two"}));
    EXPECT_EQ(toast(), "");

    // A changed model saved under a new name leaves the opened project as it was.
    addBlock(5);
    save("two");
    EXPECT_EQ(toast(), "Already name exist");
    save("two b");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_EQ(record("two"), two);
    EXPECT_NE(record("two b"), two);

    // The flag stays set: every further start of the editor opens the project again.
    run("scene Cubewright\nframes 1");
    EXPECT_EQ(recordNow(), two);
    // Opening the project that is open restarts the editor too.
    pressEntry("openProject", 2);
    run("frames 1");
    EXPECT_EQ(recordNow(), two);
    EXPECT_EQ(ads.loadPending.size(), 2u);
}

TEST_F(Library, DeletingTheOpenProjectKeepsTheModelAndFreesTheName) {
    addBlock(0);
    addBlock(1);
    save("chair");
    const std::string chair = recordNow();
    pressEntry("openProject", 0);
    run("frames 1");
    pressEntry("delete", 0);
    EXPECT_EQ(listShown(), Names{});
    EXPECT_FALSE(hasRecord("chair"));
    EXPECT_EQ(recordNow(), chair);
    save("chair");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_EQ(record("chair"), chair);
    EXPECT_EQ(listShown(), Names{"chair"});
}

TEST_F(Library, NewProjectAsksFirstThenStartsEmpty) {
    FakeAds& ads = addAds();
    addBlock(0);
    save("one");
    pressEntry("openProject", 0);
    run("frames 1");
    ASSERT_EQ(root().name(), "1");

    openMenu();
    run("click openNewProjectPanel");
    EXPECT_FALSE(vm().menuPanel->activeSelf());  // hidden at once, without the closing animation
    EXPECT_TRUE(vm().newProjectPanel->activeSelf());
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    run("click startNewProjectCancel");
    EXPECT_FALSE(vm().newProjectPanel->activeSelf());
    EXPECT_EQ(root().name(), "1");

    openMenu();
    run("click openNewProjectPanel\nclick startNewProjectOk");
    EXPECT_FALSE(GlobalValues::isopenProject);
    // The interstitial comes before the reload is requested here.
    EXPECT_EQ(ads.loadPending, (std::vector<bool>{true, false}));
    run("frames 1");
    EXPECT_EQ(root().name(), "0");
    EXPECT_EQ(listShown(), Names{"one"});
}

TEST_F(Library, BackLeavesForHomeAndChangesNoFlag) {
    addBlock(0);
    save("one");
    pressEntry("openProject", 0);
    run("frames 1");
    world().registerScene("Home", [](engine::World& w) { w.create("home"); });
    ASSERT_TRUE(GlobalValues::isopenProject);
    run("click back\nframes 1");
    EXPECT_EQ(world().activeSceneName(), "Home");
    EXPECT_TRUE(GlobalValues::isopenProject);  // back changes no flag
}

TEST_F(Library, FifteenProjectsScrollByADragThatLeavesTheViewAlone) {
    addBlock(0);
    save("oldest");
    addBlock(1);
    for (int i = 2; i <= 15; ++i) {
        CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
        save("p" + std::to_string(i));
        CW_GCC12_FALSE_STRING_WARNINGS_END
    }
    pressEntry("openProject", 0);  // the list is built afresh from the store
    run("frames 1");
    closePanels();
    openMenu();
    ASSERT_EQ(listShown().size(), 15u);
    // The oldest is below the list's visible part until the list scrolls.
    EXPECT_FALSE(runner().runText("click openProject#14\n", "test"));
    const auto euler = vm().grid->gameObject().transform().eulerAngles();
    const auto cam = engine::Camera::main(world())->transform().position();
    run("drag 318 180 318 560 20\ndrag 318 180 318 560 20");
    EXPECT_EQ(vm().grid->gameObject().transform().eulerAngles(), euler);
    EXPECT_EQ(engine::Camera::main(world())->transform().position(), cam);
    EXPECT_EQ(root().name(), "2");  // a release over the list is no tap on the view
    run("click openProject#14\nframes 1");
    EXPECT_EQ(root().name(), "1");
}

TEST_F(Library, ScrollCommandBringsTheLaterEntriesToAClick) {
    addBlock(0);
    save("oldest");
    addBlock(1);
    for (int i = 2; i <= 15; ++i) {
        CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
        save("p" + std::to_string(i));
        CW_GCC12_FALSE_STRING_WARNINGS_END
    }
    closePanels();
    openMenu();
    auto* list = vm().projects->getComponent<engine::VerticalList>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(runner().runText("click openProject#14\n", "test"));
    run("scroll projects 120");
    EXPECT_FLOAT_EQ(list->scroll(), 120.0f);  // every reference pixel of it, nothing opened
    EXPECT_EQ(root().name(), "2");
    run("scroll projects 100000");
    EXPECT_FLOAT_EQ(list->scroll(), list->maxScroll());
    run("click openProject#14\nframes 1");
    EXPECT_EQ(root().name(), "1");  // the oldest, one block
}

// Another copy of the app on the same data folder changes the library: the list on screen
// follows the store when the menu opens and after every save and delete.
TEST_F(Library, TheListIsReadAgainOnOpeningTheMenuAndAfterEachChange) {
    addBlock(0);
    save("mine");
    closePanels();
    ProjectLibrary other(prefs());
    ASSERT_TRUE(other.writeRecord("theirs", "FF0000/0.50,0.00,0.50|0"));
    ASSERT_TRUE(other.writeNames({"mine", "theirs"}));
    openMenu();
    EXPECT_EQ(listShown(), (std::vector<std::string>{"theirs", "mine"}));
    // Behind the open menu: theirs gone, another one saved.
    ASSERT_TRUE(other.writeNames({"mine", "late"}));
    ASSERT_TRUE(other.writeRecord("late", "FF0000/0.50,0.00,0.50|0"));
    addBlock(1);
    save("second");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_EQ(listShown(), (std::vector<std::string>{"second", "late", "mine"}));
    EXPECT_EQ(prefs().getString("projectNames"), "mine,late,second");
    // A delete keeps what the other saved, though this editor never listed it before.
    ASSERT_TRUE(other.writeNames({"mine", "late", "second", "last"}));
    pressEntry("delete", 3);  // mine: the menu opened again, so last is listed too
    EXPECT_EQ(prefs().getString("projectNames"), "late,second,last");
    EXPECT_EQ(listShown(), (std::vector<std::string>{"last", "second", "late"}));
}

}  // namespace
