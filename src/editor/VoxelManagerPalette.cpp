// The colouring panel, the palette swatches and the pick-colour tool.
#include <stdexcept>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/AlertTexts.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;

namespace {

const char* const kSelected = "Selected";
const char* const kUnSelected = "UnSelected";

std::shared_ptr<engine::Material> firstBlockMaterial(const GameObject& group) {
    return GroupMaterial::of(group);
}

}  // namespace

GameObject& VoxelManager::paletteButton() const {
    GameObject* button = colorPalleteColor->gameObject().parent();
    if (!button) throw std::logic_error("colorPalleteColor has no palette button above it");
    return *button;
}

void VoxelManager::onDestroy() {
    // Only this editor's panel raises the flag, and the panel may already be gone here.
    GlobalValues::isPanelOpen = false;
}

bool VoxelManager::pickToolActive() const { return colorPickerObject->tag() == kSelected; }

void VoxelManager::openColoringPanel() {
    // The palette button stays reachable below the open panel; opening again would take the
    // unconfirmed pick as the colour Cancel returns to.
    if (coloringPanel->activeSelf()) return;
    GameObject& button = paletteButton();
    button.transform().setLocalScale(glm::vec3(1.0f));
    // Ends the paint-mode pulse; closing the panel does not bring it back.
    world().get<engine::Tweens>().cancel(button);
    perviousImage->color = currentColour();
    coloringPanel->setActive(true);
    GlobalValues::isPanelOpen = true;
    colorPicker->show(currentColour());
}

void VoxelManager::changeColor() {
    const engine::Color c = round1(colorPicker->color());
    currentImage->color = c;
    colorPalleteColor->color = c;
}

void VoxelManager::ok() {
    coloringPanel->setActive(false);
    GlobalValues::isPanelOpen = false;
    const int i = indexOfColor(colorList, currentColour());
    if (i >= 0) {
        GameObject& group = character->child(static_cast<std::size_t>(i));
        currentParent = group.ref();
        currentMaterial = firstBlockMaterial(group);
        isColorFirstTime = false;
    } else {
        // The next draw or paint creates the group; currentParent stays stale until then.
        isColorFirstTime = true;
    }
    if (colorPalleteSelectedThroughPicker) {
        // Cleared first, so a recolour that fails cannot leak into a later OK.
        colorPalleteSelectedThroughPicker = false;
        changeColorofMultipleBlocks();
    }
}

void VoxelManager::cancel() {
    coloringPanel->setActive(false);
    GlobalValues::isPanelOpen = false;
    currentImage->color = perviousImage->color;
    colorPalleteColor->color = perviousImage->color;
    if (colorPalleteSelectedThroughPicker) {
        // The panel opened with the picked block's colour, so its group becomes current.
        colorPalleteSelectedThroughPicker = false;
        const int i = indexOfColor(colorList, currentColour());
        if (i < 0) throw std::logic_error("the picked colour has no colour group");
        GameObject& group = character->child(static_cast<std::size_t>(i));
        currentParent = group.ref();
        currentMaterial = firstBlockMaterial(group);
        isColorFirstTime = false;
    }
}

void VoxelManager::showDefaultColor() { colorPicker->show(perviousImage->color); }

void VoxelManager::selectColorButton() {
    const engine::ObjectRef swatch = world().get<engine::UI>().selected();
    const auto* image = swatch ? swatch->getComponent<engine::Image>() : nullptr;
    if (!image) throw std::logic_error("selectColorButton: the selected control is not a swatch");
    colorPicker->show(image->color);
}

void VoxelManager::colorPickerSelection() {
    if (colorPickerObject->tag() == kUnSelected)
        selectColorPicker();
    else
        unSelectColorPicker();
}

void VoxelManager::selectColorPicker() {
    colorPickerObject->transform().setLocalScale(glm::vec3(0.8f));
    if (auto* outline = colorPickerObject->getComponent<engine::Outline>())
        outline->setEnabled(true);
    colorPickerObject->setTag(kSelected);
}

void VoxelManager::unSelectColorPicker() {
    colorPickerObject->transform().setLocalScale(glm::vec3(1.0f));
    if (auto* outline = colorPickerObject->getComponent<engine::Outline>())
        outline->setEnabled(false);
    colorPickerObject->setTag(kUnSelected);
}

bool VoxelManager::pickPointA() {
    if (!pickToolActive()) return false;
    unSelectColorPicker();
    colorPalleteSelectedThroughPicker = true;
    // Only the current colour: the palette button follows when the panel shows the widget.
    currentImage->color = GroupMaterial::of(groupOf(child))->color();
    openColoringPanel();
    return true;
}

bool VoxelManager::pickPointB() {
    if (!pickToolActive()) return false;
    unSelectColorPicker();
    showAertMessage(alerts::kClickAtVoxel);
    return true;
}

void VoxelManager::changeColorofMultipleBlocks() {
    ChangeScope change(*this);  // a recolour or a merge is one step of the history
    const engine::Color c = currentColour();
    GameObject& g = *p_parent;
    if (isColorFirstTime) {
        // No group has c: recolour g in place. Its blocks share one material.
        currentMaterial = GroupMaterial::of(g);
        currentParent = g.ref();
        colourGroups().recolour(g, c);
        isColorFirstTime = false;
        return;
    }
    if (p_parent == currentParent) {
        showAertMessage(alerts::kSameColour);
        return;
    }
    // Merge g into the current group; taking the last block first leaves lower indexes valid.
    GameObject& target = *currentParent;
    const auto from = static_cast<std::size_t>(groupIndex(g));
    const auto to = static_cast<std::size_t>(groupIndex(target));
    BlockStore& st = store();
    const std::size_t k = st.blockCount(from);
    std::vector<BlockId> ids;
    ids.reserve(k);
    st.forEach(from, [&ids](BlockId b) { ids.push_back(b); });
    const std::string name = colorName(c);
    for (std::size_t j = k; j-- > 0;) {
        const BlockId block = ids[j];
        cw::ModelStep step{};
        step.kind = cw::ModelStep::Kind::BlockMoved;
        if (recording()) step.block = blockState(block, from, j);
        const std::size_t index = st.blockCount(to);
        moveBlock(block, to, index);
        st.setName(block, name);
        if (recording()) {
            step.to = blockState(block, to, index);
            record(std::move(step));
        }
    }
    setCounter(target, readCounter(target) + static_cast<int>(k));
    removeColourGroup(g);
    centerCalculationOfParent(target);
    centerCalculation();
}

}  // namespace cw
