// The shape tools in the editor scene: ShapeTools and its preview, the control in the top bar
// that names the shape and opens the chooser, and the chooser of shapes and brush sizes.
#pragma once

namespace engine {
class World;
}

namespace cw {

class VoxelManager;

// After the desk layout and its tooltips (buildEditorDeskUi).
void buildEditorShapesUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
