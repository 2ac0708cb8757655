// A model as plain data for the file formats beyond the project record: colour groups of
// lattice cells, kept apart from any scene. A block at local position (x + 0.5, y, z + 0.5)
// of the model root's frame is cell (x, y, z).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace cw {

struct VoxelGroup {
    std::string name;               // the group's material name, e.g. "Group_3"
    engine::Color colour;           // r, g, b, a from 0 to 1
    std::vector<glm::ivec3> cells;  // in block order
};

struct VoxelModel {
    std::vector<VoxelGroup> groups;
    std::size_t blockCount() const {
        std::size_t n = 0;
        for (const auto& g : groups) n += g.cells.size();
        return n;
    }
};

// The cell of a block at local position p, rounded, so drift such as 0.49999997 still lands
// on its cell.
glm::ivec3 cellOfBlock(glm::vec3 p);
// The local position of the block in `cell`.
glm::vec3 blockPosition(glm::ivec3 cell);
// Moves the model onto the grid's centre: x and z about the origin (a width of w cells from
// -floor(w / 2)), its lowest layer at y = 0.
void centreOnGrid(VoxelModel& model);

}  // namespace cw
