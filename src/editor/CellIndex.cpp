#include "editor/CellIndex.h"

#include <algorithm>
#include <bit>

#include "formats/VoxelModel.h"

namespace cw {

namespace {

constexpr int kBits = 21;  // per axis: cells from -2^20 to 2^20 - 1
constexpr std::int32_t kReach = 1 << (kBits - 1);

bool packable(const glm::ivec3& c) {
    return c.x >= -kReach && c.x < kReach && c.y >= -kReach && c.y < kReach && c.z >= -kReach &&
           c.z < kReach;
}

}  // namespace

std::size_t CellHash::operator()(const glm::ivec3& c) const noexcept {
    std::uint64_t h = static_cast<std::uint32_t>(c.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.y);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.z);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

std::uint64_t CellIndex::keyOf(const glm::ivec3& c) {
    if (!packable(c)) return kEmpty;
    constexpr std::uint64_t mask = (std::uint64_t{1} << kBits) - 1;
    const auto axis = [](std::int32_t v) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v + kReach)) & mask;
    };
    return axis(c.x) | axis(c.y) << kBits | axis(c.z) << (2 * kBits);
}

std::size_t CellIndex::home(std::uint64_t key) const {
    const std::uint64_t h = (key ^ (key >> 31)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
}

std::size_t CellIndex::find(std::uint64_t key) const {
    if (slots_.empty()) return 0;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (slots_[i].key == key) return i;
        if (slots_[i].key == kEmpty) return slots_.size();
    }
}

void CellIndex::put(std::uint64_t key, engine::ObjectRef block) {
    // At most three quarters full, so a probe meets an empty slot soon.
    if ((used_ + 1) * 4 > slots_.size() * 3) grow(std::max<std::size_t>(64, slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key != kEmpty) i = (i + 1) & mask;
    slots_[i] = {key, block};
    ++used_;
}

void CellIndex::erase(std::size_t slot) {
    // Later keys of the same run move back into the hole, so no probe ever stops short.
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slot;
    for (std::size_t i = (hole + 1) & mask; slots_[i].key != kEmpty; i = (i + 1) & mask) {
        const std::size_t h = home(slots_[i].key);
        // Slot i may fill the hole when its home does not lie in (hole, i], cyclically.
        const bool between = hole <= i ? (h > hole && h <= i) : (h > hole || h <= i);
        if (!between) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = {};
    --used_;
}

void CellIndex::grow(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::bit_ceil(capacity), Slot{});
    used_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.key == kEmpty) continue;
        std::size_t i = home(s.key);
        while (slots_[i].key != kEmpty) i = (i + 1) & mask;
        slots_[i] = s;
        ++used_;
    }
}

void CellIndex::clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
    more_.clear();
    size_ = 0;
    bounds_ = {};
}

void CellIndex::reserve(std::size_t blocks) {
    const std::size_t need = blocks + blocks / 3 + 1;
    if (need > slots_.size()) grow(need);
}

void CellIndex::add(glm::vec3 cell, const engine::GameObject& block) {
    const glm::ivec3 c = cellOfBlock(cell);
    const std::uint64_t key = keyOf(c);
    if (bounds_.empty()) {
        bounds_ = {c, c};
    } else {
        bounds_.low = glm::min(bounds_.low, c);
        bounds_.high = glm::max(bounds_.high, c);
    }
    ++size_;
    if (key != kEmpty && find(key) == slots_.size()) {  // the cell's first block
        put(key, &block);
        return;
    }
    more_[c].emplace_back(&block);
}

void CellIndex::assign(const std::vector<Entry>& blocks) {
    clear();
    reserve(blocks.size());
    std::vector<std::uint64_t> keys(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) keys[i] = keyOf(cellOfBlock(blocks[i].cell));
    // A million blocks make a table far larger than the caches: each insert would wait for
    // its slot to come from memory unless it was asked for a few inserts before.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i + kAhead < blocks.size() && keys[i + kAhead] != kEmpty)
            __builtin_prefetch(&slots_[home(keys[i + kAhead])]);
        add(blocks[i].cell, *blocks[i].block);
    }
}

void CellIndex::remove(glm::vec3 cell, const engine::GameObject& block) {
    const glm::ivec3 c = cellOfBlock(cell);
    const std::uint64_t key = keyOf(c);
    const auto more = more_.find(c);
    if (key != kEmpty) {
        const std::size_t slot = find(key);
        if (slot < slots_.size() && slots_[slot].block.get() == &block) {
            --size_;
            // The next block of the cell, if any, becomes its first.
            if (more != more_.end()) {
                slots_[slot].block = more->second.front();
                more->second.erase(more->second.begin());
                if (more->second.empty()) more_.erase(more);
            } else {
                erase(slot);
            }
            return;
        }
    }
    if (more == more_.end()) return;
    auto& blocks = more->second;
    const auto b = std::find_if(blocks.begin(), blocks.end(),
                                [&block](const engine::ObjectRef& r) { return r.get() == &block; });
    if (b == blocks.end()) return;
    blocks.erase(b);
    --size_;
    if (blocks.empty()) more_.erase(more);
}

engine::GameObject* CellIndex::first(glm::vec3 cell) const { return first(cellOfBlock(cell)); }

engine::GameObject* CellIndex::first(glm::ivec3 c) const {
    const std::uint64_t key = keyOf(c);
    if (key != kEmpty) {
        const std::size_t slot = find(key);
        if (slot >= slots_.size()) return nullptr;  // a packable cell's first lives in the table
        if (engine::GameObject* b = slots_[slot].block.get()) return b;
    }
    if (more_.empty()) return nullptr;
    const auto it = more_.find(c);
    if (it == more_.end()) return nullptr;
    for (const engine::ObjectRef& r : it->second)
        if (engine::GameObject* b = r.get()) return b;
    return nullptr;
}

}  // namespace cw
