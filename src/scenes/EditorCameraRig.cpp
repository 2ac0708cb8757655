#include "scenes/EditorCameraRig.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "camera/CameraPan.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;

namespace {

// Speeds for the 540-pixel-wide reference screen (README, "Camera gestures").
constexpr float kRotationSpeed = 1.0f / 3.0f;  // a full-width drag turns half a turn
constexpr float kZoomSpeedTouch = 0.15f;       // a pinch from 200 to 400 px: field of view x ~0.6
constexpr float kPanSpeed = 0.025f;  // a full-width two-finger drag: 27 units at 60 degrees
// The camera starts at z = -28, so the z bound must reach past it or the first pan would jump.
constexpr int kBoundX = 12;
constexpr int kBoundZ = 40;
constexpr int kFovLowest = 15;
constexpr int kFovHighest = 90;

GameObject& topLevel(engine::World& w, std::string_view name) {
    for (const auto& root : w.roots())
        if (root->name() == name) return *root;
    throw std::logic_error("addEditorCameraRig(): no top-level object '" + std::string(name) + "'");
}

}  // namespace

CameraPan& addEditorCameraRig(engine::World& w) {
    GameObject& grid = topLevel(w, "grid");
    GameObject& canvas = topLevel(w, "canvasOne");
    CameraPan& pan = topLevel(w, "Main Camera").addComponent<CameraPan>();
    pan.grid = grid.ref();
    pan.rotationSpeed = kRotationSpeed;
    pan.zoomSpeedTouch = kZoomSpeedTouch;
    pan.panSpeed = kPanSpeed;
    pan.cameraPositionBounds = {kBoundX, kBoundZ};
    pan.cameraZoomBounds = {kFovLowest, kFovHighest};

    // Above the alert line, right of centre; the corner to its right stays for the snapshot.
    engine::Button& reset =
        ui::button(w, canvas, ui::at({1, 0}, {-120, 172}, {96, 56}), pan, "Reset", "Reset");
    // First among the canvas's children, so the menu and the panels draw and catch presses over it.
    reset.gameObject().setSiblingIndex(0);
    // Left of Reset: bring the whole model into view.
    for (const auto& root : w.roots())
        if (auto* vm = root->getComponentInChildren<VoxelManager>(true)) {
            vm->cameraPan = pan;
            engine::Button& frame = ui::button(w, canvas, ui::at({1, 0}, {-228, 172}, {96, 56}),
                                               *vm, "frameModel", "Frame");
            frame.gameObject().setSiblingIndex(0);
        }
    return pan;
}

}  // namespace cw
