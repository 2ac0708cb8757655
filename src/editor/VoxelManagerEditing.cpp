// The tap handler and the alert line.
#include <cmath>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/AlertTexts.h"
#include "editor/CellCast.h"
#include "editor/EditorLayers.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;

namespace {

// Neighbour directions by face, in the cube mesh's triangle order (two triangles a face).
const glm::vec3 kFaceDirections[6] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                      {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

}  // namespace

bool VoxelManager::tapGateOpen() const {
    return !GlobalValues::isPanelOpen && !world().get<engine::UI>().hasSelection() &&
           !GlobalValues::isUserUsingGesture;
}

void VoxelManager::onUpdate() {
    // Files dropped onto the window (or named by --import) replace the model.
    if (const auto* input = world().subsystem<engine::Input>())
        for (const std::string& file : input->droppedFiles()) importModelFile(file);
    // A running import builds a slice of its model each frame.
    if (importing()) advanceImport(true);
    if (tapGateOpen()) mouseDetection();
    settleGrowth();
    catchUpJournal();
}

TapAim::Kind VoxelManager::addKind(TapAim::Kind add, TapAim& aim) {
    // A ray that grazes a block's edge or corner can aim at a cell that holds a block (the
    // grid under it, or a face towards a neighbour): one cell never gets a second block.
    if (blockAtCell(aim.cell)) return TapAim::Kind::Taken;
    aim.edit.kind = EditKind::Add;
    aim.edit.cells = {aim.cell};
    return add;
}

std::optional<BlockHit> VoxelManager::castBlocks(const engine::Ray& ray) {
    // The walk runs in the model root's frame; the direction is carried over unnormalised, so
    // a distance along it is one along the world ray whatever the root's scale.
    const glm::mat4 toRoot = character->transform().worldToLocal();
    const glm::vec3 origin(toRoot * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction(toRoot * glm::vec4(ray.direction, 0.0f));
    const BlockStore& index = store();
    const CellBox box{index.bounds().low, index.bounds().high};
    BlockId block;  // of the last cell asked about, which is the hit one
    const auto cast = castCells(origin, direction, box, [&index, &block](glm::ivec3 c) {
        return static_cast<bool>(block = index.first(c));
    });
    if (!cast) return std::nullopt;
    BlockHit h;
    h.block = block;
    h.cell = cast->cell;
    h.face = faceOfNormal(cast->normal);
    h.hit.point = ray.origin + cast->distance * ray.direction;
    h.hit.distance = cast->distance * glm::length(ray.direction);
    h.hit.triangleIndex = h.face < 0 ? -1 : 2 * h.face;
    // A normal goes back to the world by the inverse transpose.
    const glm::vec3 n = glm::transpose(glm::mat3(toRoot)) * glm::vec3(cast->normal);
    if (glm::dot(n, n) > 0.0f) h.hit.normal = glm::normalize(n);
    return h;
}

TapAim VoxelManager::aimAt(glm::vec2 pixel) {
    using Kind = TapAim::Kind;
    TapAim aim;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return aim;
    auto& physics = world().get<engine::Physics>();
    const engine::Ray ray = cam->screenPointToRay(pixel);
    if (auto hit = castBlocks(ray)) {
        aim.hit = hit->hit;
        const BlockId block = hit->block;
        aim.block = block;
        if (pickToolActive()) {
            aim.kind = Kind::PickBlock;
            return aim;
        }
        switch (currentMode) {
            case Modes::singleBlockColor:
            case Modes::Erase:
                aim.kind = currentMode == Modes::Erase ? Kind::Erase : Kind::Paint;
                aim.edit.kind = currentMode == Modes::Erase ? EditKind::Erase : EditKind::Paint;
                aim.edit.cells = {cellOf(block)};
                aim.edit.firstBlock = aim.block;
                break;
            case Modes::Draw:
                aim.cell = calculateVoxelPosition(block, hit->hit.triangleIndex);
                aim.kind = addKind(Kind::AddOnFace, aim);
                aim.edit.growSeconds = kFaceGrowSeconds;
                break;
            case Modes::multipleColor:
                aim.kind = Kind::Idle;
                break;
        }
        return aim;
    }
    if (pickToolActive()) {
        aim.kind = Kind::PickNothing;
        return aim;
    }
    if (currentMode != Modes::Draw) return aim;
    const engine::Ray second = cam->screenPointToRay(pixel);
    auto gridHit = physics.raycast(second, layerMask(kGridLayer));
    if (!gridHit) {
        aim.kind = Kind::OutsideGrid;
        return aim;
    }
    aim.hit = *gridHit;
    // The hit in the frame the new block will have (its group sits at the identity under the
    // root), snapped there, so the lattice holds while the view is turned.
    const glm::vec3 local = character->transform().inverseTransformPoint(gridHit->point);
    aim.cell = {std::floor(local.x) + 0.5f, 0.0f, std::floor(local.z) + 0.5f};
    aim.kind = addKind(Kind::AddOnGrid, aim);
    aim.edit.growSeconds = kGridGrowSeconds;
    return aim;
}

void VoxelManager::mouseDetection() {
    using Kind = TapAim::Kind;
    auto& input = world().get<engine::Input>();
    if (!input.releasedThisFrame()) return;
    // A shape or a brush takes the tap (ShapeTools).
    if (const auto* shapes = gameObject().getComponent<ShapeTools>(); shapes && shapes->takesTaps())
        return;
    const TapAim aim = aimAt(input.pointerPosition());
    // The record of the last tap, set here once: the steps take their targets explicitly.
    if (aim.block) {
        hitInfo = aim.hit;
        child = aim.block;
        p_parent = groupOf(child).ref();
    } else if (aim.kind == Kind::AddOnGrid || aim.kind == Kind::Taken) {
        hitInfo = aim.hit;
    }
    if (aim.edits()) {
        applyEdit(planEdit(aim.edit));  // the tap with its mirror images: one change
        return;
    }
    switch (aim.kind) {
        case Kind::PickBlock:
            pickPointA();
            break;
        case Kind::PickNothing:
            pickPointB();
            break;
        case Kind::OutsideGrid:
            showAertMessage(alerts::kOutsideGrid);
            break;
        default:
            break;  // nothing to do: a taken cell, a mode without taps, a miss
    }
}

glm::vec3 VoxelManager::calculateVoxelPosition(BlockId clickedVoxel, int index) const {
    if (index < 0 || index > 11) return glm::vec3(0.0f);
    return store().pose(clickedVoxel).position + kFaceDirections[index / 2];
}

void VoxelManager::showAertMessage(const std::string& message) {
    alertMessage->color = alertColour;
    alertMessage->setText(message);
    cancelInvoke("hideAlertMessage");
    invoke("hideAlertMessage", 1.2);
}

void VoxelManager::showNote(const std::string& message) {
    showAertMessage(message);
    alertMessage->color = noteColour;
}

void VoxelManager::hideAlertMessage() { alertMessage->setText(""); }

}  // namespace cw
