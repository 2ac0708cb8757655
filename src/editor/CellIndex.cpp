#include "editor/CellIndex.h"

#include <algorithm>
#include <cstdint>

#include "formats/VoxelModel.h"

namespace cw {

std::size_t CellHash::operator()(const glm::ivec3& c) const noexcept {
    std::uint64_t h = static_cast<std::uint32_t>(c.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.y);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.z);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void CellIndex::clear() {
    cells_.clear();
    size_ = 0;
}

void CellIndex::add(glm::vec3 cell, const engine::GameObject& block) {
    cells_[cellOfBlock(cell)].emplace_back(&block);
    ++size_;
}

void CellIndex::remove(glm::vec3 cell, const engine::GameObject& block) {
    const auto it = cells_.find(cellOfBlock(cell));
    if (it == cells_.end()) return;
    auto& blocks = it->second;
    const auto b = std::find_if(blocks.begin(), blocks.end(),
                                [&block](const engine::ObjectRef& r) { return r.get() == &block; });
    if (b == blocks.end()) return;
    blocks.erase(b);
    --size_;
    if (blocks.empty()) cells_.erase(it);
}

engine::GameObject* CellIndex::first(glm::vec3 cell) const {
    const auto it = cells_.find(cellOfBlock(cell));
    if (it == cells_.end()) return nullptr;
    for (const engine::ObjectRef& r : it->second)
        if (engine::GameObject* b = r.get()) return b;
    return nullptr;
}

}  // namespace cw
