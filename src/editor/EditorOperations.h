// Every operation of the editor scene in one table. A row holds the name that controls, keys
// and session scripts (`click NAME`) call it by, the member it runs, its key chords and its
// tooltip. The by-name tables of VoxelManager and EditorKeys, the default key map and the
// controls' tooltips are all read from it, so a name is written once and a misspelt one
// fails where the table is built, not when it is clicked.
//
// A control built by ui::button is named after its operation; its tooltip is the row of that
// name. A key that must act through another control (G presses the grid switch, 1/2/3 choose
// a tool through the tool button) is a row of its own with `shownOn` naming that control:
// the control's tooltip then names that key too ("Grid on/off (G)").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Key.h"

namespace cw {

class VoxelManager;
class EditorKeys;
class CameraPan;

// Who runs the operation: the editor (VoxelManager), the camera controller or the key map.
enum class OperationTarget { Editor, Camera, Keys };

struct Operation {
    using Chords = std::initializer_list<const char*>;
    Operation(std::string_view name, void (VoxelManager::*call)(), Chords chords = {},
              std::string_view tooltip = {}, std::string_view shownOn = {});
    Operation(std::string_view name, void (EditorKeys::*call)(), Chords chords = {},
              std::string_view tooltip = {}, std::string_view shownOn = {});
    Operation(std::string_view name, void (CameraPan::*call)(), Chords chords = {},
              std::string_view tooltip = {}, std::string_view shownOn = {});

    std::string_view name;
    OperationTarget target;
    // What it calls: the member of the target's class (the one the target names is set).
    void (VoxelManager::*editorCall)() = nullptr;
    void (EditorKeys::*keysCall)() = nullptr;
    void (CameraPan::*cameraCall)() = nullptr;
    std::vector<engine::KeyChord> chords;  // the first is the one tooltips name
    std::string_view tooltip;              // empty: the control has none
    std::string_view shownOn;              // the control whose tooltip names this row's key

private:
    void parseChords(Chords texts);
};

const std::vector<Operation>& editorOperations();
// The row named `name` (and, when given, run by `target`); null when there is none.
const Operation* findOperation(std::string_view name);
const Operation* findOperation(std::string_view name, OperationTarget target);

// The row's tooltip with its keys in brackets: its own first chord, then the first chord of
// each row shown on it ("Undo (Ctrl+Z)", "Tool: draw (1, 2, 3)"). `detail` goes between the
// text and the keys (the tool button names the current tool).
std::string tooltipText(const Operation& op, std::string_view detail = {});

// The by-name tables of the editor and the key map, made of their rows.
const engine::MethodTableBase& editorMethodTable();
const engine::MethodTableBase& keysMethodTable();

}  // namespace cw
