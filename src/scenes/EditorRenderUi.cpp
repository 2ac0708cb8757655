#include "scenes/EditorRenderUi.h"

#include "editor/ModelRender.h"
#include "editor/VoxelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr float kGap = 12.0f;
// Room for the two rows of buttons grown to a phone's least touch size (72 reference px at
// 720 px and 320 dpi), so they keep apart and clear of the picture.
constexpr float kGrowRoom = 16.0f;
const engine::Color kQuiet{0.45f, 0.48f, 0.55f, 1.0f};

}  // namespace

void buildEditorRenderUi(engine::World& w, VoxelManager& vm) {
    ModelRender& mr = w.create("ModelRender").addComponent<ModelRender>();
    mr.manager = vm;
    vm.modelRender = mr;
    GameObject& panel = *vm.screenshotPanel;
    // The row sits above the panel's bottom buttons; the panel grows downward by it, keeping
    // the top bar's controls in sight (its foot stays above Reset and the toolbar).
    if (auto* layout = panel.getComponent<engine::RectLayout>()) {
        layout->size.y += ui::kTouch + kGap + kGrowRoom;
        layout->offset.y -= (ui::kTouch + kGap + kGrowRoom) * 0.5f;
    }
    const float rowY = 24.0f + ui::kTouch + kGap;
    GameObject& start = ui::element(w, panel, "renderControls",
                                    ui::stretch({0, 0}, {1, 0}, {0, rowY + ui::kTouch * 0.5f},
                                                {-32.0f, ui::kTouch}));
    // Pinned by their feet: grown to a phone's least touch size, they rise clear of the
    // buttons below.
    ui::button(w, start, ui::at({0, 0}, {0, 0}, {136, ui::kTouch}), vm, "render", "Render");
    ui::button(w, start, ui::at({1, 0}, {0, 0}, {136, ui::kTouch}), vm, "turntable",
               "Turntable");
    GameObject& cancel =
        ui::button(w, panel, ui::at({0.5f, 0}, {0, rowY}, {180, ui::kTouch}), vm, "cancelRender",
                   "Cancel", kQuiet)
            .gameObject();
    cancel.setActive(false);
    mr.startControls = start.ref();
    mr.cancelControl = cancel.ref();
    // Over the foot of the picture, on a dark band, so it reads on any picture.
    if (vm.eye && vm.eye->gameObject().parent()) {
        GameObject& frame = *vm.eye->gameObject().parent();
        GameObject& band = ui::box(w, frame, "renderProgress",
                                   ui::stretch({0, 0}, {1, 0}, {0, 18}, {0, 36}),
                                   engine::Color{0.0f, 0.0f, 0.0f, 0.55f}, false, 6.0f);
        engine::Text& line = ui::label(w, band, "caption", ui::stretch({0, 0}, {1, 1}), "", 18.0f);
        line.color = engine::Color{1, 1, 1, 1};
        band.setActive(false);
        mr.progress = line;
        mr.progressBand = band.ref();
        // The outline switch, on the picture's top right corner.
        GameObject& outline =
            ui::button(w, frame, ui::at({1, 1}, {-6, -6}, {150, 48}), vm, "renderOutline",
                       "Outline: on", engine::Color{0.0f, 0.0f, 0.0f, 0.55f})
                .gameObject();
        if (auto* caption = outline.findChild("caption"))
            mr.outlineCaption = caption->getComponent<engine::Text>();
    }
}

}  // namespace cw
