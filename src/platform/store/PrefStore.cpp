#include "platform/store/PrefStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace engine {

namespace {

// Stored in the kind column; values written by older builds must keep their meaning.
constexpr int kindInt = 1;
constexpr int kindString = 2;

const char* const schemaSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT)";

// sqlite3_bind_text reads a null pointer as SQL NULL, but an empty view may have one.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "",
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// Leaves a cached statement ready for the next use, with no borrowed text bound.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file, std::string* error,
                                           bool* locked) {
    return openAt(file.string(), false, error, locked);
}

std::unique_ptr<PrefStore> PrefStore::openInMemory(std::string* error) {
    return openAt(":memory:", true, error, nullptr);
}

std::unique_ptr<PrefStore> PrefStore::openAt(const std::string& name, bool inMemory,
                                             std::string* error, bool* locked) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->name_ = name;
    store->inMemory_ = inMemory;
    if (store->connect(locked)) return store;
    if (error) *error = store->lastError_;
    return nullptr;
}

std::unique_ptr<PrefStore> PrefStore::openSibling(std::string* error) const {
    if (inMemory_) return nullptr;
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->name_ = name_;
    store->sibling_ = true;
    if (store->connect(nullptr)) return store;
    if (error) *error = store->lastError_;
    return nullptr;
}

bool PrefStore::connect(bool* locked) {
    if (locked) *locked = false;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(name_.c_str(), &db_, flags, nullptr) == SQLITE_OK && prepare(inMemory_)) {
        struct stat file {};
        if (!inMemory_ && ::stat(name_.c_str(), &file) == 0) {
            device_ = static_cast<unsigned long long>(file.st_dev);
            inode_ = static_cast<unsigned long long>(file.st_ino);
        }
        return true;
    }
    if (!db_ || lastError_.empty()) fail("open " + name_);
    if (locked && db_) {
        const int code = sqlite3_errcode(db_) & 0xFF;
        *locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    }
    close();
    return false;
}

void PrefStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    select_ = upsert_ = erase_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Runs a check that answers with rows: "ok" (or no row) passes, anything else is the problem.
bool PrefStore::check(const char* sql, const char* what) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        fail(what);
        return false;
    }
    int rc = sqlite3_step(statement);
    std::string answer;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        answer = text ? text : "";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail(what);
        return false;
    }
    if (rc == SQLITE_ROW && answer != "ok" && answer != "wal") {
        lastError_ = std::string(what) + ": " + answer;
        return false;
    }
    return true;
}

bool PrefStore::prepare(bool inMemory) {
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    if (!inMemory) {
        // A file that opens read-only (its mode, its folder, the mount) would take every save
        // and then refuse it: better said at once.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            lastError_ = "open " + name_ + ": the file is read-only";
            return false;
        }
        // Damage is found before anything is written: a damaged file is left as it is.
        // quick_check reads every page once, a few milliseconds for megabytes of records.
        if (!sibling_ && !check("PRAGMA quick_check(1)", "check the file")) return false;
        // A filesystem without WAL support keeps the rollback journal: still durable, so go
        // on whatever mode it answers.
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) {
            fail("set journal mode");
            return false;
        }
        int rc = sqlite3_step(mode);
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) {
            fail("set journal mode");
            return false;
        }
    }
    if (!exec("PRAGMA synchronous=FULL") || !exec(schemaSql)) return false;
    // The write lock taken and given back: a folder where the journal cannot be made, or a
    // lock that another program keeps, shows here and not at the first save.
    if (!inMemory && !sibling_ && (!exec("BEGIN IMMEDIATE") || !exec("ROLLBACK"))) return false;
    // A prefs table of another shape fails here rather than on the first read.
    const char* selectSql = "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1";
    const char* upsertSql =
        "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
        "svalue = excluded.svalue";
    const char* eraseSql = "DELETE FROM prefs WHERE key = ?1";
    auto make = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    if (!make(selectSql, &select_) || !make(upsertSql, &upsert_) || !make(eraseSql, &erase_)) {
        fail("prepare statements");
        return false;
    }
    return true;
}

bool PrefStore::reopen() {
    if (inMemory_ || tx_ == TxState::Open) return false;
    const std::lock_guard lock(connection_);  // a checkpoint waits for the new connection
    close();
    lastError_.clear();
    return connect(nullptr);
}

PrefStore::~PrefStore() {
    if (openTx_) openTx_->store_ = nullptr;
    if (tx_ == TxState::Open) rollbackTx();
    const std::lock_guard lock(connection_);
    close();
}

void PrefStore::lost() const { lastError_ = "the file could not be opened again"; }

bool PrefStore::checkpoint(bool keepLogFile) {
    const std::lock_guard lock(connection_);
    if (!db_) return false;
    int logFrames = 0, moved = 0;
    // TRUNCATE waits (busy timeout) for writers, then leaves a zero-length log file; PASSIVE
    // moves what it can now and leaves the file for the next writer to start over in.
    const int mode = keepLogFile ? SQLITE_CHECKPOINT_PASSIVE : SQLITE_CHECKPOINT_TRUNCATE;
    return sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &moved) == SQLITE_OK &&
           moved == logFrames;
}

void PrefStore::fail(std::string_view what) const {
    lastError_ = std::string(what);
    if (db_) {
        lastError_ += ": ";
        lastError_ += sqlite3_errmsg(db_);
    }
}

bool PrefStore::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    fail(sql);
    return false;
}

bool PrefStore::hasKey(std::string_view key) const {
    if (!db_) return lost(), false;
    ResetOnExit reset{select_};
    bindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("read");
    return rc == SQLITE_ROW;
}

PrefStore::Kind PrefStore::kind(std::string_view key) const {
    if (!db_) return lost(), Kind::None;
    ResetOnExit reset{select_};
    bindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) fail("read");
        return Kind::None;
    }
    switch (sqlite3_column_int(select_, 0)) {
        case kindInt:
            return Kind::Int;
        case kindString:
            return Kind::String;
        default:
            return Kind::None;  // a kind another program wrote
    }
}

int PrefStore::getInt(std::string_view key, int defaultValue) const {
    if (!db_) return lost(), defaultValue;
    ResetOnExit reset{select_};
    bindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) fail("read");
        return defaultValue;
    }
    if (sqlite3_column_int(select_, 0) != kindInt ||
        sqlite3_column_type(select_, 1) != SQLITE_INTEGER)
        return defaultValue;
    // A value another program stored out of int range is as good as missing.
    sqlite3_int64 value = sqlite3_column_int64(select_, 1);
    if (value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

std::string PrefStore::getString(std::string_view key) const {
    if (!db_) return lost(), std::string();
    ResetOnExit reset{select_};
    bindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) fail("read");
        return {};
    }
    if (sqlite3_column_int(select_, 0) != kindString) return {};
    // Text first, then its size: the documented order for a stable byte count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
    int size = sqlite3_column_bytes(select_, 2);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool PrefStore::canWrite() {
    if (!db_) {
        lost();
        return false;
    }
    if (failWrites_) {
        lastError_ = "writes disabled for testing";
        if (tx_ == TxState::Open) rollbackTx();
        return false;
    }
    if (tx_ == TxState::Doomed) {
        lastError_ = "an earlier write of this transaction failed";
        return false;
    }
    return true;
}

// Steps a bound write statement; a failure inside a transaction dooms it so that commit()
// cannot save only part of the group.
bool PrefStore::write(sqlite3_stmt* statement) {
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    fail("write");
    if (tx_ == TxState::Open) rollbackTx();
    return false;
}

bool PrefStore::setInt(std::string_view key, int value) {
    if (!canWrite()) return false;
    bindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kindInt);
    sqlite3_bind_int64(upsert_, 3, value);
    sqlite3_bind_null(upsert_, 4);
    return write(upsert_);
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    if (!canWrite()) return false;
    bindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kindString);
    sqlite3_bind_null(upsert_, 3);
    bindText(upsert_, 4, value);
    return write(upsert_);
}

bool PrefStore::deleteKey(std::string_view key) {
    if (!canWrite()) return false;
    bindText(erase_, 1, key);
    return write(erase_);
}

bool PrefStore::stillAtPath(std::string* why) const {
    if (inMemory_) return true;
    auto say = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!db_) return say("the store's file could not be opened again");
    struct stat file {};
    if (::stat(name_.c_str(), &file) != 0) {
        const int code = errno;
        return say(code == ENOENT ? "the store's file or its folder was removed"
                                  : std::string("the store's file cannot be reached: ") +
                                        std::strerror(code));
    }
    if (static_cast<unsigned long long>(file.st_dev) != device_ ||
        static_cast<unsigned long long>(file.st_ino) != inode_ || file.st_nlink == 0)
        return say("another file took the store's place");
    // The connection's own open file against the path: unlinked or renamed away since it was
    // opened (SQLite compares the inode it holds open, which cannot be reused meanwhile).
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return say("another file took the store's place");
    return true;
}

PrefStore::Transaction PrefStore::begin(int waitMs) {
    if (!db_) return begin();
    sqlite3_busy_timeout(db_, waitMs);
    Transaction tx = begin();
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    return tx;
}

PrefStore::Transaction PrefStore::begin() {
    if (tx_ != TxState::None) return Transaction();
    if (!db_) {
        lost();
        return Transaction();
    }
    // IMMEDIATE takes the write lock now, so a busy file fails here and not at commit.
    if (!exec("BEGIN IMMEDIATE")) return Transaction();
    tx_ = TxState::Open;
    Transaction tx(this);
    openTx_ = &tx;  // updated again by the move out of this function, if not elided
    return tx;
}

bool PrefStore::commitTx() {
    bool ok = false;
    if (failWrites_)
        lastError_ = "writes disabled for testing";
    else if (tx_ == TxState::Doomed)
        lastError_ = "an earlier write of this transaction failed";
    else
        ok = exec("COMMIT");
    // A failed COMMIT may leave the transaction open; close it so the store stays usable.
    if (!ok && db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    tx_ = TxState::None;
    openTx_ = nullptr;
    return ok;
}

// Keeps the state Doomed while the Transaction object lives, so later writes of the group
// fail instead of committing one by one.
void PrefStore::rollbackTx() {
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    tx_ = TxState::Doomed;
}

PrefStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)) {
    if (store_) store_->openTx_ = this;
}

PrefStore::Transaction& PrefStore::Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        rollback();
        store_ = std::exchange(other.store_, nullptr);
        if (store_) store_->openTx_ = this;
    }
    return *this;
}

bool PrefStore::Transaction::commit() {
    if (!store_) return false;
    return std::exchange(store_, nullptr)->commitTx();
}

void PrefStore::Transaction::rollback() {
    if (!store_) return;
    PrefStore* store = std::exchange(store_, nullptr);
    if (store->tx_ == TxState::Open) store->rollbackTx();
    store->tx_ = TxState::None;
    store->openTx_ = nullptr;
}

}  // namespace engine
