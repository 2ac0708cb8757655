// The journal of the model being edited, kept in the preference store under keys of its own
// ("journal:..."), so that work survives a crash, a kill, a power cut or leaving the editor.
// It holds a base snapshot of the model and the changes made after it, each appended in one
// transaction of its own (the store commits with synchronous=FULL): the cost of a change is
// the size of the change, not of the model. Now and then the changes are folded into a new
// base (when they outgrow it, or there are many), in the same transaction as the append.
// `pending` says whether the journal holds work that no save covers. Two instances on one
// folder never mix their changes: whoever starts or folds last owns the journal, and the other
// folds its whole model in again with its next change.
// A large base can be written by a worker thread of its own (see startBehind, folds). Borrows
// the store, which must outlive it. Store failures come back as false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ModelChange.h"

namespace engine {
class PrefStore;
}

namespace cw {

struct SnapshotBlock {
    LocalPose pose;
    std::string name;
};

struct SnapshotGroup {
    engine::Color colour;
    std::string name;  // its name counter
    glm::vec3 centre{0.0f};
    LocalPose pose;
    std::vector<SnapshotBlock> blocks;
};

// The model exactly: groups in order with their colours, counters, centres and blocks in
// order, the root's counter, the model centre and the texture number.
struct ModelSnapshot {
    std::string rootName = "0";
    int texture = 0;
    glm::vec3 weightedAverage{0.0f};
    glm::vec3 center{0.0f};
    std::vector<SnapshotGroup> groups;
};

// Text forms, one item a line, floats in shortest round-trip form. The readers take only
// what the writers make; anything else gives nullopt.
std::string writeSnapshot(const ModelSnapshot& s);
// The same text for a model as it stands, written straight from its blocks, so that a
// million blocks are never first copied into a ModelSnapshot: the snapshot's own fields,
// and per group (blocks' order) its colour, name counter and centre.
struct SnapshotSource {
    std::string rootName;
    int texture = 0;
    glm::vec3 weightedAverage{0.0f};
    glm::vec3 center{0.0f};
    const ModelBlocks* blocks = nullptr;
    const std::vector<engine::Color>* colours = nullptr;
    const std::vector<glm::vec3>* centres = nullptr;
    std::vector<std::string> groupNames;
};
std::string writeSnapshot(const SnapshotSource& s);
// The same text item by item, for a model read from anywhere (on any thread): the root's
// line first, then each group's line followed by its blocks' lines, in the model's order.
// `blocks` and `groups` (how many are coming, roughly) size the text once.
class SnapshotWriter {
public:
    explicit SnapshotWriter(std::size_t blocks = 0, std::size_t groups = 0);
    ~SnapshotWriter();
    void root(std::string_view rootName, int texture, const glm::vec3& weightedAverage,
              const glm::vec3& center);
    void group(const engine::Color& colour, std::string_view name, const glm::vec3& centre,
               const LocalPose& pose);
    void block(const LocalPose& pose, std::string_view name);
    std::string take();

private:
    class Impl;
    std::unique_ptr<Impl> w_;
};
std::optional<ModelSnapshot> readSnapshot(std::string_view text);
// The change as played in `direction`: backwards, each step inverted, last to first.
std::string writeChange(const ModelChange& change, Direction direction = Direction::Forward);
std::optional<ModelChange> readChange(std::string_view text);

class EditJournal {
public:
    static constexpr std::string_view prefix = "journal:";
    // Fold the changes into a new base once there are this many, or once their text (a named
    // change's counted in full: a restore plays it) is larger than the base's (and at least
    // foldBytes).
    static constexpr int foldEntries = 2000;
    static constexpr std::size_t foldBytes = 64 * 1024;
    // A base of at least this size is checkpointed into the store's file once written.
    static constexpr std::size_t settleBytes = std::size_t{1} << 20;
    // A base of a store in a file of at least this size is written by a worker thread (by
    // startBehind, and after the entries of a fold).
    static constexpr std::size_t backgroundBytes = settleBytes;
    // Entries kept before the base for the edit history, at most (the oldest go first).
    static constexpr int historyEntries = 4000;

    explicit EditJournal(engine::PrefStore& store);
    // Waits for a base still being written.
    ~EditJournal();
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    bool pending() const;
    // The open project the journal's model came from ("" when none).
    std::string projectName() const;

    // What a change was to the edit history: a new change, an undo (stored as played, the
    // inverse), a redo. An undo or a redo of a new change the journal still holds is stored
    // as a line naming that entry, so it costs a few bytes however large the change; read
    // back it is the named change as played (inverted for an undo).
    enum class Kind { New, Undo, Redo };
    struct Entry {
        Kind kind = Kind::New;
        ModelChange change;
    };
    // The base and the changes after it, in order, with the entries before the base that the
    // edit history still holds (not played again: they rebuild the undo and redo steps; an
    // undo or a redo among them that names its change has an empty change, only its kind
    // counts); nullopt when the base does not read. A change that does not read, or names an
    // entry that does not, ends its list there (with *damaged set).
    struct Contents {
        ModelSnapshot base;
        std::vector<ModelChange> changes;
        std::vector<Kind> kinds;      // one per change
        std::vector<Entry> history;   // before the base, oldest first
    };
    std::optional<Contents> read(bool* damaged = nullptr) const;

    // Starts over from `base` (no changes after it), in one transaction. With keepHistory the
    // entries so far stay as history before the new base (a restore that goes on with them).
    bool start(const ModelSnapshot& base, bool pending, const std::string& projectName,
               bool keepHistory = false);
    // The same from the base's text (writeSnapshot).
    bool start(std::string baseText, bool pending, const std::string& projectName,
               bool keepHistory = false);
    // The same, a large base (backgroundBytes) of a store in a file committed by a worker
    // thread on a connection of its own, whose write lock is taken before this returns:
    // whatever is written after it, here or by another program, comes after the base. For a
    // caller that should not wait for the disk (an import): the next write of this journal
    // (an append, a save's mark, a read, another start) waits for it instead, so a tap at
    // once after it costs what the base's commit has left. The base counts as written once
    // committed, as any other; until then a crash finds the journal as it was before. A base
    // that could not be written then waits in memory like any start that could not be
    // written (behind()). The worker lets the text go once committed.
    bool startBehind(std::string baseText, bool pending, const std::string& projectName,
                     bool keepHistory = false);
    // As startBehind, with the text made by `make` on the worker thread too (in memory, or
    // when the worker cannot have the lock: here), so that a large model costs the caller
    // nothing but what `make` captures. `make` must read only data that nothing changes
    // meanwhile (that it owns or shares, such as a replaced model's cells); it writes the
    // text with a SnapshotWriter. If it throws, the next write stores the whole model instead.
    using BaseMaker = std::function<std::string()>;
    bool startFrom(BaseMaker make, bool pending, const std::string& projectName,
                   bool keepHistory = false);
    // The model as it now is, as its snapshot's text (called only when needed).
    using BaseText = std::function<std::string()>;
    // Appends one change as played in `direction` (stored as its steps took effect, an undo's
    // inverted), in one transaction; `snapshot` gives the model as it
    // now is, called only when the journal folds. Waits at most lockWaitMs for another
    // program's lock. A change that cannot be written is not lost: it waits in memory
    // (behind()) and goes with the next write (append or catchUp), in order; past
    // maxQueuedBytes, or once entries were lost, the next write stores the whole model.
    bool append(const ModelChange& change, const BaseText& base, Kind kind = Kind::New,
                Direction direction = Direction::Forward);
    bool append(const ModelChange& change, const std::function<ModelSnapshot()>& snapshot,
                Kind kind = Kind::New, Direction direction = Direction::Forward) {
        return append(change, BaseText([&snapshot] { return writeSnapshot(snapshot()); }), kind,
                      direction);
    }
    // While behind(): writes what waits (or the whole model from `snapshot`); true once the
    // journal holds everything again (also when it was not behind).
    bool catchUp(const BaseText& base);
    bool catchUp(const std::function<ModelSnapshot()>& snapshot) {
        return catchUp(BaseText([&snapshot] { return writeSnapshot(snapshot()); }));
    }
    bool behind() const;
    // What the journal wrote is gone (its file went away): the next write is the whole model.
    void fallBehind();
    // Changes waiting in memory for the store, at most.
    static constexpr std::size_t maxQueuedBytes = 16u << 20;
    // The longest a journal write waits for another connection's lock: a quarter of a frame,
    // so a held lock never holds a tap up (bench_history's journal_locked target).
    static constexpr int lockWaitMs = 4;
    // For a save's own transaction: the journal's work is now covered, and its model is
    // project `name`. Does not commit.
    bool markSaved(const std::string& name);

    int entryCount() const;

private:
    // Where a new base goes, from what the store holds: the old entries that go, the base's
    // first sequence number, the first entry kept before it, this base's owner token.
    struct BasePlan {
        int dropFrom = 1, dropTo = 1;
        int start = 1;
        int historyFrom = 1;
        std::string token;
    };
    BasePlan planBase(engine::PrefStore& store, bool keepHistory);
    static bool writePlanned(engine::PrefStore& store, const BasePlan& plan,
                             std::string_view base);
    void adopt(const BasePlan& plan, std::size_t baseBytes);
    static void settle(engine::PrefStore& store, std::size_t baseBytes);
    bool writeBase(std::string_view base, bool keepHistory);
    bool begin(std::shared_ptr<const std::string> text, BaseMaker make, bool pending,
               const std::string& projectName, bool keepHistory, bool behind);
    bool startInBackground(const BaseMaker& make);
    bool canWorkBehind();  // a worker's connection is open (never for a store in memory)
    // A base being written by the worker: waited for, then taken in (or left waiting).
    struct BaseJob;
    void waitForBase() const;
    void finishBase();
    std::string key(int seq) const;
    engine::PrefStore& store_;
    int first_ = 1;  // sequence number of the first change after the base
    int next_ = 1;
    long long entryBytes_ = 0;  // what the entries after the base cost a restore
    std::size_t baseBytes_ = 0;
    std::string token_;  // names this instance's base in the store ("journal:owner")
    int bases_ = 0;
    bool writeQueued(const BaseText& base);
    bool writePendingStart();
    // The new changes of the edit history that the journal holds, in the history's order, up
    // to its undo point (top_): what an undo or a redo plays is one of them, named by its
    // entry. A change is known by its serial (ModelChange::serial); anything the journal
    // cannot match is written out in full, and the list starts over.
    struct Known {
        std::uint64_t id = 0;  // its queued entry, until it is written
        int seq = -1;          // its entry in the store, once written
        std::size_t bytes = 0;
        std::uint64_t serial = 0;
        std::size_t count = 0;  // its steps, which the naming entry states
    };
    std::vector<Known> known_;
    std::size_t top_ = 0;
    std::uint64_t nextId_ = 1;
    void forgetKnown();
    // Entries before `from` are gone from the store: they can no longer be named.
    void forgetBefore(int from);
    int historyFrom_ = 1;  // the first entry kept by the last writeBase
    struct Queued {
        std::string text;
        long long cost = 0;  // what replaying it costs a restore: a named change's size, less
                             // what the entry it cancels cost
        std::uint64_t id = 0;  // a new change's Known, else 0
    };
    Queued entryFor(const ModelChange& change, Kind kind, Direction direction);
    // A start() that could not be written yet: written before the changes queued after it.
    struct PendingStart {
        std::shared_ptr<const std::string> base;  // null while the worker makes it
        bool pending = false;
        std::optional<std::string> projectName;  // a fold's keeps the stored one
        bool keepHistory = false;
    };
    std::optional<PendingStart> pendingStart_;
    bool writeBaseNow(const BaseText& base);
    std::vector<Queued> queued_;  // entries not in the store yet, oldest first
    std::size_t queuedBytes_ = 0;
    long long queuedCost_ = 0;
    // The entries after the base that name a change and are not yet undone by the next one: an
    // undo and the redo right after it (or a redo and its undo) cancel out, to a restore too.
    struct Named {
        int target = 0;
        Kind kind = Kind::Undo;
        long long cost = 0;
    };
    std::vector<Named> named_;
    bool lostTrack_ = false;  // entries are missing: the next write is a whole base
    std::unique_ptr<engine::PrefStore> sibling_;  // the worker's connection, once needed
    mutable std::unique_ptr<BaseJob> job_;        // after sibling_: goes first
};

}  // namespace cw
