// The editor's view controller, on the object that carries the camera. One finger turns
// `grid` (and the model under it) about a pivot, two fingers zoom (the field of view) or pan
// (the camera over x/z), and Reset animates everything back. It owns the tap handler's
// GlobalValues::isUserUsingGesture: raised when touches become a gesture, cleared only in the
// first frame with no touch (or three or more), so a release that ends a gesture never edits,
// whatever the update order. While GlobalValues::isPanelOpen it does nothing at all.
// Units: screen pixels (origin bottom-left), degrees, world units.
// Bad input: a missing grid, grid renderer or camera stops the handler that needs it (the
// frame loop logs it); bounds given highest first give one of the two bounds, never UB.
#pragma once

#include <array>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Rect.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace cw {

class CameraPan : public engine::Cloneable<CameraPan> {
public:
    // Fields in the documented order. "scene": set by the scene builder, never written here;
    // "start-up": filled once by onStart.
    engine::ObjectRef grid;                         // scene: turned by drags and by Reset
    engine::Ref<engine::Camera> cam;                // start-up: the camera on this object
    engine::Ref<engine::Renderer> gridRenderer;     // start-up: the grid's; enabled = grid shown
    int percsionFactor = 0;                         // two-finger frames that disagree with the mode
    bool isPanning = false;                         // two-finger mode: false zoom, true pan
    float panSpeed = 0.0f;                          // scene: gain of the pan
    std::array<int, 2> cameraPositionBounds{0, 0};  // scene: |x| <= [0], |z| <= [1], world units
    float zoomSpeedTouch = 0.0f;                    // scene: gain of the pinch
    std::array<int, 2> cameraZoomBounds{0, 0};      // scene: lowest, highest field of view, degrees
    bool isRotating = false;                        // a one-finger drag has its start point
    std::optional<std::array<glm::vec2, 2>>
        perviousZoomPositions;   // touch 0 and 1, last two-finger frame
    float rotationSpeed = 0.0f;  // scene: degrees per pixel
    glm::vec2 currentTouch{0.0f};
    glm::vec2 startTouch{0.0f};
    glm::vec2 perviousTouch{0.0f};
    glm::vec3 initialPosition{0.0f};     // start-up: the camera's world position
    float initialfieldofView = 0.0f;     // start-up
    glm::vec3 initialEulerAngles{0.0f};  // start-up: the grid's world Euler angles
    bool canReset = true;                // false while a reset animation runs

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    void remap(const engine::CloneMap& map) override;
    const engine::MethodTableBase* methods() const override;

    void HandleTouch();
    void rotateCharacter();
    void zoomingAndPanning();
    // Field of view += offset (pixels) x speed x fov / -60, kept within cameraZoomBounds.
    void ZoomCamera(float offset, float speed);
    // Camera x/z -= directionVector (pixels) x panSpeed x fov / 60, kept within
    // cameraPositionBounds (a camera that frameBox put outside them may come back but not go
    // farther); y never changes.
    void panning(glm::vec2 directionVector);
    // Starts the reset animation unless one runs; reached by the "Reset" control.
    void Reset();
    // Moves the camera (its turn and field of view kept) so that the box with these world
    // corners fills most of the screen rect `view` (pixels), its centre in the rect's
    // middle: along the view direction as far as it takes, also beyond the pan bounds (a pan
    // from there never goes farther out), and the far clip distance grows to hold it. Does
    // nothing while the reset animation runs.
    void frameBox(std::span<const glm::vec3> corners, engine::Rect view);
    // Tween callbacks, reached by name on this object.
    void changeFieldView(float newValue);
    void activeButton();

private:
    glm::vec3 pivot() const;
};

}  // namespace cw
