// The editor's layout for a window wider than it is tall (a desk): the top bar becomes a
// column along the left side, the toolbar a column along the right side, the view's corner
// controls (Reset, the snapshot) and the alert line follow the view between them, and the
// tall panels open beside the columns. The editor's canvases lay out against 960 x 720
// reference pixels then, so the UI scales by the short side: at 1280 x 720 the controls are
// as large as at 540 x 960, and the camera's view is narrowed to match, so the model is too.
// On a phone held sideways the controls grown to a finger's size are larger against those
// 720 pixels than the layout was drawn for: the columns widen, and the panels lay their rows
// out for the grown size (wider rows, taller panels), so nothing overlaps. Portrait keeps its
// layout.
#pragma once

namespace engine {
class World;
}

namespace cw {

class VoxelManager;

// After every bar, panel and corner control of the editor is built.
void addEditorDeskLayout(engine::World& w, VoxelManager& vm);

}  // namespace cw
