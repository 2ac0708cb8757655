// The cells of a model as the tracer walks them: a dense box of surface numbers over the
// model's bounds, so a ray steps from cell to cell (a 3D DDA) with one load a step, and
// crosses a brick of 4 x 4 x 4 empty cells in one step.
// Cell c fills [c, c + 1) on each axis of the lattice frame. Surfaces are numbered from 1;
// 0 is an empty cell. A box larger than kMaxCells is refused (std::length_error).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace cw::tracer {

class VoxelVolume {
public:
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 30;
    struct Cell {
        glm::ivec3 at;
        std::uint16_t surface;  // 1 .. 65535
    };
    // Where a walk met a cell whose surface differs from the one it walks in.
    struct Crossing {
        float t = 0.0f;          // distance along the ray's direction
        int axis = -1;           // the axis of the face crossed (-1: the ray began there)
        glm::ivec3 cell{0};      // the cell entered
        std::uint16_t surface = 0;  // its surface (0: the ray left a see-through cell)
    };

    VoxelVolume() = default;
    // A cell listed twice keeps the last surface given.
    explicit VoxelVolume(std::span<const Cell> cells);

    bool empty() const { return cells_.empty(); }
    glm::ivec3 lo() const { return lo_; }
    glm::ivec3 size() const { return size_; }
    std::size_t filled() const { return filled_; }
    // 0 outside the box.
    std::uint16_t at(glm::ivec3 cell) const;

    // Walks origin + t * direction for t in [0, tEnd) and reports the first cell whose surface
    // differs from `medium` (the surface of the cell the ray starts in, or 0); false when the
    // ray leaves the box first. `direction` need not be unit length.
    bool march(glm::vec3 origin, glm::vec3 direction, std::uint16_t medium, float tEnd,
               Crossing& out) const;

private:
    static constexpr int kBrickShift = 2;
    static constexpr int kBrick = 1 << kBrickShift;  // cells along a brick's side

    glm::ivec3 lo_{0};
    glm::ivec3 size_{0};
    std::vector<std::uint16_t> cells_;  // x fastest, then y, then z
    std::size_t filled_ = 0;
    glm::ivec3 bricks_{0};              // bricks along each axis
    std::vector<std::uint8_t> brickCells_;  // 1 where a brick holds any cell
};

}  // namespace cw::tracer
