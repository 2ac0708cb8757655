#include "scenes/EditorCaptureUi.h"

#include "capture/Sharing.h"
#include "editor/VoxelManager.h"
#include "platform/render/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;

namespace {

const engine::Color kQuiet{0.45f, 0.48f, 0.55f, 1.0f};
// The frame the snapshot is fitted into: the reference screen's shape at half its size.
constexpr glm::vec2 kEyeFrame{270.0f, 480.0f};

void buildSnapshotControl(engine::World& w, VoxelManager& vm) {
    // The corner right of Reset, over the view's lower right.
    GameObject& snap =
        ui::button(w, *vm.canvasOne, ui::at({1, 0}, {-16, 172}, {72, 56}), vm, "takeScreenshot", "")
            .gameObject();
    // Under the menu and the panels, which draw and catch presses over it, like Reset.
    snap.setSiblingIndex(0);
    if (auto sprite = w.get<engine::Resources>().loadTexture("icons/camera")) {
        GameObject& icon =
            ui::element(w, snap, "icon", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-24, -12}));
        icon.addComponent<engine::Image>(engine::Color{1, 1, 1, 1}).sprite = std::move(sprite);
    } else {
        ui::label(w, snap, "caption", ui::stretch({0, 0}, {1, 1}), "Snap", 18.0f).color =
            engine::Color{1, 1, 1, 1};
    }
}

void buildSnapshotPanel(engine::World& w, VoxelManager& vm) {
    // Centred above Reset and the toolbar, narrower than the screen: the view stays in sight
    // around it.
    GameObject& panel = ui::box(w, *vm.canvasOne, "screenshotPanel",
                                ui::at({0.5f, 0.5f}, {0, 60}, {320, 600}), ui::kPanel, true, 20.0f);
    GameObject& frame = ui::box(w, panel, "eyeFrame", ui::at({0.5f, 1}, {0, -25}, kEyeFrame),
                                engine::Color{0.2f, 0.22f, 0.26f, 1.0f}, false, 6.0f);
    GameObject& eye = ui::element(w, frame, "eye", ui::at({0.5f, 0.5f}, {0, 0}, kEyeFrame));
    vm.eye = eye.addComponent<engine::Image>(engine::Color{1, 1, 1, 1});
    ui::button(w, panel, ui::at({0, 0}, {16, 24}, {88, ui::kTouch}), vm, "downloadToGallery",
               "Save");
    ui::button(w, panel, ui::at({0.5f, 0}, {0, 24}, {88, ui::kTouch}), vm, "sharing", "Share");
    ui::button(w, panel, ui::at({1, 0}, {-16, 24}, {88, ui::kTouch}), vm, "cancelScreenshotPanel",
               "Close", kQuiet);
    panel.setActive(false);
    vm.screenshotPanel = panel.ref();
}

}  // namespace

void buildEditorCaptureUi(engine::World& w, VoxelManager& vm) {
    w.create("Sharing").addComponent<Sharing>();
    buildSnapshotControl(w, vm);
    buildSnapshotPanel(w, vm);
}

}  // namespace cw
