/*
 * Converts between block positions and cells, with x and z offset by half: (2.5, 3, -0.5) and cell
 * (2, 3, -1) match.
 */
#include "formats/VoxelModel.h"

#include <cmath>

namespace cw {

glm::ivec3 cellOfBlock(glm::vec3 p) {
    return {static_cast<int>(std::lround(p.x - 0.5f)), static_cast<int>(std::lround(p.y)),
            static_cast<int>(std::lround(p.z - 0.5f))};
}

glm::vec3 blockPosition(glm::ivec3 cell) {
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y),
            static_cast<float>(cell.z) + 0.5f};
}

}  // namespace cw
