// The editor's snapshot and sharing: the scene's own Sharing component, the snapshot control
// (camera icon, the view's lower-right corner beside Reset) and the snapshot panel with the
// image `eye` and Save, Share and Close. Needs buildCanvas's canvasOne; wires eye and
// screenshotPanel. Everything it adds is on canvasOne, so no snapshot shows any of it.
#pragma once

namespace engine {
class World;
}

namespace cw {
class VoxelManager;

void buildEditorCaptureUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
