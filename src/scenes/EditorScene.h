// The editor scene "Cubewright": camera, the grid with the model root under it, the block,
// group and swatch templates, and the editor's UI, wired to VoxelManager.
#pragma once

namespace engine {
class World;
}

namespace cw {

void buildEditorScene(engine::World& world);

}  // namespace cw
