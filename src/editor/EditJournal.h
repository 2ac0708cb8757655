// The journal of the model being edited, kept in the preference store under keys of its own
// ("journal:..."), so that work survives a crash, a kill, a power cut or leaving the editor.
// It holds a base snapshot of the model and the changes made after it, each appended in one
// transaction of its own (the store commits with synchronous=FULL): the cost of a change is
// the size of the change, not of the model. Now and then the changes are folded into a new
// base (when they outgrow it, or there are many), in the same transaction as the append.
// `pending` says whether the journal holds work that no save covers. Two instances on one
// folder never mix their changes: whoever starts or folds last owns the journal, and the other
// folds its whole model in again with its next change.
// Borrows the store, which must outlive it. Store failures come back as false.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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
std::optional<ModelSnapshot> readSnapshot(std::string_view text);
std::string writeChange(const ModelChange& change);  // played forwards
std::optional<ModelChange> readChange(std::string_view text);

class EditJournal {
public:
    static constexpr std::string_view prefix = "journal:";
    // Fold the changes into a new base once there are this many, or once their text is
    // larger than the base's (and at least foldBytes).
    static constexpr int foldEntries = 2000;
    static constexpr std::size_t foldBytes = 64 * 1024;
    // A base of at least this size is checkpointed into the store's file once written.
    static constexpr std::size_t settleBytes = std::size_t{1} << 20;

    explicit EditJournal(engine::PrefStore& store) : store_(store) {}

    bool pending() const;
    // The open project the journal's model came from ("" when none).
    std::string projectName() const;

    // The base and the changes after it, in order; nullopt when the base does not read. A
    // change that does not read ends the list there (with *damaged set).
    struct Contents {
        ModelSnapshot base;
        std::vector<ModelChange> changes;
    };
    std::optional<Contents> read(bool* damaged = nullptr) const;

    // Starts over from `base` (no changes after it), in one transaction.
    bool start(const ModelSnapshot& base, bool pending, const std::string& projectName);
    // Appends one change played forwards, in one transaction; `snapshot` gives the model as it
    // now is, called only when the journal folds. Waits at most lockWaitMs for another
    // program's lock. A change that cannot be written is not lost: the journal is then
    // behind(), and its next write (append or catchUp) stores the whole model as a new base.
    bool append(const ModelChange& change, const std::function<ModelSnapshot()>& snapshot);
    // While behind(): writes `model` (the model as it now is) as the new base; true once the
    // journal holds everything again (also when it was not behind).
    bool catchUp(const ModelSnapshot& model);
    bool behind() const { return behind_; }
    // Changes are being made that this journal cannot store (its file is gone): it stays
    // behind until a write succeeds.
    void fallBehind() { behind_ = true; }
    // The longest a journal write waits for another connection's lock: about a frame, so a
    // held lock never holds a tap up.
    static constexpr int lockWaitMs = 10;
    // For a save's own transaction: the journal's work is now covered, and its model is
    // project `name`. Does not commit.
    bool markSaved(const std::string& name);

    int entryCount() const { return next_ - first_; }

private:
    bool writeBase(const std::string& base);
    void settleLargeBase();
    std::string key(int seq) const;
    engine::PrefStore& store_;
    int first_ = 1;  // sequence number of the first change after the base
    int next_ = 1;
    std::size_t entryBytes_ = 0;
    std::size_t baseBytes_ = 0;
    std::string token_;  // names this instance's base in the store ("journal:owner")
    int bases_ = 0;
    bool behind_ = false;  // a change is not in the store: the next write is a whole base
};

}  // namespace cw
