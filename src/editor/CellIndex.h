// Which blocks stand in which cell of the model: a flat table from a cell (formats'
// cellOfBlock, so drift still lands on its cell) to the first block entered in it, so that
// "is this cell taken?" costs the same at 30 blocks as at 1,000,000 and needs neither a ray
// cast nor a grown-in block. A block costs one 16-byte slot (at most three quarters full),
// not a hash node and a list of its own.
// Records written before adds checked the cell may hold two blocks in one cell; the later
// ones wait in a small side table, in the order they were entered, as do cells too far out
// to pack (beyond a million cells from the origin).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"

namespace cw {

// A hash of whole-number cells: neighbours do not share buckets.
struct CellHash {
    std::size_t operator()(const glm::ivec3& c) const noexcept;
};

// A box of cells, low and high corners included; empty when high < low on an axis.
struct CellBounds {
    glm::ivec3 low{0};
    glm::ivec3 high{-1};
    bool empty() const { return high.x < low.x || high.y < low.y || high.z < low.z; }
};

class CellIndex {
public:
    void clear();
    // Room for `blocks` entries without growing on the way (a whole model entered at once).
    void reserve(std::size_t blocks);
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
    std::size_t size() const { return size_; }  // blocks entered
    // Holds every cell entered since the last clear (it does not shrink when blocks leave).
    const CellBounds& bounds() const { return bounds_; }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t key = kEmpty;
        engine::ObjectRef block;
    };
    // The cell's key in the table, or kEmpty when it lies too far out to pack.
    static std::uint64_t keyOf(const glm::ivec3& c);
    std::size_t home(std::uint64_t key) const;
    // The slot holding `key`, or the table's size when none does.
    std::size_t find(std::uint64_t key) const;
    void put(std::uint64_t key, engine::ObjectRef block);  // key not yet in the table
    void erase(std::size_t slot);
    void grow(std::size_t capacity);

    std::vector<Slot> slots_;  // a power of two long, or empty
    std::size_t used_ = 0;     // slots holding a key
    // The blocks after a cell's first, and every block of a cell too far out to pack.
    std::unordered_map<glm::ivec3, std::vector<engine::ObjectRef>, CellHash> more_;
    std::size_t size_ = 0;
    CellBounds bounds_;
};

}  // namespace cw
