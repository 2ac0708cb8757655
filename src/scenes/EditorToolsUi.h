// The editor's tool controls, wired to VoxelManager: the toolbar's tool, pick-colour, grid
// and texture buttons; the mode indicator and the menu button in the top bar; the menu's
// close and instructions items (the top 96 reference pixels of the menu); the instruction
// panel. Icons are loaded from the resources "icons/NAME" (a missing one leaves a plain
// button). Call after the canvas exists (vm.canvasOne with its "toolbar" and "topBar",
// vm.menuPanel); a missing one throws std::logic_error.
#pragma once

namespace engine {
class World;
}

namespace cw {
class VoxelManager;

void buildEditorToolsUi(engine::World& world, VoxelManager& vm);

}  // namespace cw
