#include "scenes/EditorPaletteUi.h"

#include <algorithm>
#include <stdexcept>

#include "editor/VoxelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectSolver.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalList.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;

namespace {

const glm::vec2 kButtonSize{150.0f, 64.0f};
constexpr int kSwatchColumns = 7;  // 7 x 56 + 6 x 10 = 452 of the 484 reference pixels

// Keeps the swatch grid as tall as its rows, so that the list around it scrolls once a model
// has more colours than the two rows in view and no swatch ends up out of reach.
class SwatchRowFit : public engine::Cloneable<SwatchRowFit> {
public:
    bool hasUpdate() const override { return true; }
    void onUpdate() override {
        auto* grid = gameObject().getComponent<engine::GridLayout>();
        auto* place = gameObject().getComponent<engine::RectLayout>();
        if (!grid || !place) return;
        // Swatches grown to a phone's least touch size take fewer columns, so none runs past
        // the list's right edge, and taller rows.
        const engine::Placement at = engine::RectSolver::solve(gameObject(), world().screen());
        grid->columns = 0;
        grid->columns =
            std::min(kSwatchColumns, grid->columnCount(at.layout.size().x, at.leastControl));
        const glm::vec2 cell = grid->cellFor(at.leastControl);
        int shown = 0;
        for (const auto& swatch : gameObject().children()) shown += swatch->activeSelf() ? 1 : 0;
        const int columns = std::max(1, grid->columns);
        const int rows = (shown + columns - 1) / columns;
        place->size.y = rows == 0 ? 0.0f
                                  : grid->padding.y + static_cast<float>(rows) * cell.y +
                                        static_cast<float>(rows - 1) * grid->spacing.y;
    }
};

// gridLayoutParent moves into a scrolling list that takes its place in the panel.
void makeSwatchesScroll(engine::World& w, GameObject& panel, GameObject& swatches) {
    auto* place = swatches.getComponent<engine::RectLayout>();
    auto* grid = swatches.getComponent<engine::GridLayout>();
    if (!place || !grid)
        throw std::logic_error("buildEditorPaletteUi: gridLayoutParent has no grid layout");
    GameObject& row = ui::element(w, panel, "swatchRow", *place);
    row.addComponent<engine::VerticalList>();
    swatches.setParent(&row, false);
    place->size.y = 0.0f;
    grid->columns = kSwatchColumns;
    swatches.addComponent<SwatchRowFit>();
}

}  // namespace

void buildEditorPaletteUi(engine::World& w, VoxelManager& vm) {
    if (!vm.coloringPanel || !vm.colorPalleteColor)
        throw std::logic_error("buildEditorPaletteUi: no colouring panel");

    // The palette button is the parent of the colour it shows; it keeps that colour as its face.
    GameObject& palette = vm.paletteButton();
    palette.setName("openColoringPanel");
    palette.addComponent<engine::Button>().addClickHandler(vm, "openColoringPanel");

    GameObject& panel = *vm.coloringPanel;
    if (!vm.gridLayoutParent) throw std::logic_error("buildEditorPaletteUi: no gridLayoutParent");
    makeSwatchesScroll(w, panel, *vm.gridLayoutParent);
    ui::label(w, panel, "title", ui::at({0, 1}, {16, -16}, {240, 56}), "Colour", 26.0f).alignment =
        engine::TextAlign::Left;

    // Drawn by the window; every change, by the user or by show(), reaches changeColor.
    GameObject& picker =
        ui::element(w, panel, "colorPicker", ui::at({0.5f, 1}, {0, -88}, {484, 292}));
    auto& widget = picker.addComponent<engine::ColorPicker>();
    widget.addChangeHandler(vm, "changeColor");
    vm.colorPicker = widget;

    ui::button(w, panel, ui::at({0, 0}, {16, 16}, kButtonSize), vm, "showDefaultColor", "Revert",
               engine::Color{0.45f, 0.5f, 0.58f, 1.0f});
    ui::button(w, panel, ui::at({1, 0}, {-182, 16}, kButtonSize), vm, "cancel", "Cancel",
               engine::Color{0.45f, 0.5f, 0.58f, 1.0f});
    ui::button(w, panel, ui::at({1, 0}, {-16, 16}, kButtonSize), vm, "ok", "OK");
}

}  // namespace cw
