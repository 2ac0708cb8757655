#include "scenes/EditorShapesUi.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "editor/VoxelManager.h"
#include "editor/tools/ShapePreview.h"
#include "editor/tools/ShapeTools.h"
#include "platform/render/Renderer.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

constexpr int kGridSide = 20;  // the grid's cells a side (EditorScene)
constexpr float kOption = 78.0f;
constexpr float kGap = 6.0f;

void mark(GameObject& o) {
    auto& outline = o.addComponent<engine::Outline>();
    outline.color = ui::kInk;
    outline.width = 4.0f;
    outline.setEnabled(false);
}

void buildChooser(World& w, VoxelManager& vm, ShapeTools& tools, GameObject& canvas) {
    // Under the top bar, left-aligned with it; a panel, so presses on it never reach the view.
    GameObject& panel = ui::box(w, canvas, "shapeChooser", ui::at({0, 1}, {8, -132}, {524, 176}),
                                ui::kPanel, true, 20.0f);
    const struct {
        const char* operation;
        const char* caption;
    } shapes[] = {
        {"chooseSingle", "Single"}, {"chooseBox", "Box"},         {"chooseLine", "Line"},
        {"chooseFill", "Fill"},     {"chooseExtrude", "Extrude"}, {"chooseSelect", "Select"},
    };
    float x = 12.0f;
    for (const auto& s : shapes) {
        GameObject& b = ui::button(w, panel, ui::at({0, 1}, {x, -12}, {kOption, ui::kTouch}), vm,
                                   s.operation, s.caption)
                            .gameObject();
        mark(b);
        x += kOption + kGap;
    }
    ui::label(w, panel, "brushLabel", ui::at({0, 0}, {12, 12}, {120, ui::kTouch}), "Brush", 22.0f)
        .color = ui::kInk;
    x = 140.0f;
    for (int size : ShapeTools::kBrushSizes) {
        const std::string n = std::to_string(size);
        GameObject& b = ui::button(w, panel, ui::at({0, 0}, {x, 12}, {ui::kTouch, ui::kTouch}), vm,
                                   "brush" + n, n)
                            .gameObject();
        mark(b);
        x += ui::kTouch + kGap + 20.0f;
    }
    panel.setActive(false);
    tools.chooser = panel.ref();
}

// The selection's actions while something is selected (Paste alone while the select tool has
// only a clipboard), in two bars: what acts on the blocks above the toolbar and the view's
// Frame and Reset, how they turn and how the next selection meets this one under the top bar.
void buildSelectionBar(World& w, VoxelManager& vm, ShapeTools& tools, GameObject& canvas) {
    constexpr float kAction = 72.0f;
    constexpr float kPadding = 8.0f;
    constexpr float kRow = 84.0f;
    struct Action {
        const char* operation;
        const char* caption;
    };
    const Action actions[] = {
        {"paintSelection", "Paint"}, {"deleteSelection", "Delete"}, {"copySelection", "Copy"},
        {"cutSelection", "Cut"},     {"pasteClipboard", "Paste"},   {"clearSelection", "Clear"},
    };
    const Action turns[] = {
        {"rotateSelection", "Turn"}, {"flipSelectionX", "Flip X"}, {"flipSelectionZ", "Flip Z"},
        {"selectAdd", "Add"},        {"selectSubtract", "Minus"},
    };
    const float width = static_cast<float>(std::size(actions)) * (kAction + kPadding) + kPadding;
    // Over the whole canvas, catching no press itself: the rows are the bars.
    GameObject& bar = ui::element(w, canvas, "selectionBar", ui::stretch({0, 0}, {1, 1}));
    auto row = [&](const char* name, const engine::RectLayout& place, const auto& list,
                   bool marks) {
        GameObject& r = ui::box(w, bar, name, place, ui::kBar, true, 20.0f);
        r.addComponent<engine::BarLayout>().padding = kPadding;
        float x = kPadding;
        for (const Action& a : list) {
            GameObject& b = ui::button(w, r, ui::at({0, 0.5f}, {x, 0}, {kAction, ui::kTouch}), vm,
                                       a.operation, a.caption)
                                .gameObject();
            if (marks && std::string_view(a.operation).starts_with("select")) mark(b);
            x += kAction + kPadding;
        }
    };
    row("selectionActions", ui::at({0.5f, 0}, {0, 248}, {width, kRow}), actions, false);
    // Under the top bar, where the far side of the grid leaves the view free.
    row("selectionTurns", ui::at({0.5f, 1}, {0, -132}, {width, kRow}), turns, true);
    // Back clears the selection (or ends pasting) once no panel is open, before it leaves.
    if (GameObject* clear = bar.findChild("selectionActions")->findChild("clearSelection")) {
        auto& back = bar.addComponent<engine::BackAction>();
        back.control = clear->ref();
        back.barLevel = true;
    }
    bar.setActive(false);
    tools.selectionBar = bar.ref();
}

}  // namespace

void buildEditorShapesUi(World& w, VoxelManager& vm) {
    if (!vm.canvasOne || !vm.grid) throw std::logic_error("buildEditorShapesUi: no canvas or grid");
    auto& tools = vm.gameObject().addComponent<ShapeTools>();
    tools.editor = vm;
    tools.footprint = shapes::Footprint::centred(kGridSide);

    GameObject& preview = w.create("shapePreview", &vm.grid->gameObject());
    auto& p = preview.addComponent<ShapePreview>();
    p.editor = vm;
    p.tools = tools;

    GameObject& canvas = *vm.canvasOne;
    GameObject& topBar = ui::childNamed(canvas, "topBar", "buildEditorShapesUi");
    engine::Button& open = ui::button(w, topBar, ui::at({0, 0.5f}, {112, 0}, {96, ui::kTouch}), vm,
                                      "openShapeChooser", "Single");
    tools.chooserButton = open.gameObject().ref();
    // The chooser opens over the selection's bar under the top bar: it comes later.
    buildSelectionBar(w, vm, tools, canvas);
    buildChooser(w, vm, tools, canvas);
    tools.refreshLook();
}

}  // namespace cw
