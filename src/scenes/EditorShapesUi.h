// The shape tools in the editor scene: ShapeTools and its preview, the control in the top bar
// that names the shape and opens the chooser, and the chooser of shapes and brush sizes.
#pragma once

namespace engine {
class World;
}

namespace cw {

class VoxelManager;

// Before the desk's tooltips and landscape layout (buildEditorDeskUi), which take these
// controls and the chooser in.
void buildEditorShapesUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
