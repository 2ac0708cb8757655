// The tap handler and the alert line.
#include <cmath>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/AlertTexts.h"
#include "editor/EditorLayers.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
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
    if (tapGateOpen()) mouseDetection();
}

TapAim VoxelManager::aimAt(glm::vec2 pixel) {
    using Kind = TapAim::Kind;
    TapAim aim;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return aim;
    auto& physics = world().get<engine::Physics>();
    const engine::Ray ray = cam->screenPointToRay(pixel);
    if (auto hit = physics.raycast(ray, layerMask(kBlockLayer))) {
        aim.hit = *hit;
        GameObject& block = hit->collider->gameObject();
        aim.block = block.ref();
        if (pickToolActive()) {
            aim.kind = Kind::PickBlock;
            return aim;
        }
        switch (currentMode) {
            case Modes::singleBlockColor:
                aim.kind = Kind::Paint;
                break;
            case Modes::Erase:
                aim.kind = Kind::Erase;
                break;
            case Modes::Draw:
                aim.kind = Kind::AddOnFace;
                aim.cell = calculateVoxelPosition(block, hit->triangleIndex);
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
    aim.kind = Kind::AddOnGrid;
    aim.hit = *gridHit;
    // The hit in the frame the new block will have (its group sits at the identity under the
    // root), snapped there, so the lattice holds while the view is turned.
    const glm::vec3 local = character->transform().inverseTransformPoint(gridHit->point);
    aim.cell = {std::floor(local.x) + 0.5f, 0.0f, std::floor(local.z) + 0.5f};
    return aim;
}

void VoxelManager::mouseDetection() {
    using Kind = TapAim::Kind;
    auto& input = world().get<engine::Input>();
    if (!input.releasedThisFrame()) return;
    // Whatever this tap changes (with its mirror images) is one step of the history.
    ChangeScope change(*this);
    const TapAim aim = aimAt(input.pointerPosition());
    if (aim.block) {
        hitInfo = aim.hit;
        child = aim.block;
        p_parent = child->parent()->ref();
    }
    switch (aim.kind) {
        case Kind::PickBlock:
            pickPointA();
            break;
        case Kind::PickNothing:
            pickPointB();
            break;
        case Kind::Paint:
            paintMirrored(*child);
            break;
        case Kind::Erase:
            eraseMirrored(*child);
            break;
        case Kind::AddOnFace:
            addMirrored(aim.cell, 0.15f);
            break;
        case Kind::OutsideGrid:
            showAertMessage(alerts::kOutsideGrid);
            break;
        case Kind::AddOnGrid:
            hitInfo = aim.hit;
            addMirrored(aim.cell, 0.12f);
            break;
        case Kind::Idle:
        case Kind::Nothing:
            break;
    }
}

GameObject& VoxelManager::newBlock() {
    if (isColorFirstTime) createColourGroup(currentColour());
    GameObject& block = world().instantiate(*voxel, currentParent.get(), engine::Pose::KeepLocal);
    block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
    return block;
}

void VoxelManager::addAt(glm::vec3 cell, float growSeconds) {
    GameObject& block = newBlock();
    block.transform().setLocalPosition(cell);
    placeNewBlock(block, growSeconds);
}

void VoxelManager::placeNewBlock(GameObject& block, float growSeconds) {
    block.setName(colorName(currentColour()));
    if (recording()) {
        cw::ModelStep step{cw::ModelStep::Kind::BlockAdded};
        step.block = blockStateOf(block);
        record(std::move(step));
    }
    countUp(*currentParent);
    countUp(*character);
    centerCalculationOfParent(*currentParent);
    centerCalculation();
    block.transform().setLocalScale(glm::vec3(0.0f));
    world().get<engine::Tweens>().scaleTo(block, glm::vec3(1.0f), growSeconds);
}

void VoxelManager::erase() {
    GameObject& group = *p_parent;
    if (recording()) {
        cw::ModelStep step{cw::ModelStep::Kind::BlockRemoved};
        step.block = blockStateOf(*child);
        record(std::move(step));
    }
    if (group.childCount() == 1) {
        // The last block of the current group: the next draw makes a new group.
        if (p_parent == currentParent) isColorFirstTime = true;
        removeColourGroup(group);
    } else {
        countDown(group);
        world().destroy(*child);
        centerCalculationOfParent(group);
    }
    countDown(*character);
    centerCalculation();
}

bool VoxelManager::paint(bool alertWhenSame) {
    if (isColorFirstTime) createColourGroup(currentColour());
    if (p_parent == currentParent) {
        if (alertWhenSame) showAertMessage(alerts::kSameColour);
        return false;
    }
    GameObject& block = *child;
    GameObject& oldGroup = *p_parent;
    cw::ModelStep step{cw::ModelStep::Kind::BlockMoved};
    if (recording()) step.block = blockStateOf(block);
    block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
    block.setParent(currentParent.get(), true);
    block.setName(colorName(currentColour()));
    if (recording()) {
        step.to = blockStateOf(block);
        record(std::move(step));
    }
    countDown(oldGroup);
    countUp(*currentParent);
    if (oldGroup.childCount() == 0)
        removeColourGroup(oldGroup);
    else
        centerCalculationOfParent(oldGroup);
    centerCalculationOfParent(*currentParent);
    centerCalculation();
    return true;
}

glm::vec3 VoxelManager::calculateVoxelPosition(GameObject& clickedVoxel, int index) const {
    if (index < 0 || index > 11) return glm::vec3(0.0f);
    return clickedVoxel.transform().localPosition() + kFaceDirections[index / 2];
}

void VoxelManager::showAertMessage(const std::string& message) {
    alertMessage->setText(message);
    cancelInvoke("hideAlertMessage");
    invoke("hideAlertMessage", 1.2);
}

void VoxelManager::hideAlertMessage() { alertMessage->setText(""); }

}  // namespace cw
