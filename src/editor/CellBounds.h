// Small types for sets of lattice cells: a hash of whole-number cells and a box of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

namespace cw {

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

}  // namespace cw
