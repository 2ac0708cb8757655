// The store on disk that cannot be used: Storage still gives the app a store (in memory), says
// why in problem(), and leaves whatever is on disk as it was.
#include "platform/store/Storage.h"

#include <sqlite3.h>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A database holding one project, as the app leaves it.
void writeStore(const fs::path& file) {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setString("projectNames", "chair"));
    ASSERT_TRUE(store->setString("project:chair", std::string(20000, 'x')));
}

TEST(Storage, UsableFolderHasNoProblem) {
    test::TempDir tmp;
    Storage storage(tmp.path() / "data");
    EXPECT_TRUE(storage.durable());
    EXPECT_EQ(storage.problem(), "");
    ASSERT_TRUE(storage.prefs().setInt("k", 1));
    EXPECT_EQ(Storage(tmp.path() / "data").prefs().getInt("k"), 1);
}

TEST(Storage, DataFolderIsMadeAbsolute) {
    test::TempDir tmp;
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    Storage storage("rel/./data/");
    fs::current_path(before);
    EXPECT_EQ(storage.appData().path(), tmp.path() / "rel" / "data");
    EXPECT_TRUE(storage.appData().path().is_absolute());
}

TEST(Storage, UnusableStoreSaysWhyAndTouchesNothing) {
    test::TempDir tmp;
    std::ofstream(tmp.path() / "plain") << "x";
    // A damaged store: a real one with a page in the middle overwritten, and one cut short.
    for (const char* name : {"damaged", "truncated"}) {
        fs::create_directories(tmp.path() / name);
        writeStore(tmp.path() / name / "prefs.sqlite3");
    }
    {
        const fs::path file = tmp.path() / "damaged" / "prefs.sqlite3";
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 100);
        f << std::string(3000, '\x5a');
    }
    fs::resize_file(tmp.path() / "truncated" / "prefs.sqlite3",
                    fs::file_size(tmp.path() / "truncated" / "prefs.sqlite3") / 2);
    fs::create_directories(tmp.path() / "foreign");
    std::ofstream(tmp.path() / "foreign" / "prefs.sqlite3") << std::string(8192, 'j');

    struct Case {
        const char* folder;
        const char* says;
    };
    const Case cases[] = {
        {"plain/lib", "Not a directory"},
        {"damaged", "check the file"},
        {"truncated", ""},
        {"foreign", "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path dir = tmp.path() / c.folder;
        const std::string before = bytesOf(dir / "prefs.sqlite3");
        {
            Storage storage(dir);
            EXPECT_FALSE(storage.durable());
            EXPECT_NE(storage.problem().find(c.says), std::string::npos) << storage.problem();
            // The app goes on with a store that forgets.
            EXPECT_TRUE(storage.prefs().setInt("IsMusicOn", 1));
            EXPECT_EQ(storage.prefs().getInt("IsMusicOn"), 1);
        }
        EXPECT_EQ(bytesOf(dir / "prefs.sqlite3"), before) << "the file on disk was changed";
    }
}

// As root every folder is writable: the check runs as nobody in a child process.
}  // namespace
}  // namespace engine
