// Mirror drawing: the symmetry controls, a target's images, and whether an image lies on the
// grid. planEdit (VoxelManagerSteps.cpp) expands every target through them, once for all tools.
#include <algorithm>

#include "editor/EditorLayers.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cw {

using engine::GameObject;

void VoxelManager::symmetry() { mirror = cw::nextSymmetry(mirror); }

void VoxelManager::symmetryCentre() { mirrorCentred = !mirrorCentred; }

std::vector<glm::vec3> VoxelManager::mirrorCells(glm::vec3 cell) const {
    return cw::mirrorImages(cell, mirror, mirrorCentred);
}

bool VoxelManager::onGrid(glm::vec3 cell) {
    // Straight down the cell's column from above the cell and the grid, against the grid
    // alone: the grid's own extent decides, as it does for a tap.
    const auto& root = character->transform();
    const glm::vec3 from = root.transformPoint({cell.x, std::max(cell.y, 0.0f) + 1.0f, cell.z});
    const glm::vec3 down = root.transformDirection({0.0f, -1.0f, 0.0f});
    return world().get<engine::Physics>().raycast({from, down}, layerMask(kGridLayer)).has_value();
}

}  // namespace cw
