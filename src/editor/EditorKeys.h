// The editor's key map: key chord -> operation, read each frame from Input. The default
// bindings are the chords of the operation table (EditorOperations.h). Each binding calls an
// operation by name, on the editor (VoxelManager), on the camera controller or on this
// component, so a key does exactly what the control with that operation does.
// While a text field has the keyboard (it is the UI's selection) or any panel is open (one
// that Back closes, the colouring panel, the recovery offer) only Escape acts: it closes the
// panel on top. A row whose operation does
// not exist (a subsystem not in this build) does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "editor/EditorOperations.h"
#include "platform/input/Key.h"

namespace cw {

class VoxelManager;

class EditorKeys : public engine::Cloneable<EditorKeys> {
public:
    using Target = OperationTarget;
    struct Binding {
        engine::KeyChord key;
        Target target;
        std::string operation;
    };

    engine::Ref<VoxelManager> editor;       // scene
    engine::Ref<engine::Component> camera;  // scene: the camera controller (its Reset)
    std::vector<Binding> bindings = defaultBindings();

    static std::vector<Binding> defaultBindings();
    // Adds a row ("Ctrl+Z", Target::Editor, "undo"); a chord already bound is rebound.
    void bind(std::string_view chord, Target target, std::string operation);

    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    const engine::MethodTableBase* methods() const override;

    // The operations of the table's rows run by the key map.
    void chooseDraw() { chooseMode(0); }
    void chooseErase() { chooseMode(1); }
    void choosePaint() { chooseMode(2); }
    // Closes the open panel that is drawn on top (the menu counts) as the system's Back key
    // would, by the close control its BackAction names (EditorBackKey's table), but never
    // leaves the screen; nothing when none is open.
    void closeTopmost();
    // The grid switch, as pressing it: gridVisibility reads the pressed switch from the UI.
    void switchGrid();

    // True while the UI's selection is an enabled text input.
    bool typing() const;
    // True while a text field or an open panel has the keyboard.
    bool keyboardHeld() const;

private:
    void chooseMode(int index);  // through the tool button's modeSelection
    void press(const engine::KeyChord& key);
};

}  // namespace cw
