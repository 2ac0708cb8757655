#include "scenes/EditorProjectsUi.h"

#include <stdexcept>

#include "capture/ToastOne.h"
#include "capture/ToastTwo.h"
#include "editor/VoxelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalList.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

const engine::Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kQuiet{0.55f, 0.58f, 0.64f, 1.0f};
const engine::Color kDanger{0.85f, 0.3f, 0.3f, 1.0f};
const engine::Color kToast{0.13f, 0.15f, 0.2f, 0.92f};

// Menu rows, reference px from the menu's top edge (420 x 720). The top 160 px belong to the
// menu's own controls.
constexpr float kRowTop = 176.0f;
constexpr float kListTop = 296.0f;
constexpr float kEntryHeight = 64.0f;

// A rounded button for a template: no click handler, since loadProjects wires the copies.
GameObject& bareButton(World& w, GameObject& parent, const char* name,
                       const engine::RectLayout& layout, engine::Color color, const char* caption) {
    GameObject& o = ui::box(w, parent, name, layout, color, false, 12.0f);
    o.addComponent<engine::Button>();
    engine::Text& t = ui::label(w, o, "caption", ui::stretch({0, 0}, {1, 1}), caption, 18.0f);
    t.color = engine::Color{1, 1, 1, 1};
    return o;
}

// The list entry: a button on the entry (opens), the name on child 0, child 1 a colour
// stripe the code never uses, the delete button on child 2. Copies are named "openProject".
void buildEntryTemplate(World& w, VoxelManager& vm) {
    GameObject& entry = w.createTemplate("openProject");
    entry.addComponent<engine::RectLayout>(ui::at({0, 1}, {0, 0}, {388, kEntryHeight}));
    entry.addComponent<engine::Image>(kCard).cornerRadius = 12.0f;
    entry.addComponent<engine::Button>();
    engine::Text& name =
        ui::label(w, entry, "name", ui::stretch({0, 0}, {1, 1}, {-46, 0}, {-124, 0}), "", 22.0f);
    name.alignment = engine::TextAlign::Left;
    name.wrap = false;
    name.setRichText(false);  // a name is shown as typed, markup and all
    ui::box(w, entry, "stripe", ui::stretch({0, 0}, {0, 1}, {6, 0}, {6, -20}), ui::kAccent, false,
            3.0f);
    bareButton(w, entry, "delete", ui::at({1, 0.5f}, {-8, 0}, {84, 48}), kDanger, "Delete");
    vm.project = entry.ref();
}

void buildMenuItems(World& w, VoxelManager& vm, GameObject& menu) {
    const glm::vec2 row{120, 64};
    ui::button(w, menu, ui::at({0, 1}, {16, -kRowTop}, row), vm, "openSavePanel", "Save");
    ui::button(w, menu, ui::at({0, 1}, {150, -kRowTop}, row), vm, "openNewProjectPanel", "New");
    // {284, -kRowTop} with the same size is left for "exportModel".
    engine::Text& heading = ui::label(w, menu, "projectsHeading",
                                      ui::at({0, 1}, {16, -256}, {388, 32}), "Projects", 22.0f);
    heading.alignment = engine::TextAlign::Left;
    GameObject& list = ui::element(w, menu, "projects",
                                   ui::at({0, 1}, {16, -kListTop}, {388, 720 - kListTop - 16}));
    auto& layout = list.addComponent<engine::VerticalList>();
    layout.spacing = 8.0f;
    layout.padding = {0.0f, 4.0f};
    vm.projects = list.ref();
}

GameObject& panel(World& w, GameObject& canvas, const char* name, float height) {
    GameObject& p = ui::box(w, canvas, name, ui::at({0.5f, 0.5f}, {0, 80}, {460, height}),
                            ui::kPanel, true, 20.0f);
    p.setActive(false);
    return p;
}

void buildSavePanel(World& w, VoxelManager& vm, GameObject& canvas) {
    GameObject& p = panel(w, canvas, "saveProjectPanel", 280);
    ui::label(w, p, "title", ui::at({0.5f, 1}, {0, -20}, {420, 40}), "Save project", 26.0f);
    GameObject& field =
        ui::box(w, p, "inputField", ui::at({0.5f, 1}, {0, -76}, {420, 64}), kCard, false, 12.0f);
    auto& input = field.addComponent<engine::TextInput>();
    input.placeholder = "Project name";
    input.fontSize = 24.0f;
    input.addSubmitHandler(vm, "saveName");  // Enter saves, as the Save control does
    vm.inputField = input;
    ui::button(w, p, ui::at({1, 0}, {-20, 20}, {200, 64}), vm, "saveName", "Save");
    ui::button(w, p, ui::at({0, 0}, {20, 20}, {200, 64}), vm, "cancelSavePanel", "Cancel", kQuiet);
    vm.saveProjectPanel = p.ref();
}

void buildNewProjectPanel(World& w, VoxelManager& vm, GameObject& canvas) {
    GameObject& p = panel(w, canvas, "newProjectPanel", 260);
    ui::label(w, p, "question", ui::at({0.5f, 1}, {0, -20}, {420, 120}),
              "Start a new project?\n<size=18>Changes that are not saved are lost.</size>", 26.0f);
    ui::button(w, p, ui::at({1, 0}, {-20, 20}, {200, 64}), vm, "startNewProjectOk", "Start new");
    ui::button(w, p, ui::at({0, 0}, {20, 20}, {200, 64}), vm, "startNewProjectCancel", "Cancel",
               kQuiet);
    vm.newProjectPanel = p.ref();
}

// The toast's object stays active; its first child is the element shown and hidden. The
// component comes last, so that it finds the text when it is created.
template <class T>
void buildToast(World& w, GameObject& canvas, const char* name, float y) {
    GameObject& toast = ui::element(w, canvas, name, ui::at({0.5f, 0}, {0, y}, {440, 56}));
    GameObject& shown =
        ui::box(w, toast, "toast", ui::stretch({0, 0}, {1, 1}), kToast, false, 28.0f);
    engine::Text& text =
        ui::label(w, shown, "toast_Text", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-24, 0}), "", 20.0f);
    text.color = engine::Color{1, 1, 1, 1};
    toast.addComponent<T>();
}

}  // namespace

void buildEditorProjectsUi(World& w, VoxelManager& vm) {
    GameObject& canvas = *vm.canvasOne;
    ui::button(w, ui::childNamed(canvas, "topBar", "buildEditorProjectsUi"),
               ui::at({0, 0.5f}, {12, 0}, {88, ui::kTouch}), vm, "back", "Back");
    buildEntryTemplate(w, vm);
    buildMenuItems(w, vm, *vm.menuPanel);
    buildSavePanel(w, vm, canvas);
    buildNewProjectPanel(w, vm, canvas);

    // Toasts draw above every panel of the editor, whichever builder made it last. They stand
    // over the view, above Frame and Reset (grown to a phone's touch size too) and the alert
    // line, one over the other, so none covers a control.
    GameObject& toasts = w.create("toastCanvas");
    toasts.addComponent<engine::Canvas>().sortOrder = 10;
    buildToast<ToastTwo>(w, toasts, "ToastTwo", 260);
    buildToast<ToastOne>(w, toasts, "ToastOne", 326);

    // After a delete, for a few seconds: the news and the control that takes it back.
    GameObject& deleted = ui::box(w, toasts, "deletedToast", ui::at({0.5f, 0}, {0, 392}, {440, 72}),
                                  kToast, false, 28.0f);
    engine::Text& text = ui::label(w, deleted, "toast_Text",
                                   ui::stretch({0, 0}, {1, 1}, {-70, 0}, {-164, 0}),
                                   "Project deleted", 20.0f);
    text.color = engine::Color{1, 1, 1, 1};
    text.alignment = engine::TextAlign::Left;
    ui::button(w, deleted, ui::at({1, 0.5f}, {-8, 0}, {120, ui::kTouch - 8}), vm, "undoDelete",
               "Undo");
    deleted.setActive(false);
    vm.deletedToast = deleted.ref();
}

}  // namespace cw
