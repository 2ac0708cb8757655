#include "editor/EditHistory.h"

namespace cw {

void EditHistory::push(ModelChange change) {
    for (const auto& e : redo_) bytes_ -= e.bytes;
    redo_.clear();
    const std::size_t n = change.bytes();
    undo_.push_back({std::move(change), n});
    bytes_ += n;
    trim();
}

const ModelChange* EditHistory::undo() {
    if (undo_.empty()) return nullptr;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return &redo_.back().change;
}

const ModelChange* EditHistory::redo() {
    if (redo_.empty()) return nullptr;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return &undo_.back().change;
}

void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void EditHistory::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void EditHistory::trim() {
    // Redo steps are newer than every undo step but only live until the next change; the
    // oldest undo steps are what a user misses least.
    while (bytes_ > budget_ && undo_.size() > 1) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

}  // namespace cw
