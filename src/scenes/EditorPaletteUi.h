// The colouring panel's controls and the palette button's click, wired to VoxelManager.
// Call after the canvas exists: it needs vm.coloringPanel and vm.colorPalleteColor (whose
// parent is the palette button); a missing one throws std::logic_error.
#pragma once

namespace engine {
class World;
}

namespace cw {
class VoxelManager;

void buildEditorPaletteUi(engine::World& world, VoxelManager& vm);

}  // namespace cw
