// Which blocks stand in which cell of the model: a hash from a cell (formats' cellOfBlock,
// so drift still lands on its cell) to the blocks in it, so that "is this cell taken?" costs
// the same at 30 blocks as at 300,000 and needs neither a ray cast nor a grown-in block.
// Records written before adds checked the cell may hold two blocks in one cell; both are kept,
// in the order they were entered.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"

namespace cw {

// A hash of whole-number cells: neighbours do not share buckets.
struct CellHash {
    std::size_t operator()(const glm::ivec3& c) const noexcept;
};

class CellIndex {
public:
    void clear();
    void add(glm::vec3 cell, const engine::GameObject& block);
    // Takes `block` out of `cell` (nothing when it is not there).
    void remove(glm::vec3 cell, const engine::GameObject& block);
    // The first block entered in `cell` that still exists, or null.
    engine::GameObject* first(glm::vec3 cell) const;
    bool taken(glm::vec3 cell) const { return first(cell) != nullptr; }
    std::size_t size() const { return size_; }  // blocks entered

private:
    std::unordered_map<glm::ivec3, std::vector<engine::ObjectRef>, CellHash> cells_;
    std::size_t size_ = 0;
};

}  // namespace cw
