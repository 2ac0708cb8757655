// What the system's Back key does in the editor: each panel's Back is its own close or cancel
// control; with no panel open it is the top bar's back control, unless the editor is the
// app's first screen, where Back leaves the app (as it does on the home screen).
#pragma once

namespace engine {
class World;
}

namespace cw {

class VoxelManager;

// After every panel and bar of the editor is built.
void addEditorBackKey(engine::World& w, VoxelManager& vm);

}  // namespace cw
