// Which blocks of the store stand in which cell: the cells in chunks of 4 x 4 x 4, each chunk
// a small dense array of block numbers found through a table of chunks, so that a model's
// cells cost about 4 bytes a block where its blocks stand together (a box, a wall, a shell),
// neighbouring cells share their chunk in the caches, and a cell's block is one table probe
// and an index. Later blocks of a cell that already has one (records written before adds
// checked the cell) and cells too far out to pack (beyond a million cells from the origin)
// are kept in a small side table, in the order they were entered.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "editor/CellBounds.h"

namespace cw {

class BlockCells {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    void clear() { *this = BlockCells(); }
    // Room for the chunks of about `blocks` blocks standing together (a sparser model grows
    // the table on the way).
    void reserve(std::size_t blocks) {
        const std::size_t chunks = blocks / 64 + 1;
        if (2 * chunks > slots_.size()) growSlots(2 * chunks);
    }
    void add(glm::ivec3 c, std::uint32_t v) {
        if (bounds_.empty()) {
            bounds_ = {c, c};
        } else {
            bounds_.low = glm::min(bounds_.low, c);
            bounds_.high = glm::max(bounds_.high, c);
        }
        ++size_;
        if (std::uint32_t* at = cell(c, true); at && *at == kNone) {
            *at = v;
            return;
        }
        more_[c].push_back(v);
    }
    // Takes `v` out of `c` (nothing when it is not there); the cell's next block, if any,
    // becomes its first.
    void remove(glm::ivec3 c, std::uint32_t v) {
        const auto more = more_.find(c);
        if (std::uint32_t* at = cell(c, false); at && *at == v) {
            --size_;
            if (more == more_.end()) {
                *at = kNone;
                return;
            }
            *at = more->second.front();
            more->second.erase(more->second.begin());
            if (more->second.empty()) more_.erase(more);
            return;
        }
        if (more == more_.end()) return;
        auto& list = more->second;
        const auto it = std::find(list.begin(), list.end(), v);
        if (it == list.end()) return;
        list.erase(it);
        --size_;
        if (list.empty()) more_.erase(more);
    }
    // The first block entered in `c` that is still there, or kNone.
    std::uint32_t first(glm::ivec3 c) const {
        const std::uint64_t key = keyOf(chunkOf(c));
        if (key != kEmpty) {
            const std::size_t s = find(key);
            return s < slots_.size() ? chunk(slots_[s].chunk)[indexIn(c)] : kNone;
        }
        const auto it = more_.find(c);
        return it == more_.end() ? kNone : it->second.front();
    }
    // Asks for the chunk table's slot of `c` to come into the caches (a bulk fill).
    void prefetch(glm::ivec3 c) const {
        const std::uint64_t key = keyOf(chunkOf(c));
        if (key != kEmpty && !slots_.empty()) __builtin_prefetch(&slots_[home(key)]);
    }

    std::size_t size() const { return size_; }
    // Holds every cell entered since the last clear (it does not shrink when blocks leave).
    const CellBounds& bounds() const { return bounds_; }
    std::size_t bytes() const {
        return slots_.capacity() * sizeof(Slot) + pages_.size() * sizeof(Chunk) * kPage +
               more_.size() * (sizeof(glm::ivec3) + 64);
    }

private:
    static constexpr int kShift = 2;  // 4 cells a side
    static constexpr int kMask = (1 << kShift) - 1;
    using Chunk = std::array<std::uint32_t, 1 << (3 * kShift)>;
    // Chunks are kept in pages of this many, so a new one never moves the others (a tap
    // that opens a chunk must not copy a million blocks' worth of them).
    static constexpr std::size_t kPage = 256;
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr int kBits = 21;  // per axis: chunks from -2^20 to 2^20 - 1
    static constexpr std::int32_t kReach = 1 << (kBits - 1);
    struct Slot {
        std::uint64_t key = kEmpty;
        std::uint32_t chunk = 0;
    };

    static glm::ivec3 chunkOf(glm::ivec3 c) { return {c.x >> kShift, c.y >> kShift, c.z >> kShift}; }
    static std::size_t indexIn(glm::ivec3 c) {
        return static_cast<std::size_t>((c.x & kMask) | (c.y & kMask) << kShift |
                                        (c.z & kMask) << (2 * kShift));
    }
    // The chunk's key, or kEmpty when it lies too far out to pack.
    static std::uint64_t keyOf(glm::ivec3 k) {
        if (k.x < -kReach || k.x >= kReach || k.y < -kReach || k.y >= kReach || k.z < -kReach ||
            k.z >= kReach)
            return kEmpty;
        constexpr std::uint64_t mask = (std::uint64_t{1} << kBits) - 1;
        const auto axis = [](std::int32_t a) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a + kReach)) & mask;
        };
        return axis(k.x) | axis(k.y) << kBits | axis(k.z) << (2 * kBits);
    }
    std::size_t home(std::uint64_t key) const {
        const std::uint64_t h = (key ^ (key >> 31)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
    }
    // The slot holding `key`, or the table's size when none does.
    std::size_t find(std::uint64_t key) const {
        if (slots_.empty()) return 0;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key);; i = (i + 1) & mask) {
            if (slots_[i].key == key) return i;
            if (slots_[i].key == kEmpty) return slots_.size();
        }
    }
    // Where the first block of `c` is kept (a chunk made for it when `make`); null for a cell
    // too far out, or one without a chunk.
    std::uint32_t* cell(glm::ivec3 c, bool make) {
        const std::uint64_t key = keyOf(chunkOf(c));
        if (key == kEmpty) return nullptr;
        std::size_t s = find(key);
        if (s == slots_.size()) {
            if (!make) return nullptr;
            // At most half full, so a probe meets an empty slot soon.
            if ((used_ + 1) * 2 > slots_.size()) growSlots(std::max<std::size_t>(64, slots_.size() * 2));
            const std::size_t mask = slots_.size() - 1;
            s = home(key);
            while (slots_[s].key != kEmpty) s = (s + 1) & mask;
            slots_[s] = {key, static_cast<std::uint32_t>(chunks_)};
            ++used_;
            if (chunks_ % kPage == 0) pages_.push_back(std::make_unique<Chunk[]>(kPage));
            chunk(chunks_++).fill(kNone);
        }
        return &chunk(slots_[s].chunk)[indexIn(c)];
    }
    Chunk& chunk(std::size_t i) { return pages_[i / kPage][i % kPage]; }
    const Chunk& chunk(std::size_t i) const { return pages_[i / kPage][i % kPage]; }
    void growSlots(std::size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::bit_ceil(capacity), Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.key == kEmpty) continue;
            std::size_t i = home(s.key);
            while (slots_[i].key != kEmpty) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;  // a power of two long, or empty
    std::size_t used_ = 0;     // slots holding a chunk
    std::vector<std::unique_ptr<Chunk[]>> pages_;
    std::size_t chunks_ = 0;
    std::unordered_map<glm::ivec3, std::vector<std::uint32_t>, CellHash> more_;
    std::size_t size_ = 0;
    CellBounds bounds_;
};

}  // namespace cw
