// What the system's Back key does in the editor: each panel's Back is its own close or cancel
// control; with no panel open it is the top bar's back control, unless the editor is the
// app's first screen, where Back leaves the app (as it does on the home screen).
// The same table serves a desk's Escape (EditorKeys), which closes the topmost panel and
// never leaves the screen.
#pragma once

#include <span>

#include "platform/core/Handle.h"

namespace engine {
class World;
}

namespace cw {

class VoxelManager;

struct PanelClose {
    engine::ObjectRef VoxelManager::*panel;
    const char* control;  // the panel's own close or cancel control, clicked by Back
};
// Every editor panel Back and Escape close.
std::span<const PanelClose> editorPanelCloses();

// After every panel and bar of the editor is built.
void addEditorBackKey(engine::World& w, VoxelManager& vm);

}  // namespace cw
