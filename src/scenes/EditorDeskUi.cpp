/*
 * Adds the symmetry buttons with their guides, the placement preview, the tooltips and the
 * keyboard handler to an editor canvas that already has a toolbar and a grid. buildEditorDeskUi
 * runs the steps in order, and the helpers share the VoxelManager, whose canvas and grid they
 * extend. Controls come first, because tooltips are attached by searching the canvas for names
 * from the operation table, and the landscape layout comes after both.
 */
#include "scenes/EditorDeskUi.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "camera/CameraPan.h"
#include "editor/EditorKeys.h"
#include "editor/EditorOperations.h"
#include "editor/MirrorGuides.h"
#include "editor/PlacementPreview.h"
#include "editor/VoxelManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/Resources.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/TooltipLayer.h"
#include "scenes/EditorDeskLayout.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kGridSide = 20.0f;  // the grid's cells a side (EditorScene)
// Over the editor's canvas, the recovery offer and the toasts.
constexpr int kTooltipSortOrder = 20;

// The button gets an empty caption, so the icon is its only picture; when the texture does not
// load, the button is still made and returned without one.
GameObject& iconButton(World& w, GameObject& bar, VoxelManager& vm, const std::string& operation,
                       const std::string& iconName) {
    GameObject& o =
        ui::button(w, bar, ui::at({0, 0.5f}, {0, 0}, {ui::kTouch, ui::kTouch}), vm, operation, "")
            .gameObject();
    if (auto sprite = w.get<engine::Resources>().loadTexture("icons/" + iconName)) {
        // Stretched over the button but 16 less each way, so a 64 px control shows a 48 px icon.
        GameObject& icon =
            ui::element(w, o, "icon", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-16, -16}));
        icon.addComponent<engine::Image>(kWhite).sprite = std::move(sprite);
    }
    return o;
}

void buildMirror(World& w, VoxelManager& vm, GameObject& toolbar) {
    GameObject& symmetry = iconButton(w, toolbar, vm, "symmetry", "mirror");
    // The setting, small in the control's lower right corner.
    engine::Text& state =
        ui::label(w, symmetry, "state", ui::at({1, 0}, {-3, 2}, {40, 22}), "off", 15.0f);
    state.color = kWhite;
    state.alignment = engine::TextAlign::BottomRight;

    GameObject& centre = iconButton(w, toolbar, vm, "symmetryCentre", "centre");
    auto& mark = centre.addComponent<engine::Outline>();
    mark.color = ui::kInk;
    mark.width = 3.0f;
    mark.setEnabled(false);

    GameObject& grid = vm.grid->gameObject();
    GameObject& guides = w.create("mirrorGuides", &grid);
    auto& g = guides.addComponent<MirrorGuides>();
    // The guides get the label and outline made above, so both buttons must exist before this.
    g.editor = vm;
    g.symmetryState = state;
    g.centreMark = mark;
    g.length = kGridSide;
}

// Searches depth first, obj included, and appends to out without clearing it. An object that has
// the name but no Control is passed over; duplicates are all collected.
void findControls(GameObject& obj, std::string_view name, std::vector<GameObject*>& out) {
    if (obj.name() == name && obj.getComponent<engine::Control>()) out.push_back(&obj);
    for (const auto& c : obj.children()) findControls(*c, name, out);
}

// Any mode other than Draw and Erase reads as "paint".
const char* toolName(Modes m) {
    switch (m) {
        case Modes::Draw:
            return "draw";
        case Modes::Erase:
            return "erase";
        default:
            return "paint";
    }
}

// What each control of the bars does, and its key where it has one: the tooltips of the
// operation table's rows, on the controls named after them.
void buildTooltips(World& w, VoxelManager& vm) {
    std::vector<GameObject*> found;
    for (const Operation& op : editorOperations()) {
        if (op.tooltip.empty()) continue;
        found.clear();
        findControls(*vm.canvasOne, op.name, found);
        for (GameObject* o : found) o->addComponent<engine::Tooltip>(tooltipText(op));
    }
    // The tool button names the current tool.
    const Operation& tool = *findOperation("modeSelection");
    found.clear();
    findControls(*vm.canvasOne, tool.name, found);
    for (GameObject* o : found)
        o->getComponent<engine::Tooltip>()->describe = [&tool,
                                                        editor = engine::Ref<VoxelManager>(vm)] {
            // The mode is read on each call, so the text follows a change of tool; "draw" stands
            // in once the editor is gone.
            return tooltipText(tool, editor ? toolName(editor->currentMode) : "draw");
        };

    GameObject& layer = w.create("tooltips");
    layer.addComponent<engine::Canvas>().sortOrder = kTooltipSortOrder;
    layer.addComponent<engine::TooltipLayer>();
}

}  // namespace

void buildEditorDeskUi(World& w, VoxelManager& vm) {
    // Checked before anything is added, so a failure here leaves the scene as it was.
    if (!vm.canvasOne || !vm.grid) throw std::logic_error("buildEditorDeskUi: no canvas or grid");
    GameObject& canvas = *vm.canvasOne;
    GameObject& toolbar = ui::childNamed(canvas, "toolbar", "buildEditorDeskUi");
    // The toolbar spreads whatever controls it holds, so added ones never overlap.
    toolbar.addComponent<engine::BarLayout>().padding = 12.0f;
    buildMirror(w, vm, toolbar);

    GameObject& preview = w.create("placementPreview", &vm.grid->gameObject());
    preview.addComponent<PlacementPreview>().editor = vm;

    buildTooltips(w, vm);
    // Must follow the BarLayout and buildTooltips: it looks up the toolbar's bar to turn it into a
    // column, and the root named "tooltips" to set its landscape reference size.
    addEditorDeskLayout(w, vm);

    auto& keys = vm.gameObject().addComponent<EditorKeys>();
    keys.editor = vm;
    // Only root objects are looked at; with several CameraPan components the last root's wins, and
    // with none keys.camera stays unassigned.
    for (const auto& root : w.roots())
        if (auto* pan = root->getComponent<CameraPan>())
            keys.camera = engine::Ref<engine::Component>(pan);
}

}  // namespace cw
