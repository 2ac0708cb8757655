// The shape tools' edits: a whole gesture's cells as one change.
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace cw {

using engine::GameObject;

namespace {

// Larger edits appear at once: thousands of blocks growing in would each be drawn on their own
// until they settle.
constexpr std::size_t kMostGrowing = 64;

EditKind kindOf(ShapeEdit::Action a) {
    switch (a) {
        case ShapeEdit::Action::Erase:
            return EditKind::Erase;
        case ShapeEdit::Action::Paint:
            return EditKind::Paint;
        default:
            return EditKind::Add;
    }
}

}  // namespace

EditRequest VoxelManager::shapeRequest(const ShapeEdit& edit) const {
    EditRequest request(kindOf(edit.action), edit.cells);
    request.growSeconds = edit.cells.size() <= kMostGrowing ? kGridGrowSeconds : 0.0f;
    return request;
}

std::size_t VoxelManager::applyShapeEdit(const ShapeEdit& edit) {
    if (edit.empty()) return 0;
    // An extrude adds in the colour of its faces: that colour is current while it adds, and
    // the current colour comes back however the edit ends.
    struct Colour {
        VoxelManager& vm;
        engine::Color current;
        bool swapped;
        ~Colour() {
            if (!swapped) return;
            vm.currentImage->color = current;
            vm.selectGroupOfCurrentColour();
        }
    } colour{*this, currentColour(), edit.colour && !(*edit.colour == currentColour())};
    if (colour.swapped) {
        currentImage->color = *edit.colour;
        selectGroupOfCurrentColour();
    }
    return this->edit(shapeRequest(edit));
}

std::size_t VoxelManager::selectionCount() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    return tools ? tools->selection().size() : 0;
}

void VoxelManager::deleteSelection() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return;
    EditRequest request(EditKind::Erase, tools->selection());
    request.mirrored = false;
    edit(request);
    tools->clearSelection();
}

void VoxelManager::paintSelection() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return;
    EditRequest request(EditKind::Paint, tools->selection());
    request.mirrored = false;
    edit(request);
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
CW_SHAPE_CONTROL(chooseSelect)
CW_SHAPE_CONTROL(clearSelection)
#undef CW_SHAPE_CONTROL

}  // namespace cw
