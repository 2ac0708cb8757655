// The shape tools' edits: a whole gesture's cells as one change.
#include "common/ColorNames.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace cw {

using engine::GameObject;

namespace {

// Larger edits appear at once: thousands of blocks growing in would each be drawn on their own
// until they settle.
constexpr std::size_t kMostGrowing = 64;
constexpr float kGrowSeconds = 0.12f;

}  // namespace

void VoxelManager::applyShapeEdit(const ShapeEdit& edit) {
    if (edit.empty()) return;
    ChangeScope change(*this);
    // An extrude adds in the colour of its faces: that colour is current while it adds.
    const engine::Color current = currentColour();
    const bool recolour = edit.colour && !(*edit.colour == current);
    if (recolour) {
        currentImage->color = *edit.colour;
        selectGroupOfCurrentColour();
    }
    // The groups whose blocks changed get their centres once, at the end: the centres a tap at
    // each cell in turn would have left, without a walk over a group per block.
    std::vector<engine::ObjectRef> touched;
    auto touch = [&touched](GameObject& group) {
        for (const engine::ObjectRef& t : touched)
            if (t.get() == &group) return;
        touched.push_back(group.ref());
    };
    // A block just put last into `group`, as a change step holds it.
    auto lastOf = [this](GameObject& group, GameObject& block) {
        cw::BlockState b;
        b.group = groupIndex(group);
        b.index = static_cast<int>(group.childCount()) - 1;
        b.pose = LocalPose::of(block);
        b.pose.scale = glm::vec3(1.0f);
        b.name = block.name();
        b.material = currentMaterial;
        return b;
    };
    if (edit.action == ShapeEdit::Action::Add) {
        if (isColorFirstTime) createColourGroup(currentColour());
        GameObject& group = *currentParent;
        const std::string name = colorName(currentColour());
        const bool grows = edit.cells.size() <= kMostGrowing;
        auto& tweens = world().get<engine::Tweens>();
        for (const glm::vec3& cell : edit.cells) {
            GameObject& block = world().instantiate(*voxel, &group, engine::Pose::KeepLocal);
            block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
            block.transform().setLocalPosition(cell);
            block.setName(name);
            if (recording()) {
                cw::ModelStep step{cw::ModelStep::Kind::BlockAdded};
                step.block = lastOf(group, block);
                record(std::move(step));
            }
            if (grows) {
                block.transform().setLocalScale(glm::vec3(0.0f));
                tweens.scaleTo(block, glm::vec3(1.0f), kGrowSeconds);
            }
        }
        const int n = static_cast<int>(edit.cells.size());
        setCounter(group, readCounter(group) + n);
        setCounter(*character, readCounter(*character) + n);
        touch(group);
    } else {
        // Every block is found before the first one changes, so no probe sees a half-done edit.
        std::vector<engine::ObjectRef> blocks;
        blocks.reserve(edit.cells.size());
        for (const glm::vec3& cell : edit.cells)
            if (GameObject* b = blockAtCell(cell)) blocks.push_back(b->ref());
        const bool erasing = edit.action == ShapeEdit::Action::Erase;
        if (!erasing && isColorFirstTime) createColourGroup(currentColour());
        const std::string name = colorName(currentColour());
        for (const engine::ObjectRef& ref : blocks) {
            if (!ref) continue;
            GameObject& block = *ref;
            GameObject& group = *block.parent();
            if (erasing) {
                if (recording()) {
                    cw::ModelStep step{cw::ModelStep::Kind::BlockRemoved};
                    step.block = blockStateOf(block);
                    record(std::move(step));
                }
                if (group.childCount() == 1) {
                    // Its group's last block: the group goes, as after a tap.
                    if (&group == currentParent.get()) isColorFirstTime = true;
                    removeColourGroup(group);
                } else {
                    countDown(group);
                    world().destroy(block);
                    touch(group);
                }
                countDown(*character);
                continue;
            }
            GameObject& target = *currentParent;
            if (&group == &target) continue;
            cw::ModelStep step{cw::ModelStep::Kind::BlockMoved};
            if (recording()) step.block = blockStateOf(block);
            block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
            block.setParent(&target, true);
            block.setName(name);
            if (recording()) {
                step.to = lastOf(target, block);
                step.to.pose = LocalPose::of(block);
                record(std::move(step));
            }
            countDown(group);
            countUp(target);
            if (group.childCount() == 0)
                removeColourGroup(group);
            else
                touch(group);
            touch(target);
        }
    }
    for (const engine::ObjectRef& group : touched)
        if (group && group->childCount()) centerCalculationOfParent(*group);
    centerCalculation();
    if (recolour) {
        currentImage->color = current;
        selectGroupOfCurrentColour();
    }
}

// The controls run on the editor (the operation table's target); the shapes do the work.
#define CW_SHAPE_CONTROL(name)                                                                     \
    void VoxelManager::name() {                                                                    \
        if (auto* tools = gameObject().getComponent<ShapeTools>()) tools->name();                  \
    }
CW_SHAPE_CONTROL(openShapeChooser)
CW_SHAPE_CONTROL(chooseSingle)
CW_SHAPE_CONTROL(chooseBox)
CW_SHAPE_CONTROL(chooseLine)
CW_SHAPE_CONTROL(chooseFill)
CW_SHAPE_CONTROL(chooseExtrude)
CW_SHAPE_CONTROL(brush1)
CW_SHAPE_CONTROL(brush2)
CW_SHAPE_CONTROL(brush3)
CW_SHAPE_CONTROL(brush5)
CW_SHAPE_CONTROL(nextBrush)
CW_SHAPE_CONTROL(previousBrush)
#undef CW_SHAPE_CONTROL

}  // namespace cw
