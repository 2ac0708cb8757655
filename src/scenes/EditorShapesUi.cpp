#include "scenes/EditorShapesUi.h"

#include <stdexcept>
#include <string>

#include "editor/VoxelManager.h"
#include "editor/tools/ShapePreview.h"
#include "editor/tools/ShapeTools.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/LandscapeLayouts.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

constexpr int kGridSide = 20;  // the grid's cells a side (EditorScene)
constexpr float kOption = 92.0f;
constexpr float kGap = 8.0f;

void mark(GameObject& o) {
    auto& outline = o.addComponent<engine::Outline>();
    outline.color = ui::kInk;
    outline.width = 4.0f;
    outline.setEnabled(false);
}

void buildChooser(World& w, ShapeTools& tools, GameObject& canvas) {
    // Under the top bar, left-aligned with it; a panel, so presses on it never reach the view.
    GameObject& panel = ui::box(w, canvas, "shapeChooser", ui::at({0, 1}, {8, -132}, {524, 176}),
                                ui::kPanel, true, 20.0f);
    const struct {
        const char* operation;
        const char* caption;
        const char* tip;
    } shapes[] = {
        {"chooseSingle", "Single", "One block a tap (N)"},
        {"chooseBox", "Box", "Box: drag from a cell or a face (B)"},
        {"chooseLine", "Line", "Line: drag from a cell or a face (L)"},
        {"chooseFill", "Fill", "Fill: tap a block or a face (K)"},
        {"chooseExtrude", "Extrude", "Extrude: drag a face in or out (U)"},
    };
    float x = 12.0f;
    for (const auto& s : shapes) {
        GameObject& b = ui::button(w, panel, ui::at({0, 1}, {x, -12}, {kOption, ui::kTouch}), tools,
                                   s.operation, s.caption)
                            .gameObject();
        b.addComponent<engine::Tooltip>(s.tip);
        mark(b);
        x += kOption + kGap;
    }
    ui::label(w, panel, "brushLabel", ui::at({0, 0}, {12, 12}, {120, ui::kTouch}), "Brush", 22.0f)
        .color = ui::kInk;
    x = 140.0f;
    for (int size : ShapeTools::kBrushSizes) {
        const std::string n = std::to_string(size);
        GameObject& b = ui::button(w, panel, ui::at({0, 0}, {x, 12}, {ui::kTouch, ui::kTouch}),
                                   tools, "brush" + n, n)
                            .gameObject();
        b.addComponent<engine::Tooltip>("Brush of " + n + " x " + n + " for single taps ([ and ])");
        mark(b);
        x += ui::kTouch + kGap + 20.0f;
    }
    panel.setActive(false);
    tools.chooser = panel.ref();
    if (auto* layouts = canvas.getComponent<engine::LandscapeLayouts>()) {
        // Beside the left column, at its top.
        layouts->add(panel, {{0, 1}, {0, 1}, {0, 1}, {120, -8}, {524, 176}});
        layouts->apply();
    }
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
    engine::Button& open = ui::button(w, topBar, ui::at({0, 0.5f}, {112, 0}, {96, ui::kTouch}),
                                      tools, "openShapeChooser", "Single");
    open.gameObject().addComponent<engine::Tooltip>("Shape and brush");
    tools.chooserButton = open.gameObject().ref();
    buildChooser(w, tools, canvas);
    tools.refreshLook();
}

}  // namespace cw
