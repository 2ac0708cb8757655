// The editor's export: the exporter component on an object of its own, and the export control
// in the menu's first row (the slot beside save and new). Needs buildCanvas's menuPanel;
// wires vm.modelExporter.
#pragma once

namespace engine {
class World;
}

namespace cw {
class VoxelManager;

void buildEditorExportUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
