// The editor scene's view controls: CameraPan with its speeds and bounds on the camera object
// "Main Camera", turning the top-level object "grid", and the "Reset" button on the canvas
// "canvasOne", above the toolbar on the right. Call it once those three objects exist; a
// missing one throws std::logic_error naming it.
#pragma once

namespace engine {
class World;
}

namespace cw {
class CameraPan;

CameraPan& addEditorCameraRig(engine::World& world);

}  // namespace cw
