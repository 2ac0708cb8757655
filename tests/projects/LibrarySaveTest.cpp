// Saving a project from the save panel: the checks with their toasts, what a save writes
// (record and name list in one transaction), and what a failed write leaves behind.
#include "projects/LibraryFixture.h"
#include "projects/ProjectNames.h"

using namespace cw;

namespace {

using LibrarySave = LibraryFixture;

const char* const kChair = "FF0000/0.50,0.00,0.50|0";

TEST_F(LibrarySave, RefusalsShowTheirToastAndChangeNothing) {
    struct Case {
        const char* what;
        bool blocks;        // the model holds a block
        const char* typed;  // into the name field
        const char* toast;
    };
    // "chair" is saved before each case. The checks run in this order: empty name, ",",
    // a name in the list, an empty model.
    const Case cases[] = {
        {"empty name", true, "", "Enter Proper Name "},
        {"empty name before empty model", false, "", "Enter Proper Name "},
        {"taken, other case", true, "CHAIR", "Already name exist"},
        {"taken before empty model", false, "chair", "Already name exist"},
        {"empty model", false, "table", "Model is empty "},
        {"comma", true, "a,b", "Name can't contain ,"},
        {"comma before taken", true, "chair,", "Name can't contain ,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wipe();
        ASSERT_TRUE(prefs().setString("projectNames", "chair"));
        ASSERT_TRUE(prefs().setString(ProjectLibrary::recordKey("chair"), kChair));
        restart();
        if (c.blocks) addBlock(0);
        save(c.typed);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(prefs().getString("projectNames"), "chair");
        EXPECT_EQ(record("chair"), kChair);
        if (const std::string name = lowerCaseName(c.typed); name != "chair") {
            EXPECT_FALSE(hasRecord(name));
        }
        EXPECT_EQ(listShown(), std::vector<std::string>{"chair"});
        EXPECT_EQ(vm().projectNames, std::vector<std::string>{"chair"});
        // The panel stays open with the text as typed.
        EXPECT_TRUE(vm().saveProjectPanel->activeSelf());
        EXPECT_EQ(vm().inputField->text(), c.typed);
    }
}

TEST_F(LibrarySave, ASaveStoresRecordAndNameAndPutsTheEntryOnTop) {
    addBlock(0);
    save("Chair");
    EXPECT_EQ(toast(), "Project Saved");
    // The first name is stored bare, without a ",".
    EXPECT_EQ(prefs().getString("projectNames"), "chair");
    EXPECT_EQ(record("chair"), recordNow());
    EXPECT_EQ(listShown(), std::vector<std::string>{"chair"});
    EXPECT_EQ(vm().inputField->text(), "Chair");

    addBlock(1);
    save("Table");
    EXPECT_EQ(prefs().getString("projectNames"), "chair,table");
    EXPECT_EQ(record("table"), recordNow());
    EXPECT_NE(record("chair"), record("table"));
    // Blanks only is a name like any other.
    save("   ");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_EQ(prefs().getString("projectNames"), "chair,table,   ");
    EXPECT_EQ(listShown(), (std::vector<std::string>{"   ", "table", "chair"}));
    EXPECT_EQ(vm().projectNames, (std::vector<std::string>{"chair", "table", "   "}));
    EXPECT_TRUE(vm().saveProjectPanel->activeSelf());
}

TEST_F(LibrarySave, AFailedWriteShowsItsToastAndChangesNothing) {
    addBlock(0);
    save("first");
    prefs().failWritesForTesting(true);
    addBlock(1);
    save("second");
    EXPECT_EQ(toast(), "Project could not be saved");
    EXPECT_EQ(prefs().getString("projectNames"), "first");
    EXPECT_FALSE(hasRecord("second"));
    EXPECT_EQ(listShown(), std::vector<std::string>{"first"});
    EXPECT_EQ(vm().projectNames, std::vector<std::string>{"first"});

    // The failed attempt took nothing: the same name saves once the store works again.
    prefs().failWritesForTesting(false);
    run("wait 1.6");
    save("second");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_EQ(prefs().getString("projectNames"), "first,second");
    EXPECT_EQ(record("second"), recordNow());
}

TEST_F(LibrarySave, AStoreLockedByAnotherWriterRefusesTheSaveCleanly) {
    addBlock(0);
    save("first");
    // Another process holds the write lock, longer than a save waits for it.
    auto other =
        engine::PrefStore::open(world().get<engine::Storage>().appData().file("prefs.sqlite3"));
    ASSERT_NE(other, nullptr);
    engine::PrefStore::Transaction held = other->begin();
    ASSERT_TRUE(held.active());
    save("second");
    EXPECT_EQ(toast(), "Project could not be saved");
    EXPECT_EQ(listShown(), std::vector<std::string>{"first"});
    held.rollback();
    EXPECT_EQ(other->getString("projectNames"), "first");
    EXPECT_FALSE(other->hasKey(ProjectLibrary::recordKey("second")));
    run("wait 1.6");
    save("second");
    EXPECT_EQ(toast(), "Project Saved");
    EXPECT_EQ(other->getString("projectNames"), "first,second");
}

TEST_F(LibrarySave, ProjectKeysStayApartFromSettings) {
    ASSERT_TRUE(prefs().setInt("gpcount", 5));
    ASSERT_TRUE(prefs().setInt("israted1", 1));
    ASSERT_TRUE(prefs().setInt("removeAds", 0));
    addBlock(0);
    for (const char* name : {"gpcount", "israted1", "REMOVEADS", "projectNames"}) {
        save(name);
        EXPECT_EQ(toast(), "Project Saved") << name;
    }
    EXPECT_EQ(prefs().getInt("gpcount"), 5);
    EXPECT_EQ(prefs().getInt("israted1"), 1);
    EXPECT_EQ(prefs().getInt("removeAds", -1), 0);
    EXPECT_EQ(prefs().getString("projectNames"), "gpcount,israted1,removeads,projectnames");
    const std::string model = recordNow();
    run("print project gpcount");
    EXPECT_EQ(output(), model + "\n");

    restart();
    EXPECT_EQ(listShown(),
              (std::vector<std::string>{"projectnames", "removeads", "israted1", "gpcount"}));
    EXPECT_EQ(prefs().getInt("gpcount"), 5);
}

}  // namespace
