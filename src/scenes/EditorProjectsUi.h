// The editor's project controls: the back button in the top bar; save, new project and the
// project list in the menu (below its top 160 reference px, beside a slot for export); the
// save and new-project panels; and the two toasts on a canvas of their own above the rest.
// Needs buildCanvas's canvasOne, topBar and menuPanel; wires the fields of `vm`.
#pragma once

namespace engine {
class World;
}

namespace cw {
class VoxelManager;

void buildEditorProjectsUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
