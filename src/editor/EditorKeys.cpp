/*
 * Turns the key presses of a frame into calls by name. Each pressed chord runs down the bindings
 * to its first match, is dropped if a panel or text field holds the keyboard, and otherwise calls
 * the named method on the editor, the camera or this component. The methods here that stand in for
 * a control on screen first set the state its press would have left, then call the editor's own
 * method.
 */
#include "editor/EditorKeys.h"

#include <stdexcept>

#include "common/GlobalValues.h"
#include "editor/EditorOperations.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;

// Every chord of every row of the operation table.
std::vector<EditorKeys::Binding> EditorKeys::defaultBindings() {
    std::vector<Binding> out;
    for (const Operation& op : editorOperations())
        for (const engine::KeyChord& chord : op.chords)
            out.push_back(Binding{chord, op.target, std::string(op.name)});
    return out;
}

void EditorKeys::bind(std::string_view chord, Target target, std::string operation) {
    auto key = engine::KeyChord::parse(chord);
    // An unreadable chord throws before the bindings are touched, so a failed call leaves the map
    // as it was.
    if (!key)
        throw std::invalid_argument("EditorKeys::bind(): no key chord '" + std::string(chord) +
                                    "'");
    // A bound chord is changed in place: press() stops at the first match, so a second row for it
    // would never be reached.
    for (Binding& b : bindings)
        if (b.key.matches(*key)) {
            b.target = target;
            b.operation = std::move(operation);
            return;
        }
    bindings.push_back(Binding{*key, target, std::move(operation)});
}

const engine::MethodTableBase* EditorKeys::methods() const { return &keysMethodTable(); }

bool EditorKeys::typing() const {
    GameObject* selected = world().get<engine::UI>().selected().get();
    const auto* field = selected ? selected->getComponent<engine::TextInput>() : nullptr;
    return field && field->enabled() && selected->activeInHierarchy();
}

bool EditorKeys::keyboardHeld() const {
    if (typing() || GlobalValues::isPanelOpen) return true;
    if (editor && editor->recoveryShown()) return true;
    return world().get<engine::UI>().panelBackControl() != nullptr;
}

void EditorKeys::onUpdate() {
    const auto& keys = world().get<engine::Input>().keysPressed();
    if (keys.empty()) return;
    for (const engine::KeyChord& key : keys) press(key);
}

// The exemption below goes by the operation's name, not by the key, so closeTopmost bound to
// another chord still gets through.
void EditorKeys::press(const engine::KeyChord& key) {
    for (const Binding& b : bindings) {
        if (!b.key.matches(key)) continue;
        // A panel or a text field has the keyboard: only closing the top panel goes through.
        if (b.operation != "closeTopmost" && keyboardHeld()) return;
        engine::Component* target = b.target == Target::Editor   ? editor.get()
                                    : b.target == Target::Camera ? camera.get()
                                                                 : this;
        // An editor or camera that is not set makes the key do nothing.
        if (!target) return;
        world().guard(b.operation, &target->gameObject(), [&] { target->callByName(b.operation); });
        return;
    }
}

void EditorKeys::chooseMode(int index) {
    if (!editor) return;
    // modeSelection() takes no argument, so the mode has to be in place before the call.
    editor->iconIdentifer = index;
    editor->modeSelection();
}

void EditorKeys::closeTopmost() {
    // The top panel first; with none open, the selection goes.
    if (!world().get<engine::UI>().closeTopPanel() && editor) editor->clearSelection();
}

void EditorKeys::switchGrid() {
    if (!editor) return;
    auto& ui = world().get<engine::UI>();
    GameObject* gridSwitch = ui.findControl("gridVisibility");
    if (!gridSwitch) return;
    ui.select(*gridSwitch);
    editor->gridVisibility();
}

}  // namespace cw
