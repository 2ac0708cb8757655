// The editor's undo and redo stacks of model changes. Unlimited in count, bounded in memory:
// once the changes held pass the budget, the oldest undo steps go (redo steps are dropped by
// the next new change anyway). Holds data only; VoxelManager plays the changes in the scene.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "editor/ModelChange.h"

namespace cw {

class EditHistory {
public:
    static constexpr std::size_t defaultBudgetBytes = 64u << 20;

    explicit EditHistory(std::size_t budgetBytes = defaultBudgetBytes) : budget_(budgetBytes) {}

    // A new change: the redo steps go, then the oldest undo steps while over the budget (a
    // single change larger than the budget is still kept, alone, so its undo works).
    void push(ModelChange change);
    // The change to play backwards, moved onto the redo stack; nullptr when there is none.
    const ModelChange* undo();
    // The change to play forwards again, moved back onto the undo stack; nullptr when none.
    const ModelChange* redo();
    void clear();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t bytes);

private:
    void trim();
    struct Entry {
        ModelChange change;
        std::size_t bytes;
    };
    std::deque<Entry> undo_;  // oldest first
    std::deque<Entry> redo_;  // next redo last
    std::size_t bytes_ = 0;
    std::size_t budget_;
};

}  // namespace cw
