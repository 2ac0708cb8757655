// The tool shapes beside the editor's modes: the mode (draw, erase, paint) says what a gesture
// does, the shape how much it covers. Single is the tap handler's own one block (with a brush
// of 1, 2, 3 or 5 cells a side for taps); box, line and extrude are one-finger drags that start
// on a block's face or on the grid, and fill is a tap. While a shape other than single is
// chosen (or a brush above 1), this component takes the editor's taps instead of the tap
// handler: a press on a face or a grid cell becomes the shape's drag (GlobalValues::
// isShapeDragging keeps the camera from turning with it), a press elsewhere is the camera's,
// and a second finger cancels the shape. The release makes one change (VoxelManager::
// applyShapeEdit, through the editor's edit plan): one undo step, mirrored, in the order
// editCells gives.
// While a drag runs, pending() holds the cells the release would change; while the mouse
// hovers, what a press there would start with (a brush's square, a box's or a line's first
// cell, a fill's region, the blocks an extrude would pull); ShapePreview draws them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "editor/ModelChange.h"
#include "editor/Modes.h"
#include "editor/tools/ShapeEdit.h"
#include "editor/tools/ShapeGeometry.h"
#include "platform/core/Component.h"
#include "editor/BlockId.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace cw {

class VoxelManager;

enum class ToolShape { Single, Box, Line, Fill, Extrude, Select };
// "single", "box", "line", "fill", "extrude", "select"
const char* toolShapeName(ToolShape t);
std::optional<ToolShape> toolShapeNamed(std::string_view name);

class ShapeTools : public engine::Cloneable<ShapeTools> {
public:
    static constexpr int kBrushSizes[4] = {1, 2, 3, 5};

    engine::Ref<VoxelManager> editor;  // scene
    shapes::Footprint footprint;       // scene: the grid's cells; shapes leave out the others
    engine::ObjectRef chooser;         // scene, optional: the panel of shapes and brushes
    engine::ObjectRef chooserButton;   // scene, optional: the toolbar control that opens it
    engine::ObjectRef selectionBar;    // scene, optional: shown while something is selected
    ToolShape tool = ToolShape::Single;
    int brush = 1;

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    void onDestroy() override;

    // What the chooser's controls do (through VoxelManager's rows of the operation table). The
    // chooser opens (and shuts) from its button in the top bar; a choice shuts it, so any shape
    // or brush is two taps away.
    void openShapeChooser();
    void closeShapeChooser();
    void chooseSingle() { setTool(ToolShape::Single); }
    void chooseBox() { setTool(ToolShape::Box); }
    void chooseLine() { setTool(ToolShape::Line); }
    void chooseFill() { setTool(ToolShape::Fill); }
    void chooseExtrude() { setTool(ToolShape::Extrude); }
    void chooseSelect() { setTool(ToolShape::Select); }
    void brush1() { setBrush(1); }
    void brush2() { setBrush(2); }
    void brush3() { setBrush(3); }
    void brush5() { setBrush(5); }
    void nextBrush();      // 1, 2, 3, 5, 1 ...
    void previousBrush();  // 5, 3, 2, 1, 5 ...
    void setTool(ToolShape t);
    void setBrush(int size);  // std::invalid_argument for a size not in kBrushSizes

    // The chooser button's caption and the marks on the chosen shape and brush.
    void refreshLook();

    // True while taps and drags on the view are this component's, not the tap handler's.
    bool takesTaps() const;
    bool dragging() const { return drag_.has_value(); }
    // The cells the release would change, images and all, in the order they change.
    const ShapeEdit& pending() const { return pending_; }
    std::uint64_t pendingVersion() const { return pendingVersion_; }  // changes with pending()

    // The selection (the select tool's): cells of blocks in the model root's frame, each once.
    // A box drag on the grid takes every block standing over its rectangle, at any height; a
    // drag from a face, the blocks of that face's layer within it; a tap on a block, its blocks
    // of the same colour joined face to face (each met with the last as `combine` says). A
    // drag that starts on a selected block moves it along the ground instead, as one change
    // on release (VoxelManager::carrySelection), the preview showing where it lands. Blocks
    // that go (an erase, an undo) leave it.
    const std::vector<glm::vec3>& selection();
    std::uint64_t selectionVersion() const { return selectionVersion_; }
    void setSelection(std::vector<glm::vec3> cells);
    void clearSelection() {
        pasting_ = false;
        setSelection({});
    }
    // After a carry of the selection that made one change: undoing that change brings the
    // selection back to the cells the blocks left, redoing it to the cells they went to,
    // until the selection is set otherwise.
    void noteCarry(std::vector<glm::vec3> from, std::vector<glm::vec3> to);
    // Taps place the clipboard (VoxelManager::pasteAt) until clearSelection or another tool;
    // meanwhile the clipboard's blocks follow the pointer (or the finger) as the preview, on
    // the cell or face under it, where a tap would place them.
    void startPasting();
    bool pasting() const { return pasting_; }
    // The clipboard's blocks: read from the setting "clipboard" once, then kept with it.
    const Clip& clip();
    void setClip(Clip c) { clip_ = std::move(c); }

    // How the next box or tap selection meets the selection there is: it replaces it, adds
    // to it or takes its blocks out of it. The controls (selectAdd, selectSubtract) switch
    // their way on, or off again; at a desk Shift held while selecting adds, Ctrl held takes
    // out, whatever the controls say.
    enum class Combine { Replace, Add, Subtract };
    Combine combine = Combine::Replace;
    void selectAdd();
    void selectSubtract();
    // `cells` met with the selection the way `how` says, each cell once, the selection's own
    // first in their order.
    std::vector<glm::vec3> combined(std::vector<glm::vec3> cells, Combine how);

    // What lies under a screen point, for the shapes: a block's face or a grid cell.
    struct Aim {
        enum class Kind { None, Face, Grid };
        Kind kind = Kind::None;
        shapes::Cell block{0};         // Face: the block's cell
        shapes::Cell normal{0, 1, 0};  // the face's normal; the grid's is up
        shapes::Cell cell{0};          // Grid: the cell on the grid (y = 0)
        BlockId blockRef;  // Face: the block itself
    };
    Aim aimAt(glm::vec2 pixel);
    // The cells a select gesture pressed at `press` and held at `pixel` takes.
    std::vector<glm::vec3> selectCells(const Aim& press, glm::vec2 pixel);
    // The shift in whole cells of a drag of the selection pressed at `startPixel` on `press`
    // (a face of a selected block) and held at `pixel`: along the level plane through the
    // pressed point.
    shapes::Cell moveShift(const Aim& press, glm::vec2 startPixel, glm::vec2 pixel);

    // The edit a gesture of `shape` in the editor's mode makes, pressed at `press` and released
    // (or now held) at `pixel`, before its mirror images; an empty edit, with `refusal` set
    // to the alert to show when there is one, when it changes nothing.
    struct Plan {
        ShapeEdit edit;
        std::string refusal;
        // A box: its corner cells, the first at the press.
        std::optional<std::pair<shapes::Cell, shapes::Cell>> box;
    };
    Plan plan(ToolShape shape, const Aim& press, glm::vec2 pixel);
    // The cells an edit changes in the model as it stands, in order (the editor's plan of it,
    // VoxelManager::planEdit): each of its cells in the footprint followed by its mirror
    // images, without repeats, only those the action can change (adds into free cells, erases
    // and paints of blocks, a paint only of blocks of another colour).
    std::vector<glm::vec3> editCells(const ShapeEdit& edit);
    // The edit without its cells outside the footprint.
    ShapeEdit onTheGrid(ShapeEdit edit) const;

    // The height handle of the box just drawn (model root's frame: the cell over the middle of
    // its top layer), while it is the last change and the box shape is still chosen: a drag
    // that starts on it raises the box by whole layers, one more change.
    std::optional<glm::vec3> handle() const;
    // A press within three quarters of a cell of the handle on screen (at least this many
    // pixels) takes it; a cell beside the box keeps its own taps.
    static constexpr float kLeastHandleReach = 20.0f;

private:
    struct Drag {
        ToolShape shape;
        Aim press;
        glm::vec2 startPixel{0.0f};
        glm::vec2 lastPixel{0.0f};
        bool raising = false;  // from the height handle
        bool moving = false;   // from a selected block: the selection moves
        shapes::Cell shift{0};  // moving: the shift shown
    };
    // A box drawn in draw mode, for its handle: corners (b in the top layer), the layer's
    // normal, and the history's length just after it.
    struct LastBox {
        shapes::Cell a, b, normal;
        std::size_t undo = 0;
    };
    Plan raisePlan(glm::vec2 pixel);
    bool onHandle(glm::vec2 pixel);
    void startDrag(const Aim& press, glm::vec2 pixel);
    void showSelecting(glm::vec2 pixel);
    void showMoving(glm::vec2 pixel);
    void hoverPaste(glm::vec2 pixel);
    // The model root's ray under a screen pixel.
    bool rootRay(glm::vec2 pixel, glm::vec3& origin, glm::vec3& direction);
    Combine heldCombine() const;
    // The selection bar while there is a selection, or a clipboard to paste with the select
    // tool chosen (Paste alone then).
    void showBar();
    void cancel();
    void finish(glm::vec2 pixel);
    void brushTap(glm::vec2 pixel);
    void hoverBrush(glm::vec2 pixel);
    // A shape other than single (and not select) under a resting mouse: what a press there
    // would start (ShapePreview draws it); the tap handler's single-block preview stays off.
    void hoverShape(glm::vec2 pixel);
    // Whether a press on `a` starts the chosen shape's gesture.
    bool startsOn(const Aim& a) const;
    void setPending(ShapeEdit edit);
    void clearPending();
    // The cell a gesture starts from: the cell in front of the face for an add, the block
    // itself for an erase or a paint; on the grid, the grid cell.
    shapes::Cell anchorOf(const Aim& a) const;
    int layerAxis(const Aim& a) const;
    ShapeEdit::Action action() const;

    std::optional<Drag> drag_;
    std::optional<LastBox> lastBox_;
    ShapeEdit pending_;
    std::uint64_t pendingVersion_ = 1;
    // The hover that pending_ was made for, so a still mouse computes nothing.
    std::optional<std::pair<shapes::Cell, shapes::Cell>> hovered_;
    std::vector<glm::vec3> selection_;
    std::uint64_t selectionVersion_ = 1;
    bool selectionStale_ = false;  // the model changed since the selection was checked
    int modelChangesId_ = 0;
    bool pasting_ = false;
    std::optional<Clip> clip_;
    struct CarryNote {
        std::vector<glm::vec3> from, to;
        std::size_t undo = 0;  // the history's undo count just after the carry
    };
    std::optional<CarryNote> carry_;
    std::optional<Direction> lastDirection_;  // of the last change told
};

}  // namespace cw
