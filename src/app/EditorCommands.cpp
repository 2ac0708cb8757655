/*
 * Drives the voxel editor from a script and reports its state. The tap commands turn a position in
 * the model into world space, then through the main camera into a pixel, and tap there; a target
 * that cannot be hit from the current view is a ScriptError, so no tap lands on something else.
 * The print commands read the live editor or the project store and write to the runner's output.
 * Only the state dump, the stored project and the commands' registration work without a loaded
 * editor; the rest stop with an error.
 */
#include "app/EditorCommands.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/HomeCommands.h"
#include "app/JsonNumbers.h"
#include "app/ScriptRunner.h"
#include "capture/ToastOne.h"
#include "capture/ToastTwo.h"
#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/PlacementPreview.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/InAppShareSheet.h"
#include "platform/store/Storage.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "projects/ProjectLibrary.h"
#include "projects/ProjectRecord.h"
#include "scenes/StoreNoticeUi.h"

namespace cw {

using engine::GameObject;
using Json = nlohmann::ordered_json;

namespace {

VoxelManager* findEditor(engine::World& world) { return VoxelManager::in(world); }

// For commands that make no sense without the editor: the script gets an error, not a null
// pointer. stateOf uses findEditor instead, since it has an answer for the other scenes too.
VoxelManager& editor(engine::World& world) {
    if (VoxelManager* vm = findEditor(world)) return *vm;
    throw ScriptError("the editor scene is not loaded");
}

engine::Camera& camera(engine::World& world) {
    if (engine::Camera* c = engine::Camera::main(world)) return *c;
    throw ScriptError("no camera");
}

// The point of the grid's surface under (x, z) of the model root's frame, in world space.
glm::vec3 gridSurfacePoint(VoxelManager& vm, float x, float z) {
    // The model root and the grid have separate transforms, so the point goes from the root's
    // frame to the world and then into the grid's, where only its height is replaced. With both at
    // the origin and unturned, (2.5, 3.5) gives (2.5, -0.5, 3.5); with a turned grid the point
    // moves along the grid's own up axis.
    GameObject& grid = vm.grid->gameObject();
    const glm::vec3 world = vm.character->transform().transformPoint({x, 0.0f, z});
    glm::vec3 local = grid.transform().inverseTransformPoint(world);
    local.y = -0.5f;  // the grid's plane lies half a block below its origin
    return grid.transform().transformPoint(local);
}

glm::vec2 onScreen(engine::World& world, const glm::vec3& p) {
    // z is the depth in front of the camera. It is tested first because a point behind the camera
    // can still project to x and y inside the screen. The far edges are exclusive: on a screen 540
    // wide, 539.9 is on it and 540 is not.
    const glm::vec3 s = camera(world).worldToScreenPoint(p);
    if (s.z <= 0.0f) throw ScriptError("the point is behind the camera");
    const auto& screen = world.screen();
    if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(screen.width) ||
        s.y >= static_cast<float>(screen.height))
        throw ScriptError("the point is off screen");
    return {s.x, s.y};
}

int faceIndex(const std::string& name) {
    // The position in this list is the index into kFaceNormals, so both must keep the same order.
    static const char* const faces[] = {"forward", "up", "back", "down", "left", "right"};
    for (int i = 0; i < 6; ++i)
        if (name == faces[i]) return i;
    throw ScriptError("unknown face '" + name + "' (forward, up, back, down, left, right)");
}

// Outward unit normals, in the order of faceIndex's names. Half of one added to a block's centre
// gives the centre of that face, as blocks are one unit wide.
const glm::vec3 kFaceNormals[6] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                   {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

// The first component T in hierarchy order that is not inside the model root: the preview
// sits beside the model under the grid, and a walk through the model would visit every block.
template <class T>
T* firstOutsideModel(const GameObject& obj, const GameObject& model) {
    // Prunes the whole model subtree: its root is neither tested nor descended into.
    if (&obj == &model) return nullptr;
    if (T* t = obj.getComponent<T>()) return t;
    for (const auto& ch : obj.children())
        if (T* t = firstOutsideModel<T>(*ch, model)) return t;
    return nullptr;
}
template <class T>
T* firstOutsideModel(engine::World& world, VoxelManager& vm) {
    // Takes the scene roots in order and stops at the first hit; null when no object outside the
    // model has the component.
    for (const auto& root : world.roots())
        if (T* t = firstOutsideModel<T>(*root, *vm.character)) return t;
    return nullptr;
}

// Finds the block within 0.001 of a local position, or returns an empty id, which tests false. The
// cell lookup counts only if the found cell really is at that position.
cw::BlockId blockAt(VoxelManager& vm, glm::vec3 local) {
    // The cell first; a block off the lattice (turned, drifted) by a walk.
    if (const cw::BlockId b = vm.blockAtCell(local))
        if (glm::length(vm.cellOf(b) - local) < 1e-3f) return b;
    const cw::BlockStore& store = vm.store();
    cw::BlockId found;
    for (std::size_t g = 0; g < store.groupCount() && !found; ++g)
        store.forEach(g, [&](cw::BlockId b) {
            // The callback cannot end forEach, so once a block is found the rest of its group is
            // passed over by the !found test; the outer loop then stops before the next group.
            if (!found && glm::length(store.positionAt(b) - local) < 1e-3f) found = b;
        });
    return found;
}

// Builds the object that print state writes, with its keys in the order they are set here. A value
// that does not exist is written as null, so its key stays in the output. Without an editor only
// the scene and the store problem are set, plus the home screen's keys when that is loaded.
Json stateOf(engine::World& world) {
    Json s;
    s["scene"] = world.activeSceneName();
    const std::string notice = cw::storeNoticeText(world);
    s["storeProblem"] = notice.empty() ? Json() : Json(notice);
    VoxelManager* found = findEditor(world);
    if (!found) {
        cw::addHomeState(world, s);
        return s;
    }
    VoxelManager& vm = *found;
    s["root"] = vm.character->name();
    Json groups = Json::array();
    const auto model = vm.blocks();
    // Pairs group i of the block data with child i of the model root, which relies on both being
    // in the same order and on the root having a child for each group.
    for (std::size_t i = 0; i < model.groupCount(); ++i) {
        groups.push_back({{"name", vm.character->child(i).name()},
                          {"colour", std::string(model.colourName(i))},
                          {"blocks", model.blockCount(i)}});
    }
    s["groups"] = groups;
    Json colors = Json::array();
    for (const auto& c : vm.colorList) colors.push_back(jsonColour(c));
    s["colorList"] = colors;
    Json centres = Json::array();
    for (const auto& c : vm.centerofParent) centres.push_back(jsonVec(c));
    s["centerofParent"] = centres;
    s["center"] = jsonVec(GlobalValues::center);
    Json swatches = Json::array();
    // A swatch without an image gives null instead of being skipped, so an index in the output is
    // the swatch's index in the palette.
    for (const auto& sw : vm.gridLayoutParent->children()) {
        auto* image = sw->getComponent<engine::Image>();
        swatches.push_back(image ? jsonColour(image->color) : Json());
    }
    s["swatches"] = swatches;
    s["currentColour"] = jsonColour(vm.currentColour());
    // -1 when no group is current or when the current one does not sit directly under the model
    // root; otherwise its index there, which matches its place in "groups".
    s["currentGroup"] = vm.currentParent && vm.currentParent->parent() == vm.character.get()
                            ? vm.currentParent->siblingIndex()
                            : -1;
    s["isColorFirstTime"] = vm.isColorFirstTime;
    s["currentMode"] = modeName(vm.currentMode);
    // The caption is taken to be the second child of the mode object. Hidden, or without a text
    // component, it prints null.
    const GameObject& caption = vm.selectedModeObject->child(1);
    const auto* captionText = caption.getComponent<engine::Text>();
    s["modeCaption"] = caption.activeSelf() && captionText ? Json(captionText->text()) : Json();
    s["pickTool"] = vm.colorPickerObject->tag();
    s["paletteButtonScale"] = jsonVec(vm.paletteButton().transform().localScale());
    s["menu"] = {{"active", vm.menuPanel->activeSelf()},
                 {"scale", jsonVec(vm.menuPanel->transform().localScale())}};
    s["textureIdentifier"] = vm.textureIdentifier;
    s["alert"] = vm.alertMessage->text();
    Json toasts = Json::array();
    // The casts to the shared base let one loop serve both toasts, and either may be null. The
    // output order is fixed, ToastOne, ToastTwo, then the deletion toast, whatever order they
    // appeared in.
    for (const Toast* t : {static_cast<Toast*>(ToastOne::current.get()),
                           static_cast<Toast*>(ToastTwo::current.get())})
        if (t && t->shown() && t->toast_Text) toasts.push_back(t->toast_Text->text());
    if (vm.deletedToast && vm.deletedToast->activeSelf())
        if (const auto* text = vm.deletedToast->getComponentInChildren<engine::Text>())
            toasts.push_back(text->text());
    s["toasts"] = toasts;
    Json panels = Json::array();
    // A panel is listed only when it and all its parents are active. The names come in the order
    // of this list, not in the order the panels were opened.
    for (const engine::ObjectRef& p :
         {vm.coloringPanel, vm.menuPanel, vm.screenshotPanel, vm.newProjectPanel,
          vm.saveProjectPanel, vm.instructionPanel, vm.exportChooser, vm.importChooser, vm.recoveryPanel})
        if (p && p->activeInHierarchy()) panels.push_back(p->name());
    // The share sheet is the platform's modal panel over the scene, not one of the editor's.
    if (const GameObject* sheet = world.find(engine::InAppShareSheet::kPanelName))
        panels.push_back(sheet->name());
    s["panels"] = panels;
    Json projectList = Json::array();
    if (vm.projects)
        for (const auto& entry : vm.projects->children()) {
            // An entry's name is the text on its first child. Inactive entries and those without
            // children or text are left out, so positions here can differ from the child indices.
            const auto* text = entry->activeSelf() && entry->childCount()
                                   ? entry->child(0).getComponent<engine::Text>()
                                   : nullptr;
            if (text) projectList.push_back(text->text());
        }
    s["projectList"] = projectList;
    GameObject& grid = vm.grid->gameObject();
    s["grid"] = {{"position", jsonVec(grid.transform().position())},
                 {"euler", jsonVec(grid.transform().eulerAngles())},
                 {"visible", vm.grid->enabled()}};
    engine::Camera& cam = camera(world);
    s["camera"] = {{"position", jsonVec(cam.transform().position())},
                   {"fov", jsonNumber(cam.fieldOfView)}};
    // Two plain numbers in braces become a JSON array, such as [540,960]; the braces above hold
    // pairs that start with a string and so become objects.
    s["screen"] = {world.screen().width, world.screen().height};
    s["isPanelOpen"] = GlobalValues::isPanelOpen;
    s["isUserUsingGesture"] = GlobalValues::isUserUsingGesture;
    s["symmetry"] = cw::symmetryName(vm.mirror);
    // Searched for outside the model only. A missing preview and one that shows nothing both print
    // null.
    const PlacementPreview* preview = firstOutsideModel<PlacementPreview>(world, vm);
    s["preview"] = preview && preview->shown() ? jsonVec(*preview->shown()) : Json();
    s["undo"] = vm.history.undoCount();
    s["redo"] = vm.history.redoCount();
    s["recovery"] = vm.recoveryShown();
    // Without the component the tool prints as a single block with brush 1, so both keys are
    // present either way.
    const auto* shapes = vm.gameObject().getComponent<ShapeTools>();
    s["tool"] = toolShapeName(shapes ? shapes->tool : ToolShape::Single);
    s["brush"] = shapes ? shapes->brush : 1;
    s["selection"] = vm.selectionCount();
    s["clipboard"] = vm.clipboardCount();
    return s;
}

}  // namespace

glm::vec2 gridPointOnScreen(engine::World& world, float x, float z) {
    return onScreen(world, gridSurfacePoint(editor(world), x, z));
}

glm::vec2 faceCentreOnScreen(engine::World& world, glm::vec3 local, const std::string& faceName) {
    VoxelManager& vm = editor(world);
    // The position has to match a block to within 0.001; it is not rounded to the nearest one.
    const cw::BlockId block = blockAt(vm, local);
    if (!block) {
        char where[96];
        std::snprintf(where, sizeof where, "no block at %g %g %g", static_cast<double>(local.x),
                      static_cast<double>(local.y), static_cast<double>(local.z));
        throw ScriptError(where);
    }
    const int face = faceIndex(faceName);
    GameObject& group = vm.groupOf(block);
    // The face centre is found in the group's frame and then moved to the world, so a moved or
    // turned group is still hit. For a block at (2, 0, 3) the "up" face is centred on (2, 0.5, 3)
    // in that frame.
    const glm::vec3 centre = group.transform().transformPoint(local + 0.5f * kFaceNormals[face]);
    const glm::vec3 normal =
        glm::normalize(group.transform().transformDirection(kFaceNormals[face]));
    // Negative when the normal points against the line of sight, that is, towards the camera. With
    // the camera 10 above a block at the origin, "up" gives -9.5 and passes, "down" gives 10.5 and
    // is refused; an edge-on face gives 0 and is refused too. Only the facing is tested, not
    // whether another block stands in between.
    if (glm::dot(normal, centre - camera(world).transform().position()) >= 0.0f)
        throw ScriptError("face " + faceName + " turns away from the camera");
    return onScreen(world, centre);
}

void addEditorCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("tap-cell", [&runner, &world](const ScriptRunner::Line& l) {
        if (l.args.size() != 2) throw ScriptError("usage: tap-cell X Z");
        // Aims at the middle of the cell, away from its borders: 2 and 2.3 both give 2.5, and -0.2
        // gives -0.5, because floor rounds down for negatives as well.
        const float x = std::floor(ScriptRunner::number(l.args[0])) + 0.5f;
        const float z = std::floor(ScriptRunner::number(l.args[1])) + 0.5f;
        runner.tap(gridPointOnScreen(world, x, z));
    });
    runner.addCommand("tap-grid", [&runner, &world](const ScriptRunner::Line& l) {
        // Uses the numbers as given, so unlike tap-cell it can aim at a border or at any spot
        // within a cell.
        if (l.args.size() != 2) throw ScriptError("usage: tap-grid X Z");
        runner.tap(gridPointOnScreen(world, ScriptRunner::number(l.args[0]),
                                     ScriptRunner::number(l.args[1])));
    });
    runner.addCommand("tap-block", [&runner, &world](const ScriptRunner::Line& l) {
        if (l.args.size() != 4) throw ScriptError("usage: tap-block X Y Z FACE");
        const glm::vec3 local(ScriptRunner::number(l.args[0]), ScriptRunner::number(l.args[1]),
                              ScriptRunner::number(l.args[2]));
        runner.tap(faceCentreOnScreen(world, local, l.args[3]));
    });
    runner.addCommand("pick", [&world](const ScriptRunner::Line& l) {
        if (l.args.size() != 3 && l.args.size() != 4) throw ScriptError("usage: pick R G B [A]");
        VoxelManager& vm = editor(world);
        // The colour goes straight to the picker without a tap, so its visibility has to be
        // checked here: a script cannot pick where a user would see no picker.
        if (!vm.colorPicker || !vm.colorPicker->gameObject().activeInHierarchy())
            throw ScriptError("the colour picker is not shown");
        // Alpha is optional and defaults to opaque.
        const float a = l.args.size() == 4 ? ScriptRunner::number(l.args[3]) : 1.0f;
        vm.colorPicker->report({ScriptRunner::number(l.args[0]), ScriptRunner::number(l.args[1]),
                                ScriptRunner::number(l.args[2]), a});
    });
    // Writes the record from the model as it stands now, saved or not; print project reads the
    // stored text instead.
    runner.addCommand("print record", [&runner, &world](const ScriptRunner::Line&) {
        VoxelManager& vm = editor(world);
        runner.out() << writeProjectRecord(vm.blocks(), vm.textureIdentifier) << '\n';
    });
    runner.addCommand("print project", [&runner, &world](const ScriptRunner::Line& l) {
        // The rest of the line is the name, blanks and all; a name without a record prints "".
        runner.out() << ProjectLibrary(world.get<engine::Storage>().prefs()).record(l.rest) << '\n';
    });
    runner.addCommand("print state", [&runner, &world](const ScriptRunner::Line&) {
        // Flushed, so a reader of the pipe has every state printed before a crash or a kill.
        runner.out() << stateOf(world).dump() << std::endl;
    });
}

}  // namespace cw
