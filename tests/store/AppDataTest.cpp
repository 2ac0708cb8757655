/*
 * Tests the app's data folder on a real temporary directory: how the root is made, how names are
 * resolved below it and how failures are reported. A root is opened with at, and then file only
 * builds a path while folder also creates it. A refused name or place gives an empty path, with a
 * reason in the error string where one is passed.
 */
#include "platform/store/AppData.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AppData, CreatesRootWithParents) {
    test::TempDir tmp;
    AppData data = AppData::at(tmp.path() / "a" / "b");
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data.path(), tmp.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(data.path()));
    // Opening an existing folder again is fine.
    EXPECT_TRUE(AppData::at(data.path()).ok());
}

TEST(AppData, FileJoinsWithoutCreating) {
    test::TempDir tmp;
    AppData data = AppData::at(tmp.path());
    EXPECT_EQ(data.file("prefs.sqlite3"), tmp.path() / "prefs.sqlite3");
    EXPECT_FALSE(fs::exists(data.file("prefs.sqlite3")));
}

TEST(AppData, FolderCreatesSubfolder) {
    test::TempDir tmp;
    AppData data = AppData::at(tmp.path());
    EXPECT_EQ(data.folder("Models"), tmp.path() / "Models");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "Models"));
    EXPECT_EQ(data.folder("Models/Thumbs"), tmp.path() / "Models" / "Thumbs");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "Models" / "Thumbs"));
}

TEST(AppData, RefusesNamesOutsideRoot) {
    test::TempDir tmp;
    // The root lies one level below the temporary folder, so a name that escaped would land where
    // the last two checks look. For "a/../../b" the first ".." cancels "a" and the second leaves
    // the root, giving b beside it.
    AppData data = AppData::at(tmp.path() / "root");
    for (const char* name : {"", "/etc", "..", "../x", "a/../../b"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_TRUE(data.file(name).empty());
        EXPECT_TRUE(data.folder(name, &error).empty());
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));
    EXPECT_FALSE(fs::exists(tmp.path() / "b"));
}

TEST(AppData, FailsWhereAFileIsInTheWay) {
    test::TempDir tmp;
    std::ofstream(tmp.path() / "plain") << "x";
    std::string error;
    AppData data = AppData::at(tmp.path() / "plain", &error);
    EXPECT_FALSE(data.ok());
    EXPECT_TRUE(data.path().empty());
    EXPECT_FALSE(error.empty());
    // A plain file can't be a parent folder either, so opening a root beneath it fails as well.
    EXPECT_FALSE(AppData::at(tmp.path() / "plain" / "below").ok());

    AppData good = AppData::at(tmp.path());
    EXPECT_TRUE(good.folder("plain", &error).empty());
}

TEST(AppData, Identifier) { EXPECT_EQ(AppData::appIdentifier(), "com.cubewright.app"); }

}  // namespace
}  // namespace engine
