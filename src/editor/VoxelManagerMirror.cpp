// Mirror drawing: the symmetry controls and the mirrored add, erase and paint. Each acts
// through the single-block steps of the tap handler (VoxelManagerEditing.cpp), once per cell.
#include <cmath>

#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr std::uint32_t kBlockLayerMask = 1u << 0;
// The probe starts this far above a cell's centre: inside the block above, whose faces a ray
// leaving it does not hit, and above the top face of a block in the cell.
constexpr float kProbeHeight = 0.75f;
constexpr float kSameCell = 1e-3f;

}  // namespace

void VoxelManager::symmetry() { mirror = cw::nextSymmetry(mirror); }

void VoxelManager::symmetryCentre() { mirrorCentred = !mirrorCentred; }

std::vector<glm::vec3> VoxelManager::mirrorCells(glm::vec3 cell) const {
    return cw::mirrorImages(cell, mirror, mirrorCentred);
}

glm::vec3 VoxelManager::cellOf(const GameObject& block) const {
    // Groups sit at the identity under the root, so a block's own position is its cell.
    return block.transform().localPosition();
}

GameObject* VoxelManager::blockAtCell(glm::vec3 cell) {
    const auto& root = character->transform();
    const glm::vec3 from = root.transformPoint(cell + glm::vec3(0.0f, kProbeHeight, 0.0f));
    const glm::vec3 to = root.transformPoint(cell);
    const float length = glm::length(to - from);
    if (!(length > 0.0f)) return nullptr;
    auto hit = world().get<engine::Physics>().raycast({from, (to - from) / length}, kBlockLayerMask,
                                                      length);
    if (!hit) return nullptr;
    GameObject& block = hit->collider->gameObject();
    const glm::vec3 off = glm::abs(cellOf(block) - cell);
    return off.x < kSameCell && off.y < kSameCell && off.z < kSameCell ? &block : nullptr;
}

void VoxelManager::addMirrored(glm::vec3 cell, float growSeconds) {
    const std::vector<glm::vec3> cells = mirrorCells(cell);
    addAt(cells[0], growSeconds);
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (!blockAtCell(cells[i])) addAt(cells[i], growSeconds);
}

void VoxelManager::eraseMirrored(GameObject& hitBlock) {
    // Every target is found before the first one goes, so no probe sees a half-done tap.
    std::vector<engine::ObjectRef> targets{hitBlock.ref()};
    const std::vector<glm::vec3> cells = mirrorCells(cellOf(hitBlock));
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (GameObject* b = blockAtCell(cells[i])) targets.push_back(b->ref());
    const engine::ObjectRef tapped = child, tappedGroup = p_parent;
    for (const engine::ObjectRef& t : targets) {
        if (!t) continue;
        child = t;
        p_parent = t->parent()->ref();
        erase();
    }
    child = tapped;
    p_parent = tappedGroup;
}

void VoxelManager::paintMirrored(GameObject& hitBlock) {
    std::vector<engine::ObjectRef> targets{hitBlock.ref()};
    const std::vector<glm::vec3> cells = mirrorCells(cellOf(hitBlock));
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (GameObject* b = blockAtCell(cells[i])) targets.push_back(b->ref());
    const engine::ObjectRef tapped = child, tappedGroup = p_parent;
    bool changed = false;
    for (const engine::ObjectRef& t : targets) {
        child = t;
        p_parent = t->parent()->ref();
        changed = paint(false) || changed;
    }
    child = tapped;
    p_parent = tappedGroup;
    // One alert at most, and only when the whole tap changed nothing.
    if (!changed) paint(true);
}

}  // namespace cw
