/*
 * Turns pointer input into shape edits, selections, pastes and moves of the selection. A pixel
 * becomes an Aim (a block's face, a cell of the grid, or nothing), and plan() turns the press's
 * Aim and the current pixel into the cells of an edit. The same plan serves the preview, kept in
 * pending_ with a version that grows when it changes, and the release, where finish() hands it to
 * the editor. onUpdate drives all this: a running drag comes first, then pasting, then the brush,
 * then new presses and hovering. The selection is corrected lazily, when selection() is next
 * called after a model change.
 */
#include "editor/tools/ShapeTools.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/GlobalValues.h"
#include "editor/AlertTexts.h"
#include "editor/EditorLayers.h"
#include "editor/EditPlan.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;
using shapes::Cell;

namespace {

using alerts::kFillOpen;
using alerts::kOutsideGrid;
using alerts::kSameColour;

// Neighbour directions by face, in the cube mesh's triangle order (two triangles a face).
const Cell kFaceNormals[6] = {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

// Used against two measures, both for a ray of unit length: in onPlane the cosine between ray and
// normal, in alongLine the squared sine between ray and line. There it cuts off at a sine of
// 0.001, about 0.06 degrees.
constexpr float kParallel = 1e-6f;

// A pointer ray in the model root's frame, where one unit is one cell. The direction is kept at
// unit length.
struct RootRay {
    glm::vec3 origin, direction;
};

// Where the ray meets the plane through `point` across `normal`, if ahead of it.
std::optional<glm::vec3> onPlane(const RootRay& r, glm::vec3 point, glm::vec3 normal) {
    // The share of the ray's direction that runs along the normal. Near zero the ray glides beside
    // the plane, and the division below would give a huge or meaningless distance.
    const float along = glm::dot(r.direction, normal);
    if (std::abs(along) < kParallel) return std::nullopt;
    const float t = glm::dot(point - r.origin, normal) / along;
    if (t < 0.0f) return std::nullopt;
    return r.origin + t * r.direction;
}

// How far along the line (point + t * dir, dir a unit vector) the ray passes closest.
std::optional<float> alongLine(const RootRay& r, glm::vec3 point, glm::vec3 dir) {
    // The usual closest points of two lines, with dir of length 1. For the line up from (0, 0, 0)
    // and a ray from (0, 3, -5) along (0, 0, 1): w = (0, -3, 5), b = 0, c = 1, d = -3, e = 5, so t
    // = 3, the height at which the ray passes. The result may be negative, which an inward extrude
    // relies on.
    const glm::vec3 w = point - r.origin;
    const float b = glm::dot(dir, r.direction), c = glm::dot(r.direction, r.direction);
    const float d = glm::dot(dir, w), e = glm::dot(r.direction, w);
    const float denom = c - b * b;
    if (denom < kParallel) return std::nullopt;  // looking straight along the line
    return (b * e - c * d) / denom;
}

}  // namespace

// These lower-case names are also the key for toolShapeNamed, and refreshLook builds the chooser's
// object names from them, so a changed name must be changed in the scene as well.
const char* toolShapeName(ToolShape t) {
    switch (t) {
        case ToolShape::Single:
            return "single";
        case ToolShape::Box:
            return "box";
        case ToolShape::Line:
            return "line";
        case ToolShape::Fill:
            return "fill";
        case ToolShape::Extrude:
            return "extrude";
        case ToolShape::Select:
            return "select";
    }
    return "single";
}

// Compares with toolShapeName's own results, so the two cannot drift apart; a new shape has to be
// added to this list to be found. The match is exact, so "Box" gives nothing.
std::optional<ToolShape> toolShapeNamed(std::string_view name) {
    for (ToolShape t : {ToolShape::Single, ToolShape::Box, ToolShape::Line, ToolShape::Fill,
                        ToolShape::Extrude, ToolShape::Select})
        if (name == toolShapeName(t)) return t;
    return std::nullopt;
}

void ShapeTools::openShapeChooser() {
    if (!chooser) return;
    chooser->setActive(!chooser->activeSelf());
}

void ShapeTools::closeShapeChooser() {
    if (chooser && chooser->activeSelf()) chooser->setActive(false);
}

// cancel() comes first, so a drag begun with the old tool cannot be finished with the new one.
// Choosing a tool also ends pasting.
void ShapeTools::setTool(ToolShape t) {
    cancel();
    pasting_ = false;
    tool = t;
    closeShapeChooser();
    refreshLook();
}

void ShapeTools::refreshLook() {
    std::string name = toolShapeName(tool);
    // Plain letter arithmetic: 'b' - 'a' + 'A' is 'B'. It holds because the names start with a
    // lower-case ASCII letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');  // "Box"
    if (chooserButton)
        if (GameObject* caption = chooserButton->findChild("caption"))
            if (auto* text = caption->getComponent<engine::Text>()) {
                // The brush counts for single taps only.
                const std::string shown = tool == ToolShape::Single && brush > 1
                                              ? "Brush " + std::to_string(brush)
                                              : name;
                if (text->text() != shown) text->setText(shown);
            }
    if (selectionBar)
        for (const auto& row : selectionBar->children())
            for (const auto& option : row->children()) {
                // Neither option is outlined while combine is Replace, which is how the bar shows
                // that a new selection takes the old one's place.
                const bool on = (option->name() == "selectAdd" && combine == Combine::Add) ||
                                (option->name() == "selectSubtract" && combine == Combine::Subtract);
                if (auto* outline = option->getComponent<engine::Outline>();
                    outline && outline->enabled() != on)
                    outline->setEnabled(on);
            }
    if (!chooser) return;
    // Two options can be outlined at once, one for the shape and one for the brush, for example
    // "chooseBox" and "brush3". The brush size stays marked while another shape is in use.
    const std::string chosen = "choose" + name, sized = "brush" + std::to_string(brush);
    for (const auto& option : chooser->children())
        if (auto* outline = option->getComponent<engine::Outline>()) {
            const bool on = option->name() == chosen || option->name() == sized;
            if (outline->enabled() != on) outline->setEnabled(on);
        }
}

// The size is checked before anything is touched, so a refused size leaves brush and preview as
// they were. The preview is dropped because it was made for the old size; the next hover makes a
// new one.
void ShapeTools::setBrush(int size) {
    if (std::find(std::begin(kBrushSizes), std::end(kBrushSizes), size) == std::end(kBrushSizes))
        throw std::invalid_argument("ShapeTools::setBrush(): no brush of " + std::to_string(size) +
                                    " (1, 2, 3 or 5)");
    brush = size;
    clearPending();
    closeShapeChooser();
    refreshLook();
}

void ShapeTools::nextBrush() {
    // Steps through the sizes and wraps round: from 2 to 3, from 5 to 1. A brush that is not in
    // the list also goes to the first size.
    const auto* it = std::find(std::begin(kBrushSizes), std::end(kBrushSizes), brush);
    setBrush(it == std::end(kBrushSizes) || it + 1 == std::end(kBrushSizes) ? kBrushSizes[0]
                                                                            : *(it + 1));
}

void ShapeTools::previousBrush() {
    // The same walk backwards: from 3 to 2, from 1 to 5. Index 3 is the last entry, so it has to
    // follow if the list of sizes changes length.
    const auto* it = std::find(std::begin(kBrushSizes), std::end(kBrushSizes), brush);
    setBrush(it == std::begin(kBrushSizes) || it == std::end(kBrushSizes) ? kBrushSizes[3]
                                                                          : *(it - 1));
}

// Tells whether a tap belongs to the shape tools or to the ordinary one-block tap. The order of
// the tests matters: picking a colour wins even over pasting, and selecting or pasting is settled
// before the mode is looked at. A single block with brush 1 is left to the ordinary tap.
bool ShapeTools::takesTaps() const {
    if (!editor) return false;
    const VoxelManager& vm = *editor;
    // The pick-colour tool takes taps whatever the shape; multipleColor does nothing anyway.
    if (vm.pickToolActive()) return false;
    if (tool == ToolShape::Select || pasting_) return true;  // selecting changes no block, in any mode
    if (vm.currentMode == Modes::multipleColor) return false;
    return tool != ToolShape::Single || brush > 1;
}

ShapeEdit::Action ShapeTools::action() const {
    switch (editor->currentMode) {
        case Modes::Erase:
            return ShapeEdit::Action::Erase;
        case Modes::singleBlockColor:
            return ShapeEdit::Action::Paint;
        default:
            return ShapeEdit::Action::Add;
    }
}

// The cell a gesture starts from. On the top face of block (2, 0, 3), with normal (0, 1, 0),
// adding starts at (2, 1, 3), while erasing and painting start at (2, 0, 3) itself.
Cell ShapeTools::anchorOf(const Aim& a) const {
    if (a.kind == Aim::Kind::Grid) return a.cell;
    return action() == ShapeEdit::Action::Add ? a.block + a.normal : a.block;
}

int ShapeTools::layerAxis(const Aim& a) const { return shapes::axisOf(a.normal); }

// Blocks are asked before the grid, so a block in front hides the grid behind it. A grid aim
// leaves the normal as Aim initialises it, and layerAxis and plan read that normal too.
ShapeTools::Aim ShapeTools::aimAt(glm::vec2 pixel) {
    Aim a;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam || !editor) return a;
    VoxelManager& vm = *editor;
    auto& physics = world().get<engine::Physics>();
    const engine::Ray ray = cam->screenPointToRay(pixel);
    if (auto hit = vm.castBlocks(ray)) {
        // A hit without a face gives no normal to build on, so it counts as aiming at nothing; the
        // grid behind is not tried.
        if (hit->face < 0) return a;
        a.kind = Aim::Kind::Face;
        a.block = shapes::cellAt(vm.cellOf(hit->block));
        a.normal = kFaceNormals[hit->face];
        a.blockRef = hit->block;
        return a;
    }
    if (auto hit = physics.raycast(ray, layerMask(kGridLayer))) {
        const glm::vec3 local = vm.character->transform().inverseTransformPoint(hit->point);
        a.kind = Aim::Kind::Grid;
        // floor and not a plain cast: x = -0.3 lies in cell -1, while a cast would cut it to 0 and
        // make the cells around the origin twice as wide.
        a.cell = {static_cast<int>(std::floor(local.x)), 0, static_cast<int>(std::floor(local.z))};
    }
    return a;
}

// Works out the edit for a press and the pointer's present place without changing the model, so it
// can run at each move of a drag. The action is filled in even when the cells stay empty, and
// refusal carries the text finish() shows when the shape cannot be made.
ShapeTools::Plan ShapeTools::plan(ToolShape shape, const Aim& press, glm::vec2 pixel) {
    Plan p;
    p.edit.action = action();
    if (press.kind == Aim::Kind::None || !editor) return p;
    VoxelManager& vm = *editor;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return p;
    const engine::Ray worldRay = cam->screenPointToRay(pixel);
    const engine::Transform& root = vm.character->transform();
    RootRay ray{root.inverseTransformPoint(worldRay.origin), {}};
    // The direction comes from two transformed points, since only points are converted here; the
    // root's shift cancels in the difference. Normalising removes its scale, so distances along
    // the ray count in cells.
    ray.direction = glm::normalize(
        root.inverseTransformPoint(worldRay.origin + worldRay.direction) - ray.origin);
    const Cell anchor = anchorOf(press);
    const int axis = layerAxis(press);
    const glm::vec3 normal(press.normal);
    // The surface the press was on: the face's plane, or the grid's half a block down.
    const glm::vec3 surface = press.kind == Aim::Kind::Face
                                  ? shapes::positionOf(press.block) + 0.5f * normal
                                  : glm::vec3(0.0f, -0.5f, 0.0f);
    auto put = [&](const std::vector<Cell>& cells) {
        for (const Cell& c : cells) p.edit.cells.push_back(shapes::positionOf(c));
    };
    auto endOnSurface = [&]() -> Cell {
        const auto at = onPlane(ray, surface, normal);
        Cell end = at ? shapes::cellAt(*at) : anchor;
        // The surface is the border between two layers, where rounding could pick either one.
        // Taking the anchor's coordinate keeps the gesture in the layer it began in.
        end[axis] = anchor[axis];
        return end;
    };
    // Gathers the cells of one group in a set first, so that a flood through the group can test
    // each neighbour with a lookup.
    auto groupCells = [&](const GameObject& group) {
        auto cells = std::make_shared<shapes::CellSet>();
        vm.blocks().forEachPosition(static_cast<std::size_t>(vm.groupIndex(group)),
                                    [&](const glm::vec3& p) { cells->insert(shapes::cellAt(p)); });
        return cells;
    };
    auto occupied = [&vm](const Cell& c) {
        return static_cast<bool>(vm.blockAtCell(shapes::positionOf(c)));
    };
    // The press is kept for the whole drag while the model may change under it, so the block is
    // looked up in the store before its group is asked for.
    auto pressedGroup = [&vm](const Aim& a) -> GameObject* {
        return vm.store().contains(a.blockRef) ? &vm.groupOf(a.blockRef) : nullptr;
    };

    switch (shape) {
        case ToolShape::Single:
            put(shapes::brushCells(anchor, brush, axis));
            break;
        case ToolShape::Box: {
            const Cell end = endOnSurface();
            put(shapes::boxOnLayer(anchor, end, axis));
            // Remembered with the plan so that finish() can hang the height handle on the box once
            // it has been applied.
            p.box = {anchor, end};
            break;
        }
        case ToolShape::Line: {
            // A line may end on another block or on the grid, out of the layer it started in. Only
            // when the pointer is over nothing does the end fall back to the surface pressed.
            const Aim release = aimAt(pixel);
            put(shapes::lineCells(anchor, release.kind == Aim::Kind::None ? endOnSurface()
                                                                          : anchorOf(release)));
            break;
        }
        case ToolShape::Fill: {
            if (p.edit.action == ShapeEdit::Action::Add) {
                // The highest layer that holds a block, 0 for an empty model. It is the limit that
                // lets an upright fill stop climbing when nothing closes it.
                int ceiling = 0;
                const auto model = vm.blocks();
                for (std::size_t g = 0; g < model.groupCount(); ++g)
                    model.forEachPosition(g, [&](const glm::vec3& q) {
                        ceiling = std::max(ceiling, shapes::cellAt(q).y);
                    });
                const shapes::LayerFill fill =
                    shapes::layerFill(anchor, axis, occupied, footprint, ceiling);
                if (!fill.closed) {
                    p.refusal = kFillOpen;
                    return p;
                }
                put(fill.cells);
                break;
            }
            // Erasing and painting fills spread through blocks of the pressed block's group, so
            // without such a block the edit stays empty, and no refusal is given.
            if (press.kind != Aim::Kind::Face || !pressedGroup(press)) return p;
            GameObject& group = *pressedGroup(press);
            // The pressed group is the current colour already, so painting would change nothing.
            // While isColorFirstTime is set, currentParent does not count as the current colour;
            // editCells follows the same rule.
            if (p.edit.action == ShapeEdit::Action::Paint && &group == vm.currentParent.get() &&
                !vm.isColorFirstTime) {
                p.refusal = kSameColour;
                return p;
            }
            const auto same = groupCells(group);
            put(shapes::connectedBlocks(press.block,
                                        [&](const Cell& c) { return same->count(c) > 0; }));
            break;
        }
        case ToolShape::Extrude: {
            if (press.kind != Aim::Kind::Face || !pressedGroup(press)) return p;
            // Measured along the normal from the middle of the pressed face: a pull to 1.4 gives
            // one layer, 0.4 gives none, and a push to -1.6 takes two layers away.
            const auto depth = alongLine(ray, surface, normal);
            if (!depth) return p;
            const int cells = static_cast<int>(std::lround(*depth));
            if (cells == 0) return p;
            GameObject& group = *pressedGroup(press);
            const auto same = groupCells(group);
            const std::vector<Cell> faces = shapes::extrudeFaces(
                press.block, press.normal, [&](const Cell& c) { return same->count(c) > 0; },
                occupied);
            // The direction of the pull decides, not the editor's mode: outwards adds and inwards
            // erases, even in paint mode.
            p.edit.action = cells > 0 ? ShapeEdit::Action::Add : ShapeEdit::Action::Erase;
            if (cells > 0) {
                const int i = vm.groupIndex(group);
                // New blocks take the colour of the group they grow from, not the one currently
                // chosen, so the extruded body stays in one colour.
                if (i >= 0) p.edit.colour = vm.colorList.at(static_cast<std::size_t>(i));
            }
            put(shapes::extrudeCells(faces, press.normal, cells));
            break;
        }
        case ToolShape::Select:
            break;  // selecting edits nothing: selectCells
    }
    return p;
}

// Gives the positions a select gesture covers, by one of three rules: a press on the grid takes
// whole columns, a tap on a block takes its connected group, and a drag from a face takes a
// rectangle in one layer. Unlike anchorOf, it starts from the block itself in every mode.
std::vector<glm::vec3> ShapeTools::selectCells(const Aim& press, glm::vec2 pixel) {
    std::vector<glm::vec3> out;
    engine::Camera* cam = engine::Camera::main(world());
    if (press.kind == Aim::Kind::None || !editor || !cam) return out;
    VoxelManager& vm = *editor;
    const engine::Ray worldRay = cam->screenPointToRay(pixel);
    const engine::Transform& root = vm.character->transform();
    RootRay ray{root.inverseTransformPoint(worldRay.origin), {}};
    ray.direction = glm::normalize(
        root.inverseTransformPoint(worldRay.origin + worldRay.direction) - ray.origin);
    const Cell anchor = press.kind == Aim::Kind::Face ? press.block : press.cell;
    const int axis = layerAxis(press);
    const glm::vec3 normal(press.normal);
    const glm::vec3 surface = press.kind == Aim::Kind::Face
                                  ? shapes::positionOf(press.block) + 0.5f * normal
                                  : glm::vec3(0.0f, -0.5f, 0.0f);
    const auto at = onPlane(ray, surface, normal);
    Cell end = at ? shapes::cellAt(*at) : anchor;
    end[axis] = anchor[axis];
    if (press.kind == Aim::Kind::Grid) {
        // Every block standing over the rectangle, whatever its height.
        const int x0 = std::min(anchor.x, end.x), x1 = std::max(anchor.x, end.x);
        const int z0 = std::min(anchor.z, end.z), z1 = std::max(anchor.z, end.z);
        const auto model = vm.blocks();
        for (std::size_t g = 0; g < model.groupCount(); ++g)
            model.forEachPosition(g, [&](const glm::vec3& c) {
                const Cell k = shapes::cellAt(c);
                if (k.x >= x0 && k.x <= x1 && k.z >= z0 && k.z <= z1) out.push_back(c);
            });
        return out;
    }
    // Decided by cells, not by pixels: a drag that comes back to the pressed block counts as a tap
    // again.
    if (end == anchor) {
        // A tap on a block: its colour's blocks joined to it face to face.
        if (!vm.store().contains(press.blockRef)) return out;
        shapes::CellSet same;
        vm.blocks().forEachPosition(vm.store().groupOf(press.blockRef),
                                    [&](const glm::vec3& p) { same.insert(shapes::cellAt(p)); });
        for (const Cell& c : shapes::connectedBlocks(
                 press.block, [&](const Cell& k) { return same.count(k) > 0; }))
            out.push_back(shapes::positionOf(c));
        return out;
    }
    // A drag from a face: the blocks of its layer within the rectangle.
    for (const Cell& c : shapes::boxOnLayer(anchor, end, axis))
        if (vm.blockAtCell(shapes::positionOf(c))) out.push_back(shapes::positionOf(c));
    // Empty cells of the rectangle were skipped, and colour plays no part here, in contrast to the
    // tap above.
    return out;
}

// The selection with lost blocks removed. A model change only sets selectionStale_, and the work
// is done here at the next call, so read the version after calling this, never before.
const std::vector<glm::vec3>& ShapeTools::selection() {
    if (selectionStale_ && editor) {
        selectionStale_ = false;
        if (carry_ && lastDirection_) {
            // The carry taken back, or done again: the selection goes with its blocks.
            const std::size_t undo = editor->history.undoCount();
            // carry_->undo is the undo count with the carry as the newest step. If that was 5, an
            // undo that leaves 4 brings back the cells it came from, and a step forward that
            // arrives at 5 selects the cells it went to. Other counts leave the selection to the
            // pruning below.
            const bool back = *lastDirection_ == Direction::Backward && undo + 1 == carry_->undo;
            const bool again = *lastDirection_ == Direction::Forward && undo == carry_->undo;
            if (back || again) {
                selection_ = back ? carry_->from : carry_->to;
                ++selectionVersion_;
            }
        }
        const std::size_t before = selection_.size();
        std::erase_if(selection_,
                      [this](const glm::vec3& c) { return !editor->blockAtCell(c); });
        if (selection_.size() != before) ++selectionVersion_;
    }
    return selection_;
}

// Call it once the carry is in the history, because the undo count read here has to include it. It
// must also come after setSelection, which drops the note.
void ShapeTools::noteCarry(std::vector<glm::vec3> from, std::vector<glm::vec3> to) {
    if (!editor) return;
    carry_ = CarryNote{std::move(from), std::move(to), editor->history.undoCount()};
}

// A new selection cuts the tie to an earlier carry, even when it is empty. Going from empty to
// empty leaves the version alone, so nothing is drawn again for a tap that selects nothing twice.
void ShapeTools::setSelection(std::vector<glm::vec3> cells) {
    carry_.reset();
    if (cells.empty() && selection_.empty()) return;
    selection_ = std::move(cells);
    selectionStale_ = false;
    ++selectionVersion_;
}

// With A and B selected and B and C given, Add returns A, B, C and Subtract returns A. The old
// order is kept and no cell comes in twice. Membership is tested on whole-number cells, so tiny
// differences in the positions do not matter.
std::vector<glm::vec3> ShapeTools::combined(std::vector<glm::vec3> cells, Combine how) {
    if (how == Combine::Replace) return cells;
    std::vector<glm::vec3> out = selection();
    shapes::CellSet taken;
    if (how == Combine::Add) {
        for (const glm::vec3& c : out) taken.insert(shapes::cellAt(c));
        for (const glm::vec3& c : cells)
            if (taken.insert(shapes::cellAt(c)).second) out.push_back(c);
        return out;
    }
    for (const glm::vec3& c : cells) taken.insert(shapes::cellAt(c));
    std::erase_if(out, [&](const glm::vec3& c) { return taken.count(shapes::cellAt(c)) > 0; });
    return out;
}

// A held key overrides the choice made on the bar for as long as it is down, and shift wins when
// both are held. finish() asks at the release, so the key may be pressed during the drag.
ShapeTools::Combine ShapeTools::heldCombine() const {
    const auto held = world().get<engine::Input>().heldModifiers();
    if (held.shift) return Combine::Add;
    if (held.ctrl) return Combine::Subtract;
    return combine;
}

void ShapeTools::selectAdd() {
    // A second press switches back to Replace. Add and Subtract share one variable, so choosing
    // one ends the other.
    combine = combine == Combine::Add ? Combine::Replace : Combine::Add;
    refreshLook();
}

void ShapeTools::selectSubtract() {
    combine = combine == Combine::Subtract ? Combine::Replace : Combine::Subtract;
    refreshLook();
}

void ShapeTools::startPasting() {
    cancel();
    pasting_ = true;
}

// Gives a pointer ray in the root's frame. On false the two results are left untouched, so the
// caller must not use them.
bool ShapeTools::rootRay(glm::vec2 pixel, glm::vec3& origin, glm::vec3& direction) {
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam || !editor || !editor->character) return false;
    const engine::Ray worldRay = cam->screenPointToRay(pixel);
    const engine::Transform& root = editor->character->transform();
    origin = root.inverseTransformPoint(worldRay.origin);
    direction =
        glm::normalize(root.inverseTransformPoint(worldRay.origin + worldRay.direction) - origin);
    return true;
}

// The whole-cell shift of a dragged selection, always level. If the press met the face at (2.5,
// 1.5, 3.5) and the pointer now meets that height at (4.2, 1.5, 3.4), the difference (1.7, 0,
// -0.1) rounds to (2, 0, 0). When either ray misses its plane, for instance when pointing above
// the horizon, the shift is zero.
Cell ShapeTools::moveShift(const Aim& press, glm::vec2 startPixel, glm::vec2 pixel) {
    RootRay from{}, now{};
    if (!rootRay(startPixel, from.origin, from.direction) ||
        !rootRay(pixel, now.origin, now.direction))
        return Cell{0};
    // Where the press met the face, and the level plane through that point.
    const glm::vec3 normal(press.normal);
    // The start is worked out from the first pixel and not from the block's centre, so a selection
    // gripped near a block's edge does not jump at the first movement.
    const auto start = onPlane(from, shapes::positionOf(press.block) + 0.5f * normal, normal);
    if (!start) return Cell{0};
    const auto at = onPlane(now, *start, {0.0f, 1.0f, 0.0f});
    if (!at) return Cell{0};
    const glm::vec3 d = *at - *start;
    return {static_cast<int>(std::lround(d.x)), 0, static_cast<int>(std::lround(d.z))};
}

void ShapeTools::showMoving(glm::vec2 pixel) {
    const Cell shift = moveShift(drag_->press, drag_->startPixel, pixel);
    // Most pointer moves stay within the same cell, and planning the carry again would give the
    // same result.
    if (shift == drag_->shift && !pending_.empty()) return;
    drag_->shift = shift;
    // The blocks where the release would put them (mirror images too), in their colours;
    // nothing where it would be refused, the selection framed where it is.
    ShapeEdit edit;
    edit.action = ShapeEdit::Action::Add;
    if (shift != Cell{0}) {
        VoxelManager::CarryPlan plan = editor->planCarry(shapes::Carry::Shift, shift);
        for (const Cell& c : plan.to) edit.cells.push_back(shapes::positionOf(c));
        edit.colours = std::move(plan.colours);
    }
    pending_ = std::move(edit);
    ++pendingVersion_;
}

// Previews a paste under the pointer. The target is the cell in front of a face in every mode,
// while anchorOf would give the block itself when erasing or painting.
void ShapeTools::hoverPaste(glm::vec2 pixel) {
    const Aim a = aimAt(pixel);
    if (a.kind == Aim::Kind::None) {
        if (!pending_.empty() || hovered_) clearPending();
        return;
    }
    const Cell at = a.kind == Aim::Kind::Grid ? a.cell : a.block + a.normal;
    // The second half of the key, elsewhere the face's normal, is left zero: the same target cell
    // gives the same paste, whichever face it was reached from.
    const std::pair<Cell, Cell> key{at, Cell{0}};
    if (hovered_ && *hovered_ == key) return;
    // The cells the paste would fill, mirror images included, as planEdit gives them.
    const EditPlan plan = editor->planEdit(editor->pasteRequest(shapes::positionOf(at)));
    ShapeEdit edit;
    edit.action = ShapeEdit::Action::Add;
    edit.cells = plan.cells;
    edit.colours = plan.colours;
    pending_ = std::move(edit);
    ++pendingVersion_;
    // Noted even when the plan came out empty, so a refused place is not planned again each frame.
    // A model change resets it.
    hovered_ = key;
}

// Runs each frame, so objects are switched only when their state differs. The bar shows while
// blocks are selected, or while there is something to paste and the tool is Select or a paste is
// under way.
void ShapeTools::showBar() {
    if (!selectionBar) return;
    const bool some = !selection().empty();
    const bool pastes = (tool == ToolShape::Select || pasting_) && !clip().empty();
    auto setActive = [](GameObject& o, bool on) {
        if (o.activeSelf() != on) o.setActive(on);
    };
    setActive(*selectionBar, some || pastes);
    if (!some && !pastes) return;
    // Without a selection only Paste is there to press (and Clear, which ends pasting).
    for (const auto& row : selectionBar->children()) {
        // A row without a visible control is switched off as a whole, so it takes no part in the
        // bar.
        bool any = false;
        for (const auto& control : row->children()) {
            const bool on = some || control->name() == "pasteClipboard" ||
                            (pasting_ && control->name() == "clearSelection");
            setActive(*control, on);
            any = any || on;
        }
        setActive(*row, any);
    }
}

void ShapeTools::onStart() {
    if (editor)
        modelChangesId_ = editor->modelChanges.subscribe(
            [this](const ModelChange&, Direction direction, bool rebuilt) {
                // Only notes are taken here, and selection() acts on them later. After a rebuild
                // the carry note is dropped, so a later undo cannot swap in its cells.
                selectionStale_ = true;
                lastDirection_ = direction;
                if (rebuilt) carry_.reset();
                hovered_.reset();  // a preview made for the model before
            });
}

// Tests x and z only, since Footprint::contains does not look at height. It removes cells but not
// entries of colours, so it suits plan()'s edits, which have at most one colour for all cells, and
// not pastes or moves.
ShapeEdit ShapeTools::onTheGrid(ShapeEdit edit) const {
    std::erase_if(edit.cells,
                  [this](const glm::vec3& c) { return !footprint.contains(shapes::cellAt(c)); });
    return edit;
}

// The cells a release would really change. The edit passes through the same onTheGrid filter that
// finish() applies and then through the editor's own planning, so the preview and the result
// agree.
std::vector<glm::vec3> ShapeTools::editCells(const ShapeEdit& edit) {
    std::vector<glm::vec3> out;
    if (!editor) return out;
    VoxelManager& vm = *editor;
    const EditPlan plan = vm.planEdit(vm.shapeRequest(onTheGrid(edit)));
    if (plan.kind != EditKind::Paint) return plan.cells;
    // A paint leaves the blocks of the current colour as they are.
    const GameObject* current = vm.isColorFirstTime ? nullptr : vm.currentParent.get();
    for (std::size_t i = 0; i < plan.cells.size(); ++i)
        if (vm.store().contains(plan.blocks[i]) && &vm.groupOf(plan.blocks[i]) != current)
            out.push_back(plan.cells[i]);
    return out;
}

void ShapeTools::setPending(ShapeEdit edit) {
    edit.cells = editCells(edit);
    pending_ = std::move(edit);
    ++pendingVersion_;
}

// The version moves only if something was showing. onUpdate calls this in many idle frames, and a
// new version each time would make the preview draw itself again for nothing.
void ShapeTools::clearPending() {
    if (!pending_.empty()) ++pendingVersion_;
    pending_ = {};
    hovered_.reset();
}

// The first preview is made at once, with the press and the pointer at the same pixel. A refusal
// in the plan is passed over here and only told at the release.
void ShapeTools::startDrag(const Aim& press, glm::vec2 pixel) {
    drag_ = Drag{tool, press, pixel, pixel};
    GlobalValues::isShapeDragging = true;
    hovered_.reset();
    setPending(plan(tool, press, pixel).edit);
}

void ShapeTools::showSelecting(glm::vec2 pixel) {
    // The blocks the release would select, framed as the blocks of an erase are.
    ShapeEdit edit;
    // Paint is chosen for its frames alone. pending_ is set directly because setPending would run
    // the cells through editCells, which drops blocks that already have the current colour.
    edit.action = ShapeEdit::Action::Paint;
    edit.cells = selectCells(drag_->press, pixel);
    pending_ = std::move(edit);
    ++pendingVersion_;
}

// Ends a drag without applying it; finish() uses it as well to tidy up. The global flag is lowered
// only when a drag was running, since only drags raise it here.
void ShapeTools::cancel() {
    if (drag_) GlobalValues::isShapeDragging = false;
    drag_.reset();
    clearPending();
}

// The flag is global and would stay raised after this component is gone. The subscription captures
// `this`, so it has to end here too.
void ShapeTools::onDestroy() {
    cancel();
    if (editor && modelChangesId_) editor->modelChanges.unsubscribe(modelChangesId_);
}

void ShapeTools::finish(glm::vec2 pixel) {
    // A copy, because cancel() empties drag_ on the next line while the rest of the method still
    // needs the press. Clearing first also takes the preview away before the model changes.
    const Drag d = *drag_;
    cancel();
    if (d.moving) {
        const Cell shift = moveShift(d.press, d.startPixel, pixel);
        if (shift != Cell{0}) {
            editor->carrySelection(shapes::Carry::Shift, shift);
            return;
        }
        // Not moved: a tap on the block, which selects as any tap does.
    }
    if (d.shape == ToolShape::Select) {
        setSelection(combined(selectCells(d.press, pixel), heldCombine()));
        return;
    }
    // raisePlan works from lastBox_ and not from the drag, so it still gives its result after
    // cancel().
    Plan p = d.raising ? raisePlan(pixel) : plan(d.shape, d.press, pixel);
    if (!p.refusal.empty()) {
        editor->showAertMessage(p.refusal);
        return;
    }
    // Comparing the undo count before and after tells whether the edit really became a step; an
    // edit that changed nothing must not move the handle.
    const std::size_t before = editor->history.undoCount();
    editor->applyShapeEdit(onTheGrid(p.edit));
    // A box that was drawn gets (or keeps) its height handle.
    if (p.box && p.edit.action == ShapeEdit::Action::Add && editor->history.undoCount() > before)
        lastBox_ =
            LastBox{p.box->first, p.box->second, d.raising ? lastBox_->normal : d.press.normal,
                    editor->history.undoCount()};
}

// Where the height handle stands, or nothing when it should not show. It belongs to the newest
// step only: if the box was step 7, an undo to 6 hides it and a redo to 7 brings it back, while
// undoing a step 8 leaves it hidden, because a redo is still waiting.
std::optional<glm::vec3> ShapeTools::handle() const {
    if (!lastBox_ || !editor || tool != ToolShape::Box || action() != ShapeEdit::Action::Add)
        return std::nullopt;
    const cw::EditHistory& h = editor->history;
    if (h.undoCount() != lastBox_->undo || h.redoCount() != 0) return std::nullopt;
    const int axis = shapes::axisOf(lastBox_->normal);
    // The middle of the rectangle, one cell beyond b along the normal. With a = (0, 0, 0), b = (3,
    // 0, 1) and normal (0, 1, 0) the positions average to (2, 0, 1), and the handle stands at (2,
    // 1, 1).
    glm::vec3 at = 0.5f * (shapes::positionOf(lastBox_->a) + shapes::positionOf(lastBox_->b));
    at[axis] = shapes::positionOf(lastBox_->b + lastBox_->normal)[axis];
    return at;
}

bool ShapeTools::onHandle(glm::vec2 pixel) {
    const auto at = handle();
    engine::Camera* cam = engine::Camera::main(world());
    if (!at || !cam) return false;
    // Within the handle's ball on screen.
    const glm::vec3 centre = editor->character->transform().transformPoint(*at);
    const glm::vec3 s = cam->worldToScreenPoint(centre);
    // A point 0.75 units to the camera's right shows how large the ball looks from here. Far away
    // that shrinks to a few pixels, so kLeastHandleReach keeps the handle easy to hit.
    const glm::vec3 rim = cam->worldToScreenPoint(centre + 0.75f * cam->transform().right());
    const float reach = std::max(kLeastHandleReach, glm::distance(glm::vec2(s), glm::vec2(rim)));
    // A point behind the camera can still project onto the screen, so the depth has to be positive
    // as well.
    return s.z > 0.0f && glm::distance(glm::vec2(s.x, s.y), pixel) <= reach;
}

// The layers a pull on the handle would add on top of the last box. It needs handle() to give a
// place, so it returns an empty plan once another edit has become the newest step.
ShapeTools::Plan ShapeTools::raisePlan(glm::vec2 pixel) {
    Plan p;
    engine::Camera* cam = engine::Camera::main(world());
    const auto at = handle();
    if (!cam || !at) return p;
    const engine::Ray worldRay = cam->screenPointToRay(pixel);
    const engine::Transform& root = editor->character->transform();
    RootRay ray{root.inverseTransformPoint(worldRay.origin), {}};
    ray.direction = glm::normalize(
        root.inverseTransformPoint(worldRay.origin + worldRay.direction) - ray.origin);
    const LastBox& box = *lastBox_;
    const glm::vec3 n(box.normal);
    // Measured from the top faces: a whole cell out is one layer more.
    const auto t = alongLine(ray, *at - 0.5f * n, n);
    const int layers = t ? static_cast<int>(std::lround(*t)) : 0;
    if (layers <= 0) return p;
    const int axis = shapes::axisOf(box.normal);
    Cell from = box.a, to = box.b;
    // Only the new layers are planned. With b at y = 0, an upward normal and 3 layers, the box
    // runs from y = 1 to y = 3. The minus sign of a downward normal works the same way.
    from[axis] = box.b[axis] + box.normal[axis];
    to[axis] = box.b[axis] + box.normal[axis] * layers;
    for (const Cell& c : shapes::boxBetween(from, to))
        p.edit.cells.push_back(shapes::positionOf(c));
    // The first corner stays and the far one moves out, so the handle of the raised box sits on
    // its new top and can be pulled again.
    p.box = {box.a, to};
    return p;
}

void ShapeTools::brushTap(glm::vec2 pixel) {
    const Aim a = aimAt(pixel);
    if (a.kind == Aim::Kind::None) {
        // Only adding says that the tap missed; erasing or painting beside the model stays silent.
        if (action() == ShapeEdit::Action::Add) editor->showAertMessage(kOutsideGrid);
        return;
    }
    // Erasing and painting act on blocks: a tap on the grid alone does nothing, as the tap
    // handler's does.
    if (a.kind == Aim::Kind::Grid && action() != ShapeEdit::Action::Add) return;
    // A paint that changes no block says so (the edit's own alert).
    editor->applyShapeEdit(onTheGrid(plan(ToolShape::Single, a, pixel).edit));
}

void ShapeTools::hoverBrush(glm::vec2 pixel) {
    const Aim a = aimAt(pixel);
    const bool acts = a.kind == Aim::Kind::Face ||
                      (a.kind == Aim::Kind::Grid && action() == ShapeEdit::Action::Add);
    if (!acts) {
        if (!pending_.empty() || hovered_) clearPending();
        return;
    }
    // The normal is part of the key because it sets the plane of the brush. Cell (2, 1, 3) can be
    // reached over the top of (2, 0, 3) or from the side of (1, 1, 3), and a 3 x 3 brush lies flat
    // in one case and upright in the other.
    const std::pair<Cell, Cell> key{anchorOf(a), a.normal};
    if (hovered_ && *hovered_ == key) return;
    setPending(plan(ToolShape::Single, a, pixel).edit);
    hovered_ = key;
}

// Whether a press here can begin a gesture of the current tool. Hovering asks the same question,
// so no preview appears where a press would do nothing.
bool ShapeTools::startsOn(const Aim& a) const {
    if (a.kind == Aim::Kind::None) return false;
    if (tool == ToolShape::Extrude) return a.kind == Aim::Kind::Face;
    // Erasing and painting fills act on blocks, not on the grid.
    if (tool == ToolShape::Fill)
        return a.kind == Aim::Kind::Face || action() == ShapeEdit::Action::Add;
    return true;
}

void ShapeTools::hoverShape(glm::vec2 pixel) {
    // Over the height handle a press raises the box: the handle itself shows that.
    const Aim a = onHandle(pixel) ? Aim{} : aimAt(pixel);
    if (!startsOn(a)) {
        if (!pending_.empty() || hovered_) clearPending();
        return;
    }
    const std::pair<Cell, Cell> key{anchorOf(a), a.normal};
    if (hovered_ && *hovered_ == key) return;
    // Stored before the planning, so a fill that comes out empty because it is open is not flooded
    // again in each frame over the same cell.
    hovered_ = key;
    if (tool != ToolShape::Extrude) {
        // What a press here starts with: a box's or a line's first cell, a fill's region (none
        // where the fill would be refused).
        setPending(plan(tool, a, pixel).edit);
        return;
    }
    // An extrude's press moves nothing yet: the blocks whose faces the drag would pull, framed.
    VoxelManager& vm = *editor;
    if (!vm.store().contains(a.blockRef)) return;
    shapes::CellSet same;
    vm.blocks().forEachPosition(vm.store().groupOf(a.blockRef),
                                [&](const glm::vec3& p) { same.insert(shapes::cellAt(p)); });
    const auto occupied = [&vm](const Cell& c) {
        return static_cast<bool>(vm.blockAtCell(shapes::positionOf(c)));
    };
    ShapeEdit edit;
    // Paint gives the frames, as in showSelecting, and again pending_ is set directly so that
    // faces of the current colour are not dropped.
    edit.action = ShapeEdit::Action::Paint;
    for (const Cell& c : shapes::extrudeFaces(
             a.block, a.normal, [&](const Cell& c) { return same.count(c) > 0; }, occupied))
        edit.cells.push_back(shapes::positionOf(c));
    pending_ = std::move(edit);
    ++pendingVersion_;
}

void ShapeTools::onUpdate() {
    if (!editor) return;
    showBar();
    const auto& input = world().get<engine::Input>();
    if (GlobalValues::isPanelOpen) {
        cancel();
        return;
    }
    // A running drag is handled before anything else that reads the pointer, and each path through
    // this block returns, so hovering and new presses wait until it has ended.
    if (drag_) {
        // A second finger makes it the camera's gesture.
        if (input.touchCount() >= 2) {
            cancel();
            return;
        }
        const glm::vec2 at = input.pointerPosition();
        // Work is done only when the pointer has moved. The moving case is tested first, since a
        // moving drag also has the shape Select and would otherwise start a new selection.
        if (input.held()) {
            // A fill acts where it was pressed: its preview stays as it was made.
            if (at != drag_->lastPixel && drag_->moving) {
                drag_->lastPixel = at;
                showMoving(at);
            } else if (at != drag_->lastPixel && drag_->shape == ToolShape::Select) {
                drag_->lastPixel = at;
                showSelecting(at);
            } else if (at != drag_->lastPixel && drag_->shape != ToolShape::Fill) {
                drag_->lastPixel = at;
                setPending(drag_->raising ? raisePlan(at).edit
                                          : plan(drag_->shape, drag_->press, at).edit);
            }
            return;
        }
        if (input.releasedThisFrame()) {
            finish(at);
            return;
        }
        cancel();  // the finger went without a release (focus lost)
        return;
    }
    // Another tool or mode owns the taps now, so a preview left over from before is removed.
    if (!takesTaps()) {
        if (!pending_.empty() || hovered_) clearPending();
        return;
    }
    // False while a control of the interface is selected or a camera gesture is under way. Presses
    // and releases go through it; hovering has its own, looser test.
    const bool gate =
        !world().get<engine::UI>().hasSelection() && !GlobalValues::isUserUsingGesture;
    if (pasting_) {
        const glm::vec2 at = input.pointerPosition();
        if (gate && input.releasedThisFrame()) {
            // The ghosts go before the paste is made, so they do not stand in the same place as
            // the new blocks.
            clearPending();
            const Aim a = aimAt(at);
            if (a.kind == Aim::Kind::Grid)
                editor->pasteAt(shapes::positionOf(a.cell));
            else if (a.kind == Aim::Kind::Face)
                editor->pasteAt(shapes::positionOf(a.block + a.normal));
            else
                editor->showAertMessage(kOutsideGrid);
        } else if ((input.hovering() || (input.held() && input.touchCount() == 1)) &&
                   !GlobalValues::isUserUsingGesture &&
                   !world().get<engine::UI>().pointerOverUI(at)) {
            // A single held finger counts as hovering, because a touch screen has no pointer that
            // floats over the grid.
            hoverPaste(at);
        } else if (!pending_.empty() || hovered_) {
            clearPending();
        }
        return;
    }
    if (tool == ToolShape::Single) {
        // The brush: taps only; drags stay the camera's.
        if (gate && input.releasedThisFrame()) {
            clearPending();
            brushTap(input.pointerPosition());
        } else if (input.hovering() && !GlobalValues::isUserUsingGesture &&
                   !world().get<engine::UI>().pointerOverUI(input.pointerPosition())) {
            // As the placement preview: the last control pressed does not hide it.
            hoverBrush(input.pointerPosition());
        } else if (!pending_.empty() || hovered_) {
            clearPending();
        }
        return;
    }
    if (gate && input.pressedThisFrame() && input.touchCount() == 1 &&
        onHandle(input.pointerPosition())) {
        // The handle is tried before blocks and grid, or the press would begin a new box behind
        // it. The last value marks the drag as raising; its Aim stays empty, since raisePlan does
        // not read it.
        drag_ = Drag{tool, Aim{}, input.pointerPosition(), input.pointerPosition(), true};
        GlobalValues::isShapeDragging = true;
        hovered_.reset();
        clearPending();
    } else if (gate && input.pressedThisFrame() && input.touchCount() == 1) {
        const Aim a = aimAt(input.pointerPosition());
        const bool starts = startsOn(a);
        if (starts && tool == ToolShape::Select) {
            // startDrag is not used for Select, as plan() gives no cells for that tool and its
            // preview would be empty.
            drag_ = Drag{tool, a, input.pointerPosition(), input.pointerPosition()};
            GlobalValues::isShapeDragging = true;
            hovered_.reset();
            // A press on a selected block drags the selection; elsewhere it selects.
            const auto& sel = selection();
            // The positions are compared exactly, so entries of the selection must equal
            // positionOf of their cell for a press on them to start a move.
            drag_->moving = a.kind == Aim::Kind::Face &&
                            std::find(sel.begin(), sel.end(), shapes::positionOf(a.block)) !=
                                sel.end();
            if (drag_->moving)
                clearPending();
            else
                showSelecting(input.pointerPosition());
        } else if (starts) {
            startDrag(a, input.pointerPosition());
        }
    } else if (gate && input.releasedThisFrame() && tool != ToolShape::Select &&
               action() == ShapeEdit::Action::Add &&
               aimAt(input.pointerPosition()).kind == Aim::Kind::None) {
        // A tap beside the grid says so, as the tap handler's does.
        editor->showAertMessage(kOutsideGrid);
    } else if (tool != ToolShape::Select && input.hovering() && !GlobalValues::isUserUsingGesture &&
               !world().get<engine::UI>().pointerOverUI(input.pointerPosition())) {
        hoverShape(input.pointerPosition());
    } else if (hovered_) {
        // Reached when the pointer has left the places where hovering counts, for example over a
        // control, so the last hover preview has to go.
        clearPending();
    }
}

}  // namespace cw
