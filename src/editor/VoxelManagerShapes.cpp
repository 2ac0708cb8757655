// The shape tools' edits: a whole gesture's cells as one change.
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "common/ColorNames.h"
#include "editor/AlertTexts.h"
#include "platform/render/Camera.h"

#include "platform/core/FloatText.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"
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

namespace {

constexpr const char* kClipboardKey = "clipboard";

// One block a line: "x y z r g b a", the offset in whole cells.
Clip readClip(const std::string& text) {
    Clip clip;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int x = 0, y = 0, z = 0;
        std::string r, g, b, a;
        if (!(l >> x >> y >> z >> r >> g >> b >> a)) continue;
        float c[4] = {0, 0, 0, 1};
        const std::string* parts[4] = {&r, &g, &b, &a};
        bool ok = true;
        for (int i = 0; i < 4; ++i)
            ok = ok && engine::floatFromChars(parts[i]->data(), parts[i]->data() + parts[i]->size(),
                                              c[i]).ec == std::errc();
        if (!ok) continue;
        clip.offsets.emplace_back(x, y, z);
        clip.colours.push_back(engine::Color{c[0], c[1], c[2], c[3]});
    }
    return clip;
}

}  // namespace

std::optional<engine::Color> VoxelManager::blockColourAt(glm::vec3 cell) {
    const BlockId block = blockAtCell(cell);
    if (!block) return std::nullopt;
    const int i = static_cast<int>(store().groupOf(block));
    if (i < 0 || static_cast<std::size_t>(i) >= colorList.size()) return std::nullopt;
    return colorList[static_cast<std::size_t>(i)];
}

const Clip& ShapeTools::clip() {
    if (!clip_) {
        const auto* storage = world().subsystem<engine::Storage>();
        clip_ = storage ? readClip(storage->prefs().getString(kClipboardKey)) : Clip{};
    }
    return *clip_;
}

void VoxelManager::copySelection() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return;
    const auto& cells = tools->selection();
    glm::vec3 low = cells.front();
    for (const glm::vec3& c : cells) low = glm::min(low, c);
    std::string out;
    Clip clip;
    char buf[160];
    for (const glm::vec3& c : cells) {
        const auto k = blockColourAt(c);
        if (!k) continue;
        const glm::ivec3 d = glm::ivec3(glm::round(c - low));
        const int n = std::snprintf(buf, sizeof buf, "%d %d %d %.9g %.9g %.9g %.9g\n", d.x, d.y,
                                    d.z, static_cast<double>(k->r), static_cast<double>(k->g),
                                    static_cast<double>(k->b), static_cast<double>(k->a));
        out.append(buf, static_cast<std::size_t>(n));
        clip.offsets.emplace_back(d);
        clip.colours.push_back(*k);
    }
    world().get<engine::Storage>().prefs().setString(kClipboardKey, out);
    tools->setClip(std::move(clip));
}

void VoxelManager::cutSelection() {
    copySelection();
    deleteSelection();
}

std::size_t VoxelManager::clipboardCount() const {
    auto* tools = gameObject().getComponent<ShapeTools>();
    return tools ? tools->clip().offsets.size() : 0;
}

void VoxelManager::pasteClipboard() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || clipboardCount() == 0) return;
    tools->startPasting();
}

EditRequest VoxelManager::pasteRequest(glm::vec3 cell) const {
    EditRequest request(EditKind::Add, {});
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools) return request;
    const Clip& clip = tools->clip();
    request.cells.reserve(clip.offsets.size());
    for (const glm::vec3& d : clip.offsets) request.cells.push_back(cell + d);
    request.colours = clip.colours;
    request.growSeconds = clip.offsets.size() <= kMostGrowing ? kGridGrowSeconds : 0.0f;
    return request;
}

std::size_t VoxelManager::pasteAt(glm::vec3 cell) {
    const EditRequest request = pasteRequest(cell);
    if (request.cells.empty()) return 0;
    return edit(request);
}

namespace {

// A block that a carry takes along: from its cell to another, in its colour.
struct Carried {
    shapes::Cell from, to;
    engine::Color colour;
    bool selected;  // else a mirror image of a selected block
};

// `c` reflected across the mirror planes `x` and `z` (whole cells: a plane between columns at
// 0, or through the column at 0.5).
shapes::Cell reflected(shapes::Cell c, bool x, bool z, bool centred) {
    const int twice = centred ? 0 : -1;  // cell k mirrors to twice - k
    if (x) c.x = twice - c.x;
    if (z) c.z = twice - c.z;
    return c;
}

}  // namespace

VoxelManager::CarryPlan VoxelManager::planCarry(shapes::Carry how, shapes::Cell by) {
    using shapes::Cell;
    CarryPlan plan;
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return plan;
    const std::vector<glm::vec3>& selected = tools->selection();
    std::vector<Cell> from;
    from.reserve(selected.size());
    for (const glm::vec3& c : selected) from.push_back(shapes::cellAt(c));
    const std::vector<Cell> to = shapes::carried(from, how, by);
    std::vector<Carried> movers;
    movers.reserve(from.size());
    shapes::CellSet sources;
    sources.reserve(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        const auto k = blockColourAt(shapes::positionOf(from[i]));
        if (!k || !sources.insert(from[i]).second) continue;
        movers.push_back({from[i], to[i], *k, true});
    }
    // The mirror images' blocks go along, mirrored, as a tap's images do.
    const std::size_t ownCount = movers.size();
    if (mirror != Symmetry::Off) {
        const bool x = mirrorsX(mirror), z = mirrorsZ(mirror);
        const std::pair<bool, bool> planes[3] = {{x, false}, {false, z}, {x && z, x && z}};
        for (std::size_t i = 0; i < ownCount; ++i)
            for (const auto& [px, pz] : planes) {
                if (!px && !pz) continue;
                const Cell m = reflected(movers[i].from, px, pz, mirrorCentred);
                if (sources.count(m)) continue;
                const auto k = blockColourAt(shapes::positionOf(m));
                if (!k) continue;
                sources.insert(m);
                movers.push_back({m, reflected(movers[i].to, px, pz, mirrorCentred), *k, false});
            }
    }
    const shapes::Footprint& footprint = tools->footprint;
    auto lands = [&](const Carried& c) {
        return footprint.contains(c.to) && (c.to.y >= 0 || c.to.y >= c.from.y);
    };
    // An image that cannot land stays, and its cell is then in the way of the others: drop
    // them until none is left to drop.
    std::vector<bool> going(movers.size(), true);
    for (bool dropped = true; dropped;) {
        dropped = false;
        shapes::CellSet leaving, claimed;
        for (std::size_t i = 0; i < movers.size(); ++i)
            if (going[i]) leaving.insert(movers[i].from);
        for (std::size_t i = 0; i < movers.size(); ++i) {
            if (!going[i]) continue;
            const Carried& c = movers[i];
            const bool blocked = !claimed.insert(c.to).second ||
                                 (!leaving.count(c.to) && static_cast<bool>(blockAtCell(shapes::positionOf(c.to))));
            if (!c.selected && (blocked || !lands(c))) {
                going[i] = false;
                dropped = true;
            }
        }
    }
    shapes::CellSet leaving;
    for (std::size_t i = 0; i < movers.size(); ++i)
        if (going[i]) leaving.insert(movers[i].from);
    for (std::size_t i = 0; i < ownCount; ++i) {
        if (!lands(movers[i])) {
            plan.refusal = alerts::kSelectionOffGrid;
            return plan;
        }
        if (!leaving.count(movers[i].to) && blockAtCell(shapes::positionOf(movers[i].to))) {
            plan.refusal = alerts::kSelectionBlocked;
            return plan;
        }
    }
    plan.selected = ownCount;
    for (std::size_t i = 0; i < movers.size(); ++i)
        if (going[i]) {
            plan.from.push_back(movers[i].from);
            plan.to.push_back(movers[i].to);
            plan.colours.push_back(movers[i].colour);
        }
    return plan;
}

std::size_t VoxelManager::carrySelection(shapes::Carry how, shapes::Cell by) {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools) return 0;
    const CarryPlan plan = planCarry(how, by);
    if (plan.refusal) {
        showAertMessage(plan.refusal);
        return 0;
    }
    if (plan.from.empty()) return 0;
    shapes::CellSet leaving(plan.from.begin(), plan.from.end());
    shapes::CellSet arriving(plan.to.begin(), plan.to.end());
    // As erases and taps would: the cells left behind (and those that change colour) are
    // erased first, then the blocks are added in their colours, so every block added stays
    // where its step put it in its group (the renderer's model finds it there at once). A
    // colour whose blocks all move loses its group and gets a new one at the end of the list,
    // as taps that took its last block and put it back would.
    std::vector<glm::vec3> adds, recoloured, erases;
    std::vector<engine::Color> addColours, recolours;
    for (std::size_t i = 0; i < plan.from.size(); ++i) {
        const glm::vec3 at = shapes::positionOf(plan.to[i]);
        if (!leaving.count(plan.to[i])) {
            adds.push_back(at);
            addColours.push_back(plan.colours[i]);
        } else if (const auto k = blockColourAt(at); !k || !sameColor(*k, plan.colours[i])) {
            recoloured.push_back(at);
            recolours.push_back(plan.colours[i]);
        }
        if (!arriving.count(plan.from[i])) erases.push_back(shapes::positionOf(plan.from[i]));
    }
    const std::size_t undoBefore = history.undoCount();
    {
        ChangeScope change(*this);
        auto run = [this](EditKind kind, std::vector<glm::vec3> cells,
                          std::vector<engine::Color> colours) {
            if (cells.empty()) return;
            EditRequest request(kind, std::move(cells));
            request.mirrored = false;  // the images are among the cells already
            request.colours = std::move(colours);
            request.growSeconds = 0.0f;  // blocks that move do not grow in
            applyEdit(planEdit(request));
        };
        run(EditKind::Erase, std::move(erases), {});
        run(EditKind::Erase, recoloured, {});
        run(EditKind::Add, std::move(adds), std::move(addColours));
        run(EditKind::Add, std::move(recoloured), std::move(recolours));
    }
    std::vector<glm::vec3> left, follows;
    left.reserve(plan.selected);
    follows.reserve(plan.selected);
    for (std::size_t i = 0; i < plan.selected; ++i) {
        left.push_back(shapes::positionOf(plan.from[i]));
        follows.push_back(shapes::positionOf(plan.to[i]));
    }
    tools->setSelection(follows);
    if (history.undoCount() > undoBefore) tools->noteCarry(std::move(left), std::move(follows));
    return plan.from.size();
}

namespace {

// The model root's axis (x or z, with its sign) nearest to a direction of the view.
shapes::Cell nearestAxis(glm::vec3 d) {
    if (std::abs(d.x) >= std::abs(d.z)) return {d.x >= 0.0f ? 1 : -1, 0, 0};
    return {0, 0, d.z >= 0.0f ? 1 : -1};
}

}  // namespace

// Left and right follow the camera's right, away and near its view direction, on the ground.
#define CW_MOVE_SELECTION(name, along, sign)                                                       \
    void VoxelManager::name() {                                                                    \
        engine::Camera* cam = engine::Camera::main(world());                                       \
        if (!cam || !character) return;                                                            \
        const engine::Transform& root = character->transform();                                    \
        const glm::vec3 at = cam->transform().position();                                          \
        const glm::vec3 d = root.inverseTransformPoint(at + cam->transform().along()) -            \
                            root.inverseTransformPoint(at);                                        \
        carrySelection(shapes::Carry::Shift, (sign) * nearestAxis(d));                             \
    }
CW_MOVE_SELECTION(moveSelectionLeft, right, -1)
CW_MOVE_SELECTION(moveSelectionRight, right, 1)
CW_MOVE_SELECTION(moveSelectionAway, forward, 1)
CW_MOVE_SELECTION(moveSelectionNear, forward, -1)
#undef CW_MOVE_SELECTION

void VoxelManager::moveSelectionUp() { carrySelection(shapes::Carry::Shift, {0, 1, 0}); }
void VoxelManager::moveSelectionDown() { carrySelection(shapes::Carry::Shift, {0, -1, 0}); }
void VoxelManager::rotateSelection() { carrySelection(shapes::Carry::Turn); }
void VoxelManager::flipSelectionX() { carrySelection(shapes::Carry::FlipX); }
void VoxelManager::flipSelectionZ() { carrySelection(shapes::Carry::FlipZ); }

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
CW_SHAPE_CONTROL(selectAdd)
CW_SHAPE_CONTROL(selectSubtract)
#undef CW_SHAPE_CONTROL

}  // namespace cw
