#include "scenes/EditorPaletteUi.h"

#include <stdexcept>

#include "editor/VoxelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

using engine::GameObject;

namespace {

const glm::vec2 kButtonSize{150.0f, 64.0f};

}  // namespace

void buildEditorPaletteUi(engine::World& w, VoxelManager& vm) {
    if (!vm.coloringPanel || !vm.colorPalleteColor) throw std::logic_error("buildEditorPaletteUi: no colouring panel");

    // The palette button is the parent of the colour it shows; it keeps that colour as its face.
    GameObject& palette = vm.paletteButton();
    palette.setName("openColoringPanel");
    palette.addComponent<engine::Button>().addClickHandler(vm, "openColoringPanel");

    GameObject& panel = *vm.coloringPanel;
    ui::label(w, panel, "title", ui::at({0, 1}, {16, -16}, {240, 56}), "Colour", 26.0f).alignment =
        engine::TextAlign::Left;

    // Drawn by the window; every change, by the user or by show(), reaches changeColor.
    GameObject& picker = ui::element(w, panel, "colorPicker", ui::at({0.5f, 1}, {0, -88}, {484, 292}));
    auto& widget = picker.addComponent<engine::ColorPicker>();
    widget.addChangeHandler(vm, "changeColor");
    vm.colorPicker = widget;

    ui::button(w, panel, ui::at({0, 0}, {16, 16}, kButtonSize), vm, "showDefaultColor", "Revert",
               engine::Color{0.45f, 0.5f, 0.58f, 1.0f});
    ui::button(w, panel, ui::at({1, 0}, {-182, 16}, kButtonSize), vm, "cancel", "Cancel",
               engine::Color{0.45f, 0.5f, 0.58f, 1.0f});
    ui::button(w, panel, ui::at({1, 0}, {-16, 16}, kButtonSize), vm, "ok", "OK");
}
