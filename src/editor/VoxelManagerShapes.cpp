// The shape tools' edits: a whole gesture's cells as one change.
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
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
    const engine::ObjectRef tapped = child, tappedGroup = p_parent;
    // An extrude adds in the colour of its faces: that colour is current while it adds.
    const engine::Color current = currentColour();
    const bool recolour = edit.colour && !(*edit.colour == current);
    if (recolour) {
        currentImage->color = *edit.colour;
        selectGroupOfCurrentColour();
    }
    const bool grows = edit.cells.size() <= kMostGrowing;
    for (const glm::vec3& cell : edit.cells) {
        if (edit.action == ShapeEdit::Action::Add) {
            addAt(cell, kGrowSeconds);
            if (!grows) {
                GameObject& block = currentParent->child(currentParent->childCount() - 1);
                world().get<engine::Tweens>().cancel(block);
                block.transform().setLocalScale(glm::vec3(1.0f));
            }
            continue;
        }
        GameObject* block = blockAtCell(cell);
        if (!block) continue;
        child = block->ref();
        p_parent = block->parent()->ref();
        if (edit.action == ShapeEdit::Action::Erase)
            erase();
        else
            paint(false);
    }
    child = tapped;
    p_parent = tappedGroup;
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
