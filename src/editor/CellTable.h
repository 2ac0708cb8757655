// A flat table from lattice cells to what stands in them: each cell's first entry in a 16-byte
// slot of an open-addressed table, later entries of the same cell (records written before adds
// checked the cell) and cells too far out to pack (beyond a million cells from the origin) in a
// small side table, in the order they were entered. The cell index of the editor's blocks and
// the block store's cells are both one.
// The table is about two thirds full after a reserve and at most four fifths before it grows,
// and any length: a million cells take 1.5 million slots (24 MB), not the next power of two
// above four thirds of them (2.1 million, 32 MB).
// A large table may move into huge pages once it is filled, where the system has them: a
// million cells make 24 MB of slots, and with small pages nearly every look-up of a ray's cell
// misses the address cache as well as the data cache (a cast into a million blocks costs about
// 1.5-1.8 times one into a thousand, 1.2-1.4 times in huge pages).
// V is a small handle; `live(v)` (found beside V) says whether it still stands for something.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

#include <glm/glm.hpp>

namespace cw {

// Memory for the slots: blocks of 8 MB and more (beyond what the address cache covers in small
// pages) are whole huge pages, aligned to them, which `preferHuge` offers to the system once
// they are written. Asked for before the first write, each page would be made huge as it is
// first touched, and where memory is short finding and clearing 2 MB pages held the open of a
// large model for 50-180 ms (against 12 ms for 24 MB in small pages); offered after it, the
// system moves the pages over in the background within seconds.
template <class T>
struct SlotAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kHugeFrom = std::size_t{8} << 20;
    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugeFrom) return static_cast<T*>(::operator new(bytes));
        const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, whole);
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    static void preferHuge([[maybe_unused]] T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugeFrom) return;
#ifdef MADV_HUGEPAGE
        ::madvise(p, (bytes + kHugePage - 1) / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < kHugeFrom)
            ::operator delete(p);
        else
            std::free(p);
    }
    friend bool operator==(const SlotAllocator&, const SlotAllocator&) { return true; }
};

// A hash of whole-number cells: neighbours do not share buckets.
struct CellHash {
    std::size_t operator()(const glm::ivec3& c) const noexcept {
        std::uint64_t h = static_cast<std::uint32_t>(c.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.z);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A box of cells, low and high corners included; empty when high < low on an axis.
struct CellBounds {
    glm::ivec3 low{0};
    glm::ivec3 high{-1};
    bool empty() const { return high.x < low.x || high.y < low.y || high.z < low.z; }
};

template <class V>
class CellTable {
public:
    void clear() {
        slots_.clear();
        slots_.shrink_to_fit();
        used_ = 0;
        more_.clear();
        size_ = 0;
        bounds_ = {};
    }
    // Room for `n` entries without growing on the way, and for a fifth more after them (a
    // model opened, then edited) before the table grows.
    void reserve(std::size_t n) {
        const std::size_t need = n + n / 2 + 1;
        if (need > slots_.size()) grow(need);
    }
    // Asks for the slot of `c` to come into the caches (a bulk fill, a few entries ahead).
    void prefetch(glm::ivec3 c) const {
        const std::uint64_t key = keyOf(c);
        if (key != kEmpty && !slots_.empty()) __builtin_prefetch(&slots_[home(key)]);
    }

    void add(glm::ivec3 c, V v) {
        if (bounds_.empty()) {
            bounds_ = {c, c};
        } else {
            bounds_.low = glm::min(bounds_.low, c);
            bounds_.high = glm::max(bounds_.high, c);
        }
        ++size_;
        const std::uint64_t key = keyOf(c);
        if (key != kEmpty && find(key) == slots_.size()) {  // the cell's first entry
            put(key, v);
            return;
        }
        more_[c].push_back(v);
    }

    // Takes `v` out of `c` (nothing when it is not there).
    void remove(glm::ivec3 c, const V& v) {
        const std::uint64_t key = keyOf(c);
        const auto more = more_.find(c);
        if (key != kEmpty) {
            const std::size_t slot = find(key);
            if (slot < slots_.size() && slots_[slot].value == v) {
                --size_;
                // The cell's next entry, if any, becomes its first.
                if (more != more_.end()) {
                    slots_[slot].value = more->second.front();
                    more->second.erase(more->second.begin());
                    if (more->second.empty()) more_.erase(more);
                } else {
                    erase(slot);
                }
                return;
            }
        }
        if (more == more_.end()) return;
        auto& list = more->second;
        const auto it = std::find(list.begin(), list.end(), v);
        if (it == list.end()) return;
        list.erase(it);
        --size_;
        if (list.empty()) more_.erase(more);
    }

    // The first live entry of `c`, or null.
    const V* first(glm::ivec3 c) const {
        const std::uint64_t key = keyOf(c);
        if (key != kEmpty) {
            const std::size_t slot = find(key);
            if (slot >= slots_.size()) return nullptr;  // a packable cell's first is in the table
            if (live(slots_[slot].value)) return &slots_[slot].value;
        }
        if (more_.empty()) return nullptr;
        const auto it = more_.find(c);
        if (it == more_.end()) return nullptr;
        for (const V& v : it->second)
            if (live(v)) return &v;
        return nullptr;
    }

    std::size_t size() const { return size_; }
    // Holds every cell entered since the last clear (it does not shrink when entries leave).
    const CellBounds& bounds() const { return bounds_; }
    std::size_t bytes() const {
        return slots_.capacity() * sizeof(Slot) + more_.size() * (sizeof(glm::ivec3) + 64);
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr int kBits = 21;  // per axis: cells from -2^20 to 2^20 - 1
    static constexpr std::int32_t kReach = 1 << (kBits - 1);
    struct Slot {
        std::uint64_t key = kEmpty;
        V value{};
    };

    // The cell's key in the table, or kEmpty when it lies too far out to pack.
    static std::uint64_t keyOf(const glm::ivec3& c) {
        if (c.x < -kReach || c.x >= kReach || c.y < -kReach || c.y >= kReach || c.z < -kReach ||
            c.z >= kReach)
            return kEmpty;
        constexpr std::uint64_t mask = (std::uint64_t{1} << kBits) - 1;
        const auto axis = [](std::int32_t a) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a + kReach)) & mask;
        };
        return axis(c.x) | axis(c.y) << kBits | axis(c.z) << (2 * kBits);
    }
    std::size_t home(std::uint64_t key) const {
        const std::uint64_t h = (key ^ (key >> 31)) * 0x9E3779B97F4A7C15ull;
        // The hash's top 32 bits scaled to the table's length (which stays below 2^32).
        return static_cast<std::size_t>(((h >> 32) * slots_.size()) >> 32);
    }
    std::size_t after(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }
    // The slot holding `key`, or the table's size when none does.
    std::size_t find(std::uint64_t key) const {
        if (slots_.empty()) return 0;
        for (std::size_t i = home(key);; i = after(i)) {
            if (slots_[i].key == key) return i;
            if (slots_[i].key == kEmpty) return slots_.size();
        }
    }
    void put(std::uint64_t key, V v) {
        // At most four fifths full, so a probe meets an empty slot soon.
        if ((used_ + 1) * 5 > slots_.size() * 4)
            grow(std::max<std::size_t>(64, slots_.size() * 2));
        std::size_t i = home(key);
        while (slots_[i].key != kEmpty) i = after(i);
        slots_[i] = {key, v};
        ++used_;
    }
    void erase(std::size_t slot) {
        // Later keys of the same run move back into the hole, so no probe ever stops short.
        std::size_t hole = slot;
        for (std::size_t i = after(hole); slots_[i].key != kEmpty; i = after(i)) {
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
    void grow(std::size_t capacity) {
        std::vector<Slot, SlotAllocator<Slot>> old = std::move(slots_);
        // Whole cache lines, and once in huge pages whole pages: the memory is taken anyway.
        constexpr std::size_t line = 64 / sizeof(Slot) ? 64 / sizeof(Slot) : 1;
        constexpr std::size_t page = SlotAllocator<Slot>::kHugePage / sizeof(Slot);
        const bool huge = capacity * sizeof(Slot) >= SlotAllocator<Slot>::kHugeFrom;
        const std::size_t unit = huge ? page : line;
        slots_.assign((capacity + unit - 1) / unit * unit, Slot{});
        SlotAllocator<Slot>::preferHuge(slots_.data(), slots_.size());
        used_ = 0;
        for (const Slot& s : old) {
            if (s.key == kEmpty) continue;
            std::size_t i = home(s.key);
            while (slots_[i].key != kEmpty) i = after(i);
            slots_[i] = s;
            ++used_;
        }
    }

    std::vector<Slot, SlotAllocator<Slot>> slots_;  // empty, or whole cache lines long
    std::size_t used_ = 0;                          // slots holding a key
    std::unordered_map<glm::ivec3, std::vector<V>, CellHash> more_;
    std::size_t size_ = 0;
    CellBounds bounds_;
};

}  // namespace cw
