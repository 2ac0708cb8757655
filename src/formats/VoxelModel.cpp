/*
 * Converts between block positions and integer cells, and shifts a model's cells in place to
 * centre them in x and z.
 */
#include "formats/VoxelModel.h"

#include <climits>
#include <cmath>

namespace cw {

// Inverse of blockPosition: an x of -0.5 becomes -1.0, hence cell -1.
glm::ivec3 cellOfBlock(glm::vec3 p) {
    return {static_cast<int>(std::lround(p.x - 0.5f)), static_cast<int>(std::lround(p.y)),
            static_cast<int>(std::lround(p.z - 0.5f))};
}

glm::vec3 blockPosition(glm::ivec3 cell) {
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y),
            static_cast<float>(cell.z) + 0.5f};
}

void centreOnGrid(VoxelModel& model) {
    glm::ivec3 lo(INT_MAX), hi(INT_MIN);
    for (const auto& g : model.groups)
        for (const glm::ivec3& c : g.cells) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
    // Without cells lo stays INT_MAX, and hi - lo would overflow.
    if (lo.x > hi.x) return;
    // A width of w cells spans -floor(w / 2) .. on each of x and z; y starts at 0.
    const glm::ivec3 extent = hi - lo + glm::ivec3(1);
    // Division truncates toward zero: x cells 3..7 have extent 5, shift by -2 - 3 = -5 and land on
    // -2..2.
    const glm::ivec3 shift{-extent.x / 2 - lo.x, -lo.y, -extent.z / 2 - lo.z};
    for (auto& g : model.groups)
        for (glm::ivec3& c : g.cells) c += shift;
}

}  // namespace cw
