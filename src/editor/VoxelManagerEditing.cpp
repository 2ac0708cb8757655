// The tap handler and the alert line.
#include <cmath>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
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

constexpr std::uint32_t kBlockLayerMask = 1u << 0;
constexpr std::uint32_t kGridLayerMask = 1u << 8;

const char* const kOutsideGrid =
    "Note :- <size=13> Blocks creation outside the Grid are not allowed.</size>";
const char* const kSameColour =
    "Note :- <size=13> Block has already same color so select different color from Pallete.</size>";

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

void VoxelManager::mouseDetection() {
    auto& input = world().get<engine::Input>();
    if (!input.releasedThisFrame()) return;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    auto& physics = world().get<engine::Physics>();

    const engine::Ray ray = cam->screenPointToRay(input.pointerPosition());
    if (auto hit = physics.raycast(ray, kBlockLayerMask)) {
        hitInfo = *hit;
        child = hit->collider->gameObject().ref();
        p_parent = child->parent();
        if (pickPointA()) return;
        switch (currentMode) {
            case Modes::singleBlockColor:
                paint();
                break;
            case Modes::Erase:
                erase();
                break;
            case Modes::Draw:
                addOnFace(*child, hit->triangleIndex);
                break;
            case Modes::multipleColor:
                break;
        }
        return;
    }
    if (pickPointB()) return;
    if (currentMode != Modes::Draw) return;
    const engine::Ray second = cam->screenPointToRay(input.pointerPosition());
    auto gridHit = physics.raycast(second, kGridLayerMask);
    if (!gridHit) {
        showAertMessage(kOutsideGrid);
        return;
    }
    hitInfo = *gridHit;
    addOnGrid(gridHit->point);
}

GameObject& VoxelManager::newBlock() {
    if (isColorFirstTime) createColourGroup(currentColour());
    GameObject& block = world().instantiate(*voxel, currentParent.get(), engine::Pose::KeepLocal);
    block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
    return block;
}

void VoxelManager::addOnFace(GameObject& hitBlock, int triangle) {
    const glm::vec3 cell = calculateVoxelPosition(hitBlock, triangle);
    GameObject& block = newBlock();
    block.transform().setLocalPosition(cell);
    placeNewBlock(block, 0.15f);
}

void VoxelManager::addOnGrid(const glm::vec3& hitPoint) {
    GameObject& block = newBlock();
    block.transform().setPosition(hitPoint);
    const glm::vec3 local = block.transform().localPosition();
    // Snapping in the group's own frame keeps blocks on the lattice while the view is turned.
    block.transform().setLocalPosition(
        {std::floor(local.x) + 0.5f, 0.0f, std::floor(local.z) + 0.5f});
    placeNewBlock(block, 0.12f);
}

void VoxelManager::placeNewBlock(GameObject& block, float growSeconds) {
    block.setName(colorName(currentColour()));
    countUp(*currentParent);
    countUp(*character);
    centerCalculationOfParent(*currentParent);
    centerCalculation();
    block.transform().setLocalScale(glm::vec3(0.0f));
    world().get<engine::Tweens>().scaleTo(block, glm::vec3(1.0f), growSeconds);
}

void VoxelManager::erase() {
    GameObject& group = *p_parent;
    if (group.childCount() == 1) {
        // Remove colour group, with the current-group check between its first two steps.
        const auto i = static_cast<std::ptrdiff_t>(groupIndex(group));
        colorList.erase(colorList.begin() + i);
        centerofParent.erase(centerofParent.begin() + i);
        if (p_parent == currentParent) isColorFirstTime = true;
        world().destroy(gridLayoutParent->child(static_cast<std::size_t>(i)));
        world().destroy(group);
    } else {
        countDown(group);
        world().destroy(*child);
        centerCalculationOfParent(group);
    }
    countDown(*character);
    centerCalculation();
}

void VoxelManager::paint() {
    if (isColorFirstTime) createColourGroup(currentColour());
    if (p_parent == currentParent) {
        showAertMessage(kSameColour);
        return;
    }
    GameObject& block = *child;
    GameObject& oldGroup = *p_parent;
    block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
    block.setParent(currentParent.get(), true);
    block.setName(colorName(currentColour()));
    countDown(oldGroup);
    countUp(*currentParent);
    if (oldGroup.childCount() == 0)
        removeColourGroup(oldGroup);
    else
        centerCalculationOfParent(oldGroup);
    centerCalculationOfParent(*currentParent);
    centerCalculation();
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
