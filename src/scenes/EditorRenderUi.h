// The snapshot panel's picture controls: Render and Turntable in a row above Save, Share and
// Close (the panel grows by the row), Cancel in their place while the work runs, and the line
// that tells how far it got, over the foot of the picture. Needs buildEditorCaptureUi's
// screenshotPanel and eye; adds the ModelRender component that the controls call.
#pragma once

namespace engine {
class World;
}

namespace cw {
class VoxelManager;

void buildEditorRenderUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
