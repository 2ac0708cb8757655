// The editor's controls of the edit history and the journal: undo and redo in the top bar,
// the recovery panel (a modal offer over the whole editor, hidden at start) and the
// replaceProject control of the save panel (hidden until the open project's name is typed).
// Call after the canvas, the top bar and the save panel exist; a missing one throws.
#pragma once

namespace engine {
class World;
}

namespace cw {

class VoxelManager;

void buildEditorHistoryUi(engine::World& world, VoxelManager& vm);

}  // namespace cw
