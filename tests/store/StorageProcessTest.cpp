// The store on disk that another user or program keeps from the app, in a program of its own
// (label threads): these tests fork and start a thread, which qemu-user cannot run for a
// cross build. StorageTest.cpp has the rest.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/Storage.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A database holding one project, as the app leaves it.
void writeStore(const fs::path& file) {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setString("projectNames", "chair"));
    ASSERT_TRUE(store->setString("project:chair", std::string(20000, 'x')));
}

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
