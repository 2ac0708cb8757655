/*
 * Wires Back to existing controls through one table of panel members and control names, which
 * editorPanelCloses() also hands out. Controls are looked up by name once, during
 * addEditorBackKey(), so one added or renamed later is not picked up.
 */
#include "scenes/EditorBackKey.h"

#include <string_view>

#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/ui/BackAction.h"
#include "scenes/SceneRegistry.h"

namespace cw {

namespace {

using engine::GameObject;
using engine::ObjectRef;

// Depth-first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root's own name is not tested, and inactive objects are found too.
GameObject* findBelow(GameObject& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}

// Back on `panel` clicks its control `name`; panels this build does not have are skipped.
void backCloses(const ObjectRef& panel, std::string_view name) {
    GameObject* p = panel.get();
    GameObject* control = p ? findBelow(*p, name) : nullptr;
    // A control is only found through p, so p is non-null past this check. A name that matches
    // nothing also ends here, silently.
    if (!control) return;
    p->addComponent<engine::BackAction>().control = control->ref();
}

const PanelClose kPanelCloses[] = {
    {&VoxelManager::coloringPanel, "cancel"},
    {&VoxelManager::menuPanel, "closeMenu"},
    {&VoxelManager::instructionPanel, "closeInstructionPanel"},
    {&VoxelManager::saveProjectPanel, "cancelSavePanel"},
    {&VoxelManager::newProjectPanel, "startNewProjectCancel"},
    {&VoxelManager::screenshotPanel, "cancelScreenshotPanel"},
    {&VoxelManager::exportChooser, "closeExportChooser"},
    {&VoxelManager::importChooser, "closeImportChooser"},
};

}  // namespace

std::span<const PanelClose> editorPanelCloses() { return kPanelCloses; }

void addEditorBackKey(engine::World& w, VoxelManager& vm) {
    for (const PanelClose& p : kPanelCloses) backCloses(vm.*p.panel, p.control);
    // On the first screen, Back with no panel open leaves the app (the caller of pressBack).
    if (w.activeSceneName() == kFirstScene || !vm.canvasOne) return;
    // Takes the first "back" anywhere under the canvas, so that name must not occur earlier in the
    // tree.
    if (GameObject* back = findBelow(*vm.canvasOne, "back")) {
        auto& action = back->addComponent<engine::BackAction>();
        action.control = back->ref();
        action.screenLevel = true;
    }
}

}  // namespace cw
