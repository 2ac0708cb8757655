// Which blocks stand in which cell of the model: a flat table (CellTable) from a cell
// (formats' cellOfBlock, so drift still lands on its cell) to the blocks in it, so that "is
// this cell taken?" costs the same at 30 blocks as at 1,000,000 and needs neither a ray cast
// nor a grown-in block. Records written before adds checked the cell may hold two blocks in
// one cell; both are kept, in the order they were entered.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "editor/CellTable.h"
#include "platform/core/Handle.h"

namespace engine {
// A handle in the cell index stands for a block while the block exists.
inline bool live(const ObjectRef& r) { return r.get() != nullptr; }
}  // namespace engine

namespace cw {

class CellIndex {
public:
    void clear() { cells_.clear(); }
    // Room for `blocks` entries without growing on the way (a whole model entered at once).
    void reserve(std::size_t blocks) { cells_.reserve(blocks); }
    void add(glm::vec3 cell, const engine::GameObject& block);
    // Every block of a whole model at once, in order (as `add` one by one would enter them),
    // faster than one by one: the table's slots are asked for ahead of their use.
    struct Entry {
        glm::vec3 cell;
        const engine::GameObject* block;
    };
    void assign(const std::vector<Entry>& blocks);
    // Takes `block` out of `cell` (nothing when it is not there).
    void remove(glm::vec3 cell, const engine::GameObject& block);
    // The first block entered in `cell` that still exists, or null.
    engine::GameObject* first(glm::vec3 cell) const;
    bool taken(glm::vec3 cell) const { return first(cell) != nullptr; }
    // The same by the cell itself (formats' cellOfBlock of a block's position).
    engine::GameObject* first(glm::ivec3 cell) const;
    bool taken(glm::ivec3 cell) const { return first(cell) != nullptr; }
    std::size_t size() const { return cells_.size(); }  // blocks entered
    // Holds every cell entered since the last clear (it does not shrink when blocks leave).
    const CellBounds& bounds() const { return cells_.bounds(); }

private:
    CellTable<engine::ObjectRef> cells_;
};

}  // namespace cw
