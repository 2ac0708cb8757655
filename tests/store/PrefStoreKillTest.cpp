// A writer process killed right after a commit, and again in the middle of a transaction.
// In its own program (label threads): it forks, which qemu-user cannot run for a cross build.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "platform/store/PrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

TEST(PrefStoreKill, KilledWriterKeepsCommitsOnly) {
    test::TempDir tmp;
    const std::filesystem::path file = tmp.path() / "prefs.sqlite3";
    ASSERT_TRUE(PrefStore::open(file));  // created before the fork; no connection crosses it
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto prefs = PrefStore::open(file);
        bool ok = prefs && prefs->setInt("saved", 7) && prefs->setString("name", "cube");
        auto tx = prefs->begin();
        ok = ok && prefs->setInt("saved", 8) && prefs->setInt("pending", 1);
        if (!ok) _exit(1);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto after = PrefStore::open(file);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getInt("saved"), 7);
    EXPECT_EQ(after->getString("name"), "cube");
    EXPECT_FALSE(after->hasKey("pending"));
}

}  // namespace
}  // namespace engine
