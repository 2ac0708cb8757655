// The store on disk that cannot be used: Storage still gives the app a store (in memory), says
// why in problem(), and leaves whatever is on disk as it was.
#include "platform/store/Storage.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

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
TEST(Storage, ReadOnlyFolderIsAProblem) {
    test::TempDir tmp;
    const fs::path ro = tmp.path() / "ro";
    fs::create_directories(ro);
    // And a store whose file alone is read-only, in a folder that is not.
    const fs::path roFile = tmp.path() / "rofile";
    fs::create_directories(roFile);
    writeStore(roFile / "prefs.sqlite3");
    fs::permissions(roFile, fs::perms::all);
    fs::permissions(roFile / "prefs.sqlite3",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(tmp.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(8);
        try {
            const bool folderTaken = Storage(ro).durable();
            const bool fileTaken = Storage(roFile).durable();
            _exit((folderTaken ? 1 : 0) | (fileTaken ? 2 : 0));
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 8) GTEST_SKIP() << "cannot drop to another user here";
    ASSERT_NE(WEXITSTATUS(status), 4) << "opening the store threw";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a read-only folder was taken as a usable store";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a read-only file was taken as a usable store";
    EXPECT_FALSE(fs::exists(ro / "prefs.sqlite3"));
}

// Another program keeps the file locked: waited for up to Storage::lockRetryMs.
TEST(Storage, LockIsWaitedForThenReported) {
    test::TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    writeStore(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    using Clock = std::chrono::steady_clock;
    {
        const auto start = Clock::now();
        Storage storage(tmp.path());
        const auto waited = Clock::now() - start;
        EXPECT_FALSE(storage.durable());
        EXPECT_NE(storage.problem().find("in use"), std::string::npos) << storage.problem();
        EXPECT_GE(waited, std::chrono::milliseconds(Storage::lockRetryMs - 100));
    }
    // Let go after a moment: the store opens and works.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(other, "COMMIT; PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    Storage storage(tmp.path());
    release.join();
    EXPECT_TRUE(storage.durable()) << storage.problem();
    EXPECT_EQ(storage.prefs().getString("projectNames"), "chair");
}

}  // namespace
}  // namespace engine
