#include "scenes/EditorExportUi.h"

#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/VerticalList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

namespace {

// The import chooser: the menu's Import control, a card over the dimmed screen with the
// files (a scrolling list, one entry each, newest first) and Cancel.
void buildImportChooser(engine::World& w, VoxelManager& vm) {
    // Beside "How to use", above the row of Save, New and Export.
    ui::button(w, *vm.menuPanel, ui::at({0, 1}, {16, -96}, {120, 64}), vm, "openImportChooser",
               "Import");
    engine::GameObject& entry = w.createTemplate("importFile");
    entry.addComponent<engine::RectLayout>(ui::at({0, 1}, {0, 0}, {392, 56}));
    entry.addComponent<engine::Image>(engine::Color{0.93f, 0.95f, 0.98f, 1.0f}).cornerRadius =
        12.0f;
    entry.addComponent<engine::Button>().addClickHandler(vm, "importFile");
    engine::Text& name =
        ui::label(w, entry, "name", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-24, 0}), "", 20.0f);
    name.alignment = engine::TextAlign::Left;
    name.wrap = false;
    vm.importEntry = entry.ref();

    engine::GameObject& chooser =
        ui::box(w, *vm.canvasOne, "importChooser", ui::stretch({0, 0}, {1, 1}),
                engine::Color{0.05f, 0.07f, 0.1f, 0.45f}, true, 0.0f);
    engine::GameObject& card = ui::box(w, chooser, "card", ui::at({0.5f, 0.5f}, {0, 0}, {440, 640}),
                                       engine::Color{1, 1, 1, 1}, true, 20.0f);
    ui::label(w, card, "title", ui::stretch({0, 1}, {1, 1}, {0, -40}, {-40, 48}), "Import a model",
              26.0f);
    engine::GameObject& list =
        ui::element(w, card, "importList", ui::at({0.5f, 1}, {0, -76}, {408, 460}));
    auto& layout = list.addComponent<engine::VerticalList>();
    layout.spacing = 8.0f;
    layout.padding = {0.0f, 4.0f};
    vm.importList = list.ref();
    engine::Text& empty =
        ui::label(w, card, "importEmpty", ui::at({0.5f, 1}, {0, -120}, {400, 120}),
                  "No .vox files in Models, Downloads or Documents.", 20.0f);
    vm.importEmpty = empty.gameObject().ref();
    ui::button(w, card, ui::at({0.5f, 0}, {0, 20}, {200, ui::kTouch}), vm, "closeImportChooser",
               "Cancel", engine::Color{0.55f, 0.58f, 0.64f, 1.0f});
    chooser.setActive(false);
    vm.importChooser = chooser.ref();
}

}  // namespace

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
    engine::GameObject& card = ui::box(w, chooser, "card", ui::at({0.5f, 0.5f}, {0, 0}, {380, 528}),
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
    // the card's top, tall enough that the four choices grown to a phone's least touch size
    // (72 reference px at 720 px and 320 dpi) still have 12 between them and clear Cancel.
    engine::GameObject& column = ui::element(
        w, card, "choices", ui::stretch({0, 1}, {1, 1}, {0, -88.0f - 164.0f}, {0, 328}));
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

    buildImportChooser(w, vm);
}

}  // namespace cw
