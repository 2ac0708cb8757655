/*
 * Exercises PrefStore through its public calls on a real SQLite file in a temporary folder: single
 * writes, transactions, forced write failures, checkpoints and paths that cannot be opened. The
 * fixture opens one store per test, and reopen() adds another connection to the same file, so a
 * test can tell what was committed from what only the writer sees. Where another PrefStore would
 * wait for the writer's lock, or the file itself is being checked, the tests go to the SQLite C
 * API directly. The PrefStoreOpen tests do without the fixture.
 */
#include "platform/store/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <fstream>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace engine {
namespace {

using namespace std::string_literals;

class PrefStoreTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, so the bodies can use store without
    // checking it again.
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        store = reopen();
        ASSERT_TRUE(store);
    }
    // Uses EXPECT because the ASSERT macros return nothing and so cannot appear in a function with
    // a result.
    std::unique_ptr<PrefStore> reopen() const {
        std::string error;
        auto opened = PrefStore::open(file(), &error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }
    std::filesystem::path file() const { return tmp.path() / "prefs.sqlite3"; }
    // Whether another program reading the file sees `key`; works while a writer holds the
    // lock, which a PrefStore being opened would wait for.
    bool othersSee(const char* key) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        // In write-ahead mode a reader gets the last committed state without waiting for the
        // writer, so a row still inside a transaction yields no SQLITE_ROW here.
        const bool seen = sqlite3_step(q) == SQLITE_ROW;
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(q);
        sqlite3_close(db);
        return seen;
    }

    // Members are destroyed in reverse order, so store closes its file before tmp is destroyed;
    // keep tmp declared first.
    test::TempDir tmp;
    std::unique_ptr<PrefStore> store;
};

// The file written must still be the one at the store's path: removed (with its folder),
// replaced by another file, or moved away, the store says so; untouched, it does not.
TEST_F(PrefStoreTest, StillAtPathTellsAFileThatWentAway) {
    namespace fs = std::filesystem;
    std::string why;
    EXPECT_TRUE(store->stillAtPath(&why)) << why;
    struct Case {
        const char* label;
        void (*fault)(const fs::path& file);
        const char* reason;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& f) { fs::remove(f); }, "was removed"},
        {"folder removed", [](const fs::path& f) { fs::remove_all(f.parent_path()); },
         "was removed"},
        {"replaced",
         [](const fs::path& f) {
             // The copy has the same bytes as the original, so only the identity of the file can
             // reveal the swap, not its contents.
             fs::copy_file(f, f.string() + ".copy");
             fs::rename(f.string() + ".copy", f);
         },
         "another file took the store's place"},
        {"moved away, another put there",
         [](const fs::path& f) {
             // The store's own file still exists under the new name, while an empty one now
             // answers to the old path.
             fs::rename(f, f.string() + ".old");
             std::ofstream(f) << "";
         },
         "another file took the store's place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The "folder removed" case takes the parent folder with it, so it has to be made again
        // before the next open.
        fs::create_directories(file().parent_path());
        store = reopen();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setInt("k", 1));
        c.fault(file());
        why.clear();
        EXPECT_FALSE(store->stillAtPath(&why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Closed before the clean-up, so the next case does not start beside a connection to files
        // that are gone.
        store.reset();
        std::error_code ec;
        // Clears the copies, the moved file and any log files, so every case starts from an empty
        // folder. When the folder itself is gone, ec makes the iterator an end iterator and the
        // loop does nothing.
        for (const auto& e : fs::directory_iterator(file().parent_path(), ec))
            fs::remove(e.path(), ec);
    }
    // A store in memory has no path to lose, so it reports true.
    EXPECT_TRUE(PrefStore::openInMemory()->stillAtPath());
}

TEST_F(PrefStoreTest, MissingKeysReadAsDefaults) {
    for (int fallback : {0, -7, INT_MAX}) {
        EXPECT_EQ(store->getInt("absent", fallback), fallback);
    }
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getString("absent"), "");
    EXPECT_FALSE(store->hasKey("absent"));
    // Reading an absent key is an ordinary result, not a failure, and leaves no error text.
    EXPECT_EQ(store->lastError(), "");
}

TEST_F(PrefStoreTest, IntsRoundTrip) {
    for (int value : {0, 1, -1, INT_MIN, INT_MAX}) {
        ASSERT_TRUE(store->setInt("n", value));
        // The fallback 42 is not among the values, so a lost write cannot pass for a stored one.
        EXPECT_EQ(store->getInt("n", 42), value);
        EXPECT_EQ(reopen()->getInt("n", 42), value);
    }
}

TEST_F(PrefStoreTest, OverwriteChangesKind) {
    EXPECT_EQ(store->kind("k"), PrefStore::Kind::None);
    ASSERT_TRUE(store->setInt("k", 5));
    EXPECT_EQ(store->kind("k"), PrefStore::Kind::Int);
    ASSERT_TRUE(store->setString("k", "five"));
    EXPECT_EQ(store->kind("k"), PrefStore::Kind::String);
    EXPECT_EQ(store->getInt("k", -1), -1);  // a string reads as the int default
    EXPECT_EQ(store->getString("k"), "five");

    ASSERT_TRUE(store->setInt("k", 6));
    EXPECT_EQ(store->kind("k"), PrefStore::Kind::Int);
    EXPECT_EQ(reopen()->kind("k"), PrefStore::Kind::Int);
    EXPECT_EQ(store->getInt("k", -1), 6);
    EXPECT_EQ(store->getString("k"), "");  // an int reads as ""
    EXPECT_TRUE(store->hasKey("k"));
    ASSERT_TRUE(store->deleteKey("k"));
    EXPECT_EQ(store->kind("k"), PrefStore::Kind::None);
}

TEST_F(PrefStoreTest, DeleteRemovesKey) {
    ASSERT_TRUE(store->setInt("a", 1));
    ASSERT_TRUE(store->setString("b", "x"));
    ASSERT_TRUE(store->deleteKey("a"));
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", 9), 9);
    EXPECT_EQ(store->getString("b"), "x");
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->deleteKey("never-set"));
    EXPECT_FALSE(reopen()->hasKey("a"));
}

// Keys and values are user input (project names become keys): stored as bytes, never as SQL.
TEST_F(PrefStoreTest, KeysAndValuesAreLiteral) {
    // The s suffix on the sample with an embedded zero keeps all 10 characters. As a plain literal
    // it would end at "nul" and equal the sample after it; with both present, a key cut at the
    // zero would be overwritten by the later "nul" and fail the comparison below.
    const std::string samples[] = {
        "a'; DROP TABLE prefs; --",
        "x' OR '1'='1",
        "\"double\" quotes",
        "?1 :name @p $v",
        "%_*",
        "",
        " ",
        "line\nbreak",
        "nul\0inside"s,
        "nul",
        "\xc3\xa9t\xc3\xa9 \xe6\xa8\xa1\xe5\x9e\x8b",  // UTF-8
    };
    // Each value carries its own key, so two keys stored as one would show up as a wrong value.
    for (const auto& s : samples) ASSERT_TRUE(store->setString(s, "v:" + s)) << s;

    auto again = reopen();
    for (const auto& s : samples) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(again->hasKey(s));
        EXPECT_EQ(again->getString(s), "v:" + s);
    }
    EXPECT_FALSE(again->hasKey("x"));  // no pattern matching
    ASSERT_TRUE(again->setString("empty value", ""));
    EXPECT_TRUE(again->hasKey("empty value"));
    EXPECT_EQ(again->getString("empty value"), "");
}

TEST_F(PrefStoreTest, CommittedTransactionSavesAllTogether) {
    ASSERT_TRUE(store->setInt("gone", 1));
    // Opened before the transaction begins, because opening a PrefStore would wait for the
    // writer's lock.
    auto other = reopen();
    {
        PrefStore::Transaction tx = store->begin();
        ASSERT_TRUE(tx.active());
        EXPECT_TRUE(store->inTransaction());
        ASSERT_TRUE(store->setInt("a", 1));
        ASSERT_TRUE(store->setString("b", "two"));
        ASSERT_TRUE(store->deleteKey("gone"));
        EXPECT_EQ(store->getInt("a"), 1);  // the writer sees its own writes
        EXPECT_FALSE(other->hasKey("a"));  // others do not, yet
        EXPECT_TRUE(other->hasKey("gone"));
        EXPECT_TRUE(tx.commit());
        EXPECT_FALSE(tx.active());
        // A transaction can be committed once; after that it is inactive and commit() reports
        // false.
        EXPECT_FALSE(tx.commit());
    }
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(other->getInt("a"), 1);
    EXPECT_EQ(other->getString("b"), "two");
    EXPECT_FALSE(other->hasKey("gone"));
}

TEST_F(PrefStoreTest, UncommittedTransactionRollsBack) {
    ASSERT_TRUE(store->setInt("a", 1));
    {
        // Leaving the scope without commit() rolls back: "a" returns from 2 to 1 and "new"
        // disappears.
        auto tx = store->begin();
        ASSERT_TRUE(store->setInt("a", 2));
        ASSERT_TRUE(store->setInt("new", 3));
    }
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_FALSE(store->hasKey("new"));

    auto tx = store->begin();
    ASSERT_TRUE(store->deleteKey("a"));
    tx.rollback();
    EXPECT_FALSE(tx.active());
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_TRUE(store->setInt("after", 4));  // back to committing at once
    EXPECT_EQ(reopen()->getInt("after"), 4);
}

TEST_F(PrefStoreTest, NestedBeginIsInactive) {
    auto outer = store->begin();
    // There is no nesting: the second begin() hands back an inactive transaction, whose commit()
    // fails without ending the outer one.
    auto inner = store->begin();
    EXPECT_TRUE(outer.active());
    EXPECT_FALSE(inner.active());
    ASSERT_TRUE(store->setInt("a", 1));
    EXPECT_FALSE(inner.commit());
    EXPECT_FALSE(othersSee("a"));  // still in the outer one
    EXPECT_TRUE(outer.commit());
    EXPECT_EQ(reopen()->getInt("a"), 1);
}

TEST_F(PrefStoreTest, MovedTransactionStaysInCharge) {
    PrefStore::Transaction kept;
    EXPECT_FALSE(kept.active());
    {
        auto tx = store->begin();
        ASSERT_TRUE(store->setInt("a", 1));
        // The moved-from tx is destroyed at the end of this scope and must not roll back, since
        // kept now owns the open transaction.
        kept = std::move(tx);
    }
    EXPECT_TRUE(store->inTransaction());
    EXPECT_TRUE(kept.commit());
    EXPECT_EQ(reopen()->getInt("a"), 1);
}

TEST_F(PrefStoreTest, StoreClosedUnderOpenTransactionSavesNothing) {
    auto tx = store->begin();
    ASSERT_TRUE(store->setInt("a", 1));
    store.reset();
    // The transaction outlives its store here, so it has to notice the closing and report itself
    // inactive; the uncommitted write is lost.
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(tx.commit());
    EXPECT_FALSE(reopen()->hasKey("a"));
}

TEST_F(PrefStoreTest, FailedWritesChangeNothing) {
    ASSERT_TRUE(store->setInt("n", 1));
    ASSERT_TRUE(store->setString("s", "old"));
    store->failWritesForTesting(true);
    EXPECT_FALSE(store->setInt("n", 2));
    // Tries to change the kind as well as the value; the old int has to survive both.
    EXPECT_FALSE(store->setString("n", "x"));
    EXPECT_FALSE(store->setString("s", "new"));
    EXPECT_FALSE(store->setInt("fresh", 3));
    EXPECT_FALSE(store->deleteKey("s"));
    EXPECT_FALSE(store->lastError().empty());
    auto fresh = reopen();
    // The writer's own view and a fresh connection must agree, which rules out a change visible in
    // only one of them.
    for (PrefStore* view : {store.get(), fresh.get()}) {
        EXPECT_EQ(view->getInt("n"), 1);
        EXPECT_EQ(view->getString("s"), "old");
        EXPECT_FALSE(view->hasKey("fresh"));
    }
    store->failWritesForTesting(false);
    EXPECT_TRUE(store->setInt("n", 2));
    EXPECT_EQ(reopen()->getInt("n"), 2);
}

TEST_F(PrefStoreTest, FailedWriteDoomsItsTransaction) {
    ASSERT_TRUE(store->setInt("a", 1));
    auto tx = store->begin();
    ASSERT_TRUE(store->setInt("a", 2));
    store->failWritesForTesting(true);
    EXPECT_FALSE(store->setInt("b", 2));
    store->failWritesForTesting(false);
    // Writes work again by now, yet this one is refused because the failure of "b" already spoiled
    // the transaction. The commit then fails too, and "a" goes from 2 back to the 1 saved before
    // it.
    EXPECT_FALSE(store->setInt("c", 3));  // the group is already lost
    EXPECT_FALSE(tx.commit());
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_FALSE(store->hasKey("c"));
    // The failed commit ended the transaction, so this write stands on its own although tx is
    // still in scope.
    EXPECT_TRUE(store->setInt("c", 3));
}

TEST_F(PrefStoreTest, FailedCommitSavesNothing) {
    auto tx = store->begin();
    ASSERT_TRUE(store->setInt("a", 1));
    store->failWritesForTesting(true);
    EXPECT_FALSE(tx.commit());
    // A failed commit still ends the transaction; otherwise later writes would silently join it.
    EXPECT_FALSE(store->inTransaction());
    store->failWritesForTesting(false);
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(reopen()->hasKey("a"));
}

TEST_F(PrefStoreTest, OtherConnectionSeesEachCommit) {
    auto other = reopen();
    ASSERT_TRUE(store->setInt("a", 1));
    EXPECT_EQ(other->getInt("a"), 1);
    ASSERT_TRUE(other->setString("a", "back"));
    EXPECT_EQ(store->getString("a"), "back");
}

// After a checkpoint the database file alone holds every commit: the log is empty, and a
// copy of the main file without its log reads them all.
TEST_F(PrefStoreTest, CheckpointMovesTheLogIntoTheFile) {
    ASSERT_TRUE(store->setInt("saved", 7) && store->setString("name", "cube"));
    const std::filesystem::path wal = file().string() + "-wal";
    // Proves the commits are in the log beforehand, without which the zero size after the
    // checkpoint would show nothing.
    ASSERT_GT(std::filesystem::file_size(wal), 0u);

    ASSERT_TRUE(store->checkpoint());
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    const auto alone = tmp.path() / "alone";
    std::filesystem::create_directory(alone);
    // Only the main file is copied, so whatever the copy reads cannot have come from the log.
    std::filesystem::copy_file(file(), alone / "prefs.sqlite3");
    auto copy = PrefStore::open(alone / "prefs.sqlite3");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getInt("saved"), 7);
    EXPECT_EQ(copy->getString("name"), "cube");

    // Writes after it go on as before.
    ASSERT_TRUE(store->setInt("saved", 8));
    EXPECT_EQ(reopen()->getInt("saved"), 8);
}

TEST_F(PrefStoreTest, FileUsesWriteAheadLog) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

TEST(PrefStoreOpen, BadPlacesFailWithReason) {
    test::TempDir tmp;
    std::ofstream(tmp.path() / "junk") << std::string(4096, 'j');
    {
        sqlite3* db = nullptr;
        sqlite3_open((tmp.path() / "foreign").c_str(), &db);
        // A valid SQLite database whose prefs table has other columns, so the open must fail on
        // the table layout and not on the file format.
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::filesystem::path bad[] = {
        tmp.path() / "no-such-folder" / "prefs.sqlite3",
        tmp.path(),  // a folder
        tmp.path() / "junk",
        tmp.path() / "foreign",
    };
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(PrefStore::open(path, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // A failed open must not create the missing parent folder.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "no-such-folder"));
}

TEST(PrefStoreOpen, InMemoryWorksAndForgets) {
    auto a = PrefStore::openInMemory();
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->setInt("k", 1));
    EXPECT_EQ(a->getInt("k"), 1);
    auto tx = a->begin();
    ASSERT_TRUE(a->setInt("k", 2));
    tx.rollback();
    EXPECT_EQ(a->getInt("k"), 1);
    // Each openInMemory() call gets a database of its own, so nothing carries over from a.
    EXPECT_FALSE(PrefStore::openInMemory()->hasKey("k"));
}

}  // namespace
}  // namespace engine
