// The app's persistent preferences: int and string values under text keys, in one SQLite file.
// Each write is durable when it returns true (WAL journal, synchronous=FULL), unless a
// Transaction is open, in which case it lands with the transaction's commit().
// Expected failures (disk full, read-only file, foreign file) come back as false / nullptr
// with lastError(); nothing here throws for them.
// Not thread-safe: use one PrefStore per thread. Several stores or processes may share a
// file; a writer waits up to busyTimeoutMs for another one's lock before failing.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
    class Transaction;

    static constexpr int busyTimeoutMs = 2000;

    // Opens or creates the database file; its folder must already exist (it is not created).
    // nullptr, with the reason in *error, if the folder is missing, the file is not a
    // database or is damaged, it cannot be written (read-only file or folder), or it holds a
    // prefs table of another shape. *locked tells a failure because another connection held
    // the file's lock beyond busyTimeoutMs: worth trying again. A damaged file is only read.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file,
                                           std::string* error = nullptr, bool* locked = nullptr);
    // A private store that vanishes when destroyed (tests).
    static std::unique_ptr<PrefStore> openInMemory(std::string* error = nullptr);
    // A second connection to this store's file, for another thread to write through (a store
    // per thread); the file was checked when this one opened it, so it is not read through
    // again. nullptr (with *error) when it cannot be opened, and always for a store in memory.
    std::unique_ptr<PrefStore> openSibling(std::string* error = nullptr) const;

    // An open Transaction is rolled back first (and left inactive).
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // What a key holds: None when it is missing or cannot be read.
    enum class Kind { None, Int, String };

    // Keys and string values are arbitrary bytes (empty allowed), stored and matched exactly.
    bool hasKey(std::string_view key) const;
    Kind kind(std::string_view key) const;
    // defaultValue when the key is missing, holds a string, or cannot be read.
    int getInt(std::string_view key, int defaultValue = 0) const;
    // "" when the key is missing, holds an int, or cannot be read.
    std::string getString(std::string_view key) const;

    // Replace the key's value and kind. false on failure, with the stored value unchanged;
    // a failure inside a transaction rolls the whole transaction back (see Transaction).
    bool setInt(std::string_view key, int value);
    bool setString(std::string_view key, std::string_view value);
    // Deleting a missing key succeeds.
    bool deleteKey(std::string_view key);

    // Starts grouping writes until commit(), taking the file's write lock now (waiting up to
    // busyTimeoutMs). Only one at a time: while one is open, or if the lock cannot be had, this
    // returns an inactive Transaction (check active()); writes then go on as if it were not
    // there (into the open one, or committed one by one).
    Transaction begin();
    // The same, waiting at most waitMs (0: not at all) for another connection's lock, for
    // writers that must not hold the app up (the editor's journal, on every tap).
    Transaction begin(int waitMs);
    bool inTransaction() const { return tx_ != TxState::None; }

    // Whether the file this store writes is still the one at its path: the same device and
    // inode, not unlinked. False, with *why, once the file (or its folder) was removed or
    // another file put in its place: writes then reach nothing anyone will read. Always true
    // in memory.
    bool stillAtPath(std::string* why = nullptr) const;

    // Closes the connection and opens the file again (not for a store in memory, nor inside a
    // transaction). After a failed commit this makes reads show what a restart would find:
    // a commit can fail after its data reached the file, and only a fresh connection that
    // recovers the journal sees it. false, with lastError(), if the file cannot be opened
    // again; the store then fails every read and write.
    bool reopen();
    // Moves the write-ahead log into the database file and empties it, so a process that is
    // killed in the background (a phone reclaiming the app) leaves one self-contained file.
    // Every write is durable already; this only tidies. False when another connection's
    // reader keeps part of the log. Touches nothing of this object but the SQLite connection,
    // which SQLite serialises (and which reopen() swaps under a lock), so the platform may
    // call it from its lifecycle thread. With keepLogFile the log file keeps its size instead
    // of being emptied: the next commits write over it from its start, which flushes faster
    // than a file that has to grow again.
    bool checkpoint(bool keepLogFile = false);

    // While on, every write (set, delete, commit) fails without touching the database.
    void failWritesForTesting(bool fail) { failWrites_ = fail; }

    // The most recent failure, for the debug log; "" if none yet.
    const std::string& lastError() const { return lastError_; }

private:
    enum class TxState { None, Open, Doomed };

    PrefStore() = default;
    static std::unique_ptr<PrefStore> openAt(const std::string& name, bool inMemory,
                                             std::string* error, bool* locked);
    bool connect(bool* locked);
    bool prepare(bool inMemory);
    bool check(const char* sql, const char* what);
    void close();
    bool write(sqlite3_stmt* statement);
    bool canWrite();
    void fail(std::string_view what) const;
    void lost() const;
    bool exec(const char* sql);
    bool commitTx();
    void rollbackTx();

    std::string name_;
    bool inMemory_ = false;
    bool sibling_ = false;  // opened by openSibling: the file is not checked again
    unsigned long long device_ = 0, inode_ = 0;  // of the file at open
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    TxState tx_ = TxState::None;
    Transaction* openTx_ = nullptr;  // the active Transaction object, so the store can detach it
    bool failWrites_ = false;
    mutable std::string lastError_;
    std::mutex connection_;  // db_ against checkpoint() from another thread
};

// RAII group of writes. Destroyed (or rollback()) without commit(): rolled back.
// A write that fails inside it dooms it: later writes fail and commit() returns false, so
// either every write of the group is saved or none is. If the store is destroyed first, the
// group is rolled back and the Transaction turns inactive.
class PrefStore::Transaction {
public:
    Transaction() = default;
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    ~Transaction() { rollback(); }

    bool active() const { return store_ != nullptr; }
    // true once the group is durable; false (nothing saved) if it failed or is inactive.
    bool commit();
    void rollback();

private:
    friend class PrefStore;
    explicit Transaction(PrefStore* store) : store_(store) {}
    PrefStore* store_ = nullptr;
};

}  // namespace engine
