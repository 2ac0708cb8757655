/*
 * Turns a list of cells into a dense array of surface numbers plus a coarse grid of occupied
 * bricks, then answers point lookups and ray walks from the two. The constructor is the sole
 * writer; lookups and walks only read. Both work relative to the box's lowest corner, so a lattice
 * cell has that corner subtracted on the way in and added back on the way out. A walk clips the
 * ray to the box, then steps cell by cell, or brick by brick through empty space.
 */
#include "tracer/VoxelVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace cw::tracer {

VoxelVolume::VoxelVolume(std::span<const Cell> cells) {
    if (cells.empty()) return;
    glm::ivec3 lo = cells.front().at, hi = lo;
    for (const Cell& c : cells) {
        lo = glm::min(lo, c.at);
        hi = glm::max(hi, c.at);
    }
    // Taken in 64 bits, since the span between two int coordinates may not fit in 32.
    const glm::i64vec3 size = glm::i64vec3(hi) - glm::i64vec3(lo) + std::int64_t{1};
    if (size.x * size.y * size.z > kMaxCells)
        throw std::length_error("the model's bounds hold too many cells to trace");
    lo_ = lo;
    size_ = glm::ivec3(size);
    cells_.assign(static_cast<std::size_t>(size.x * size.y * size.z), 0);
    for (const Cell& c : cells) {
        const glm::ivec3 l = c.at - lo_;
        std::uint16_t& slot =
            cells_[static_cast<std::size_t>(l.x) +
                   static_cast<std::size_t>(size_.x) *
                       (static_cast<std::size_t>(l.y) +
                        static_cast<std::size_t>(size_.y) * static_cast<std::size_t>(l.z))];
        // Counts only changes between empty and filled, so a cell listed twice with surfaces 5 and
        // 7 counts once and keeps 7.
        if (!slot && c.surface) ++filled_;
        if (slot && !c.surface) --filled_;
        slot = c.surface;
    }
    // Which bricks hold any cell, so a walk crosses an empty brick in one step.
    bricks_ = (size_ + (kBrick - 1)) >> kBrickShift;
    // The brick counts round up: 9 cells need (9 + 3) >> 2 = 3 bricks, the last one partly outside
    // the box.
    brickCells_.assign(static_cast<std::size_t>(bricks_.x) * bricks_.y * bricks_.z, 0);
    std::size_t i = 0;
    for (int z = 0; z < size_.z; ++z)
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x, ++i)
                if (cells_[i])
                    brickCells_[static_cast<std::size_t>(x >> kBrickShift) +
                                static_cast<std::size_t>(bricks_.x) *
                                    (static_cast<std::size_t>(y >> kBrickShift) +
                                     static_cast<std::size_t>(bricks_.y) *
                                         static_cast<std::size_t>(z >> kBrickShift))] = 1;
}

std::uint16_t VoxelVolume::at(glm::ivec3 cell) const {
    const glm::ivec3 l = cell - lo_;
    if (l.x < 0 || l.y < 0 || l.z < 0 || l.x >= size_.x || l.y >= size_.y || l.z >= size_.z)
        return 0;
    return cells_[static_cast<std::size_t>(l.x) +
                  static_cast<std::size_t>(size_.x) *
                      (static_cast<std::size_t>(l.y) +
                       static_cast<std::size_t>(size_.y) * static_cast<std::size_t>(l.z))];
}

bool VoxelVolume::march(glm::vec3 origin, glm::vec3 direction, std::uint16_t medium, float tEnd,
                        Crossing& out) const {
    if (cells_.empty()) return false;
    const glm::vec3 p = origin - glm::vec3(lo_);
    const glm::vec3 extent(size_);
    // Clip to the box (slabs); the axis of the face the ray comes in through.
    float t0 = 0.0f, t1 = tEnd;
    // Stays -1 when the ray starts inside the box, as no entry then lies beyond t = 0.
    int axis = -1;
    glm::vec3 inv;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these slabs is settled by its origin alone; dividing would give
        // infinities, and 0 times infinity is not a number.
        if (direction[a] == 0.0f) {
            if (p[a] < 0.0f || p[a] >= extent[a]) return false;
            inv[a] = std::numeric_limits<float>::infinity();
            continue;
        }
        inv[a] = 1.0f / direction[a];
        float ta = -p[a] * inv[a], tb = (extent[a] - p[a]) * inv[a];
        // A negative direction meets the far face first: extent 4, p 6, direction -1 give 6 and 2,
        // swapped to enter at 2 and leave at 6.
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) {
            t0 = ta;
            axis = a;
        }
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return false;

    const glm::vec3 q = p + direction * t0;
    // Entry through an upper face floors to one past the last cell (4 in a box of 4), so the clamp
    // brings it back to 3.
    glm::ivec3 c = glm::clamp(glm::ivec3(glm::floor(q)), glm::ivec3(0), size_ - 1);
    glm::ivec3 step;
    glm::vec3 tMax, tDelta;
    const std::int64_t sx = 1, sy = size_.x, sz = std::int64_t{size_.x} * size_.y;
    std::int64_t stride[3];
    for (int a = 0; a < 3; ++a) {
        const std::int64_t unit = a == 0 ? sx : a == 1 ? sy : sz;
        if (direction[a] > 0.0f) {
            step[a] = 1;
            // From p = 1.25 in cell 1 with direction 0.5, the next face is at t = 0.75 * 2 = 1.5
            // and later ones follow every 2.
            tMax[a] = (static_cast<float>(c[a] + 1) - p[a]) * inv[a];
            tDelta[a] = inv[a];
            stride[a] = unit;
        } else if (direction[a] < 0.0f) {
            step[a] = -1;
            tMax[a] = (static_cast<float>(c[a]) - p[a]) * inv[a];
            tDelta[a] = -inv[a];
            stride[a] = -unit;
        } else {
            step[a] = 0;
            tMax[a] = std::numeric_limits<float>::infinity();
            tDelta[a] = tMax[a];
            stride[a] = 0;
        }
    }
    std::int64_t index = c.x + sy * c.y + sz * c.z;
    const std::uint16_t* cells = cells_.data();
    const std::uint8_t* bricks = brickCells_.data();
    float t = t0;
    for (;;) {
        const std::uint16_t s = cells[index];
        // The starting cell is tested too, so a wrong `medium` yields a crossing at once.
        if (s != medium) {
            out.t = t;
            out.axis = axis;
            out.cell = c + lo_;
            out.surface = s;
            return true;
        }
        const glm::ivec3 b = c >> kBrickShift;
        if (!s && !bricks[b.x + bricks_.x * (b.y + bricks_.y * b.z)]) {
            // An empty brick: on to the cell where the ray leaves it.
            int a = -1;
            float tExit = std::numeric_limits<float>::infinity();
            int face = 0;
            for (int k = 0; k < 3; ++k) {
                if (!step[k]) continue;
                const int boundary = step[k] > 0 ? (b[k] + 1) << kBrickShift : b[k] << kBrickShift;
                const float tk = (static_cast<float>(boundary) - p[k]) * inv[k];
                if (tk < tExit) tExit = tk, a = k, face = boundary;
            }
            if (a < 0 || tExit >= t1) return false;
            // Rounding may put the exit slightly before the current t; t must not run backwards.
            t = std::max(t, tExit);
            for (int k = 0; k < 3; ++k) {
                if (k == a) {
                    // Taken from the whole-numbered face, not from t, so rounding cannot leave the
                    // walk in the same brick.
                    c[k] = step[k] > 0 ? face : face - 1;
                } else {
                    const int first = b[k] << kBrickShift;
                    const int last = std::min(first + kBrick, size_[k]) - 1;
                    // The ray is still within this brick on the other axes, so a rounded position
                    // is held to it and to the box.
                    c[k] = std::clamp(static_cast<int>(std::floor(p[k] + direction[k] * t)), first, last);
                }
            }
            if (c[a] < 0 || c[a] >= size_[a]) return false;
            for (int k = 0; k < 3; ++k)
                if (step[k])
                    tMax[k] = (static_cast<float>(c[k] + (step[k] > 0 ? 1 : 0)) - p[k]) * inv[k];
            index = c.x + sy * c.y + sz * c.z;
            axis = a;
            continue;
        }
        const int a = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
        t = tMax[a];
        // Tested before stepping, so a cell entered exactly at the end is not reported.
        if (t >= t1) return false;
        c[a] += step[a];
        if (c[a] < 0 || c[a] >= size_[a]) return false;
        index += stride[a];
        tMax[a] += tDelta[a];
        axis = a;
    }
}

}  // namespace cw::tracer
