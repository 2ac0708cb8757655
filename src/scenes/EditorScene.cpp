#include "scenes/EditorScene.h"

#include "editor/EditorLayers.h"
#include "editor/ModelLattice.h"
#include "editor/VoxelManager.h"
#include "scenes/EditorCaptureUi.h"
#include "scenes/EditorRenderUi.h"
#include "scenes/EditorExportUi.h"
#include "scenes/EditorHistoryUi.h"
#include "scenes/EditorProjectsUi.h"
#include "scenes/EditorBackKey.h"
#include "scenes/EditorCameraRig.h"
#include "scenes/EditorDeskUi.h"
#include "scenes/EditorShapesUi.h"
#include "scenes/EditorPaletteUi.h"
#include "scenes/EditorToolsUi.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

constexpr float kGridCells = 20.0f;
// The colour the editor starts with: on the tenths lattice, opaque, so a reopened project's
// group of this colour matches it.
const engine::Color kStartColour{0.2f, 0.6f, 1.0f, 1.0f};

void buildWorld(World& w, VoxelManager& vm) {
    GameObject& cam = w.create("Main Camera");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.background = engine::Color{0.93f, 0.95f, 0.98f, 1.0f};
    // Above and in front of the origin, looking down at 45 degrees: the whole grid in view.
    cam.transform().setLocalPosition({0.0f, 28.0f, -28.0f});
    cam.transform().setLocalEulerAngles({45.0f, 0.0f, 0.0f});

    GameObject& grid = w.create("grid");
    grid.setLayer(kGridLayer);
    // The plane lies half a block down, so blocks at y = 0 stand on it while the grid's
    // origin stays the pivot the camera turns about.
    std::shared_ptr<const engine::Mesh> plane = engine::Mesh::plane(kGridCells, -0.5f);
    auto gridMaterial =
        std::make_shared<engine::Material>("Grid", engine::Color{0.75f, 0.8f, 0.88f, 1.0f});
    gridMaterial->setFloat(engine::Material::gridCellsProperty, kGridCells);
    vm.grid = grid.addComponent<engine::Renderer>(plane, gridMaterial);
    grid.addComponent<engine::MeshCollider>(plane);

    GameObject& root = w.create("0", &grid);
    vm.character = root.ref();

    vm.colorMaterial = std::make_shared<engine::Material>("Block", engine::Color{1, 1, 1, 1});
    GameObject& voxel = w.createTemplate("voxel");
    voxel.setLayer(kBlockLayer);
    vm.voxel = voxel.ref();
    vm.parent = w.createTemplate("parent").ref();
}

void buildSwatchTemplate(World& w, VoxelManager& vm) {
    GameObject& swatch = w.createTemplate("selectColorButton");
    swatch.addComponent<engine::RectLayout>(ui::at({0, 1}, {0, 0}, {56, 56}));
    swatch.addComponent<engine::Image>(engine::Color{1, 1, 1, 1}).cornerRadius = 28.0f;
    swatch.addComponent<engine::Button>();
    vm.colorButton = swatch.ref();
}

void buildCanvas(World& w, VoxelManager& vm) {
    GameObject& canvas = w.create("canvasOne");
    canvas.addComponent<engine::Canvas>();
    vm.canvasOne = canvas.ref();

    // The alert line, above the toolbar.
    engine::Text& alert = ui::label(w, canvas, "alertMessage",
                                    ui::stretch({0, 0}, {1, 0}, {0, 130}, {-24, 56}), "", 18.0f);
    alert.color = engine::Color{0.75f, 0.1f, 0.1f, 1.0f};
    vm.alertMessage = alert;
    vm.alertColour = alert.color;
    vm.noteColour = ui::kInk;

    // The toolbar along the bottom: the palette button shows the current colour.
    GameObject& bar = ui::box(w, canvas, "toolbar", ui::stretch({0, 0}, {1, 0}, {0, 48}, {-16, 84}),
                              ui::kBar, true, 20.0f);
    GameObject& palette =
        ui::element(w, bar, "paletteButton", ui::at({0, 0.5f}, {16, 0}, {ui::kTouch, ui::kTouch}));
    GameObject& paletteColour = ui::box(w, palette, "colorPalleteColor",
                                        ui::stretch({0, 0}, {1, 1}), kStartColour, false, 32.0f);
    vm.colorPalleteColor = *paletteColour.getComponent<engine::Image>();
    // Two rings, dark outside and white inside, so the button's edge shows whatever the colour
    // (white on the white bar, black, grey): one of them always stands out from it.
    auto& edge = paletteColour.addComponent<engine::Outline>();
    edge.color = ui::kInk;
    edge.width = 2.5f;
    GameObject& ring = ui::box(w, paletteColour, "paletteRing",
                               ui::stretch({0, 0}, {1, 1}, {0, 0}, {-5, -5}),
                               engine::Color{1, 1, 1, 0}, false, 29.5f);
    auto& inner = ring.addComponent<engine::Outline>();
    inner.color = engine::Color{1, 1, 1, 1};
    inner.width = 2.0f;

    // The colouring panel holds the colour picker, the swatches (one per colour group, two rows
    // in view) and its buttons (EditorPaletteUi); hidden at start.
    GameObject& panel =
        ui::box(w, canvas, "coloringPanel", ui::stretch({0, 0}, {1, 0}, {0, 410}, {-24, 620}),
                ui::kPanel, true, 20.0f);
    panel.setActive(false);
    vm.coloringPanel = panel.ref();
    GameObject& current =
        ui::box(w, panel, "currentImage", ui::at({1, 1}, {-16, -16}, {56, 56}), kStartColour);
    vm.currentImage = *current.getComponent<engine::Image>();
    GameObject& previous =
        ui::box(w, panel, "perviousImage", ui::at({1, 1}, {-80, -16}, {56, 56}), kStartColour);
    vm.perviousImage = *previous.getComponent<engine::Image>();
    GameObject& swatches = ui::element(w, panel, "gridLayoutParent",
                                       ui::stretch({0, 0}, {1, 0}, {0, 162}, {-32, 132}));
    auto& grid = swatches.addComponent<engine::GridLayout>();
    grid.cellSize = {56, 56};
    grid.spacing = {10, 10};
    vm.gridLayoutParent = swatches.ref();

    // The editor menu, opened from the top bar; the controls of each subsystem go into it.
    // Closed: inactive and flat (scale (1, 0, 0)), as the menu's animation leaves it.
    GameObject& menu = ui::box(w, canvas, "menuPanel", ui::at({1, 1}, {-12, -96}, {420, 720}),
                               ui::kPanel, true, 20.0f);
    menu.transform().setLocalScale({1.0f, 0.0f, 0.0f});
    menu.setActive(false);
    vm.menuPanel = menu.ref();

    // The top bar: back on the left, the mode indicator in the middle, the menu on the right
    // (laid out as a row by EditorDeskLayout).
    ui::box(w, canvas, "topBar", ui::stretch({0, 1}, {1, 1}, {0, -46}, {-16, 76}), ui::kBar, true,
            20.0f);
}

}  // namespace

void buildEditorScene(World& w) {
    GameObject& controller = w.create("VoxelManager");
    // The fields are wired here, before the first frame runs the controller's start-up.
    VoxelManager& vm = controller.addComponent<VoxelManager>();
    controller.addComponent<ModelLattice>().manager = vm;  // the renderer's faces of the model
    buildWorld(w, vm);
    buildSwatchTemplate(w, vm);
    buildCanvas(w, vm);
    buildEditorPaletteUi(w, vm);
    buildEditorToolsUi(w, vm);
    buildEditorProjectsUi(w, vm);
    buildEditorExportUi(w, vm);
    buildEditorCaptureUi(w, vm);
    buildEditorRenderUi(w, vm);
    buildEditorHistoryUi(w, vm);
    addEditorCameraRig(w);
    addEditorBackKey(w, vm);
    buildEditorShapesUi(w, vm);
    buildEditorDeskUi(w, vm);
}

}  // namespace cw
