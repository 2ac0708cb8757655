#include "editor/CellIndex.h"

#include "formats/VoxelModel.h"

namespace cw {

void CellIndex::add(glm::vec3 cell, const engine::GameObject& block) {
    cells_.add(cellOfBlock(cell), &block);
}

void CellIndex::assign(const std::vector<Entry>& blocks) {
    clear();
    reserve(blocks.size());
    std::vector<glm::ivec3> at(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) at[i] = cellOfBlock(blocks[i].cell);
    // A million blocks make a table far larger than the caches: each insert would wait for
    // its slot to come from memory unless it was asked for a few inserts before.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i + kAhead < blocks.size()) cells_.prefetch(at[i + kAhead]);
        cells_.add(at[i], blocks[i].block);
    }
}

void CellIndex::remove(glm::vec3 cell, const engine::GameObject& block) {
    cells_.remove(cellOfBlock(cell), engine::ObjectRef(&block));
}

engine::GameObject* CellIndex::first(glm::vec3 cell) const { return first(cellOfBlock(cell)); }

engine::GameObject* CellIndex::first(glm::ivec3 cell) const {
    const engine::ObjectRef* r = cells_.first(cell);
    return r ? r->get() : nullptr;
}

}  // namespace cw
