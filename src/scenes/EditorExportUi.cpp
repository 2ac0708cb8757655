#include "scenes/EditorExportUi.h"

#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

void buildEditorExportUi(engine::World& w, VoxelManager& vm) {
    engine::GameObject& exporter = w.create("ModelExporter");
    vm.modelExporter = exporter.addComponent<ModelExporter>();
    // The file is the model's, upright whatever the view's turn, and its colours show also in
    // readers that take a material's texture instead of its colour.
    vm.modelExporter->modelFrame = vm.character;
    vm.modelExporter->tintMainTexture = true;
    // The third slot of the menu's first row, 176 reference px below its top edge.
    ui::button(w, *vm.menuPanel, ui::at({0, 1}, {284, -176}, {120, 64}), vm, "openExportChooser",
               "Export");

    // The chooser dims everything behind it and holds its card in the middle of the screen; the
    // OBJ choice keeps the name of the export operation it calls.
    engine::GameObject& chooser =
        ui::box(w, *vm.canvasOne, "exportChooser", ui::stretch({0, 0}, {1, 1}),
                engine::Color{0.05f, 0.07f, 0.1f, 0.45f}, true, 0.0f);
    engine::GameObject& card = ui::box(w, chooser, "card", ui::at({0.5f, 0.5f}, {0, 0}, {380, 476}),
                                       engine::Color{1, 1, 1, 1}, true, 20.0f);
    ui::label(w, card, "title", ui::stretch({0, 1}, {1, 1}, {0, -40}, {-40, 48}), "Export as",
              26.0f);
    const struct {
        const char* operation;
        const char* caption;
    } choices[] = {{"exportModel", "OBJ + MTL"},
                   {"exportObjSurface", "OBJ, surface only"},
                   {"exportGltf", "glTF (.glb)"},
                   {"exportVox", "MagicaVoxel (.vox)"}};
    // Each choice exports, then closes the chooser, which has done its job; the export
    // operations themselves never touch it (a key reaches them too). A column from 88 below
    // the card's top, 12 between the choices; grown to a phone's least touch size, they keep
    // to the column and clear of Cancel.
    engine::GameObject& column = ui::element(
        w, card, "choices", ui::stretch({0, 1}, {1, 1}, {0, -88.0f - 108.0f}, {0, 216}));
    auto& bar = column.addComponent<engine::BarLayout>();
    bar.axis = engine::BarLayout::Axis::Column;
    bar.padding = 0.0f;
    for (const auto& c : choices)
        ui::button(w, column, ui::at({0.5f, 1}, {0, 0}, {320, ui::kTouch}), vm, c.operation,
                   c.caption)
            .addClickHandler(vm, "closeExportChooser");
    ui::button(w, card, ui::at({0.5f, 0}, {0, 20}, {200, ui::kTouch}), vm, "closeExportChooser",
               "Cancel", engine::Color{0.55f, 0.58f, 0.64f, 1.0f});
    chooser.setActive(false);
    vm.exportChooser = chooser.ref();

    // An import's progress: over everything (its own canvas, like the recovery offer), it
    // catches every press while the model is being built.
    engine::GameObject& layer = w.create("importCanvas");
    layer.addComponent<engine::Canvas>().sortOrder = 4;
    engine::GameObject& veil = ui::box(w, layer, "importPanel", ui::stretch({0, 0}, {1, 1}),
                                       engine::Color{0.05f, 0.07f, 0.1f, 0.35f}, true, 0.0f);
    engine::GameObject& note = ui::box(w, veil, "card", ui::at({0.5f, 0.5f}, {0, 0}, {440, 120}),
                                       engine::Color{1, 1, 1, 1}, true, 20.0f);
    vm.importProgress = ui::label(w, note, "importProgress",
                                  ui::stretch({0, 0}, {1, 1}, {0, 0}, {-32, -24}), "", 22.0f);
    veil.setActive(false);
    vm.importPanel = veil.ref();
}

}  // namespace cw
