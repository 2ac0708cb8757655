#include "scenes/EditorExportUi.h"

#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "platform/ui/Button.h"
#include "scenes/UiKit.h"

namespace cw {

void buildEditorExportUi(engine::World& w, VoxelManager& vm) {
    engine::GameObject& exporter = w.create("ModelExporter");
    vm.modelExporter = exporter.addComponent<ModelExporter>();
    // The third slot of the menu's first row, 176 reference px below its top edge.
    ui::button(w, *vm.menuPanel, ui::at({0, 1}, {284, -176}, {120, 64}), vm, "exportModel",
               "Export");
}

}  // namespace cw
