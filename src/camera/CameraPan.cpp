#include "camera/CameraPan.h"

#include <algorithm>
#include <cmath>

#include "common/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"

namespace cw {

namespace {

constexpr float kDeadZone = 3.0f;  // a turn needs more than this from the start, per axis (px)
constexpr float kGestureThreshold = 20.0f;  // pixels from the start before a drag stops being a tap
constexpr float kShortestDirection = 0.00001f;

// Written out rather than std::clamp, which is undefined when the scene gives lo > hi.
float clampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

glm::vec2 direction(glm::vec2 v) {
    const float len = glm::length(v);
    return len > kShortestDirection ? v / len : glm::vec2(0.0f);
}

}  // namespace

const engine::MethodTableBase* CameraPan::methods() const {
    static const engine::MethodTable<CameraPan> table{
        {"HandleTouch", &CameraPan::HandleTouch},
        {"rotateCharacter", &CameraPan::rotateCharacter},
        {"zoomingAndPanning", &CameraPan::zoomingAndPanning},
        {"Reset", &CameraPan::Reset},
        {"changeFieldView", &CameraPan::changeFieldView},
        {"activeButton", &CameraPan::activeButton},
    };
    return &table;
}

void CameraPan::remap(const engine::CloneMap& map) {
    grid = map.map(grid);
    cam = map.map(cam);
    gridRenderer = map.map(gridRenderer);
}

void CameraPan::onStart() {
    cam = gameObject().getComponent<engine::Camera>();
    gridRenderer = grid->getComponent<engine::Renderer>();
    initialfieldofView = cam->fieldOfView;
    initialPosition = transform().position();
    initialEulerAngles = grid->transform().eulerAngles();
}

void CameraPan::onUpdate() {
    if (!GlobalValues::isPanelOpen) HandleTouch();
}

void CameraPan::HandleTouch() {
    const int n = world().get<engine::Input>().touchCount();
    if (n == 2) {
        isRotating = false;
        // Raised before the zoom rather than after: the same within the frame, and a zoom that
        // fails (logged) still keeps the release of these fingers away from the model.
        GlobalValues::isUserUsingGesture = true;
        zoomingAndPanning();
    } else if (n == 1) {
        rotateCharacter();
    } else {
        // A lifted finger still counts in its release frame, so this comes one frame after it:
        // the tap handler has seen the flag in the release frame, in either update order.
        isRotating = false;
        GlobalValues::isUserUsingGesture = false;
    }
}

glm::vec3 CameraPan::pivot() const {
    return gridRenderer->enabled() ? grid->transform().position() : GlobalValues::center;
}

void CameraPan::rotateCharacter() {
    const auto& input = world().get<engine::Input>();
    if (!input.held() || world().get<engine::UI>().hasSelection()) return;
    // The finger draws a shape: no turn, and no gesture (the shape tool handles its release).
    if (GlobalValues::isShapeDragging) {
        isRotating = false;
        return;
    }
    if (!isRotating) {
        isRotating = true;
        startTouch = input.pointerPosition();
        currentTouch = startTouch;
        return;
    }
    perviousTouch = currentTouch;
    currentTouch = input.pointerPosition();
    const glm::vec2 total = currentTouch - startTouch;
    const glm::vec2 move = currentTouch - perviousTouch;
    engine::Transform& gridPose = grid->transform();
    const engine::Transform& view = cam->transform();
    // A turn by 0 would still round the pose about a distant pivot, so still frames skip it.
    if (std::abs(total.x) > kDeadZone && move.x != 0.0f)
        gridPose.rotateAround(pivot(), view.up(), -(move.x * rotationSpeed));
    if (std::abs(total.y) > kDeadZone && move.y != 0.0f)
        gridPose.rotateAround(pivot(), -view.right(), -(move.y * rotationSpeed));
    if (std::abs(total.x) > kGestureThreshold || std::abs(total.y) > kGestureThreshold)
        GlobalValues::isUserUsingGesture = true;
}

void CameraPan::zoomingAndPanning() {
    if (world().get<engine::UI>().hasSelection()) return;
    const auto& input = world().get<engine::Input>();
    const engine::Touch& t0 = input.touch(0);
    const engine::Touch& t1 = input.touch(1);
    const std::array<glm::vec2, 2> now{t0.position, t1.position};
    // Fingers that land together, or a first pair, have nothing to measure against yet.
    if (t1.phase != engine::TouchPhase::Began && perviousZoomPositions) {
        const std::array<glm::vec2, 2>& before = *perviousZoomPositions;
        const float dNow = glm::distance(now[0], now[1]);
        const float dPrev = glm::distance(before[0], before[1]);
        const float dot = glm::dot(direction(t0.deltaPosition), direction(t1.deltaPosition));
        // A single disagreeing frame is often noise; the mode changes on the second one.
        if (dot < 0.0f) {
            if (!isPanning) {
                percsionFactor = 0;
                ZoomCamera(dNow - dPrev, zoomSpeedTouch);
            } else if (++percsionFactor == 2) {
                isPanning = false;
                percsionFactor = 0;
            }
        } else if (dot > 0.0f) {
            if (isPanning) {
                percsionFactor = 0;
                panning((now[0] + now[1]) - (before[0] + before[1]));
            } else if (++percsionFactor == 2) {
                isPanning = true;
                percsionFactor = 0;
            }
        }
    }
    perviousZoomPositions = now;
}

void CameraPan::ZoomCamera(float offset, float speed) {
    engine::Camera& c = *cam;
    const float f = c.fieldOfView;
    c.fieldOfView =
        clampTo(f + (offset * speed * f) / -60.0f, static_cast<float>(cameraZoomBounds[0]),
                static_cast<float>(cameraZoomBounds[1]));
}

void CameraPan::panning(glm::vec2 directionVector) {
    engine::Camera& c = *cam;
    engine::Transform& pose = c.transform();
    const glm::vec3 p = pose.position();
    const glm::vec2 step = directionVector * panSpeed * c.fieldOfView / 60.0f;
    const auto bx = static_cast<float>(cameraPositionBounds[0]);
    const auto bz = static_cast<float>(cameraPositionBounds[1]);
    pose.setPosition({clampTo(p.x - step.x, std::min(-bx, p.x), std::max(bx, p.x)), p.y,
                      clampTo(p.z - step.y, std::min(-bz, p.z), std::max(bz, p.z))});
}

void CameraPan::frameBox(std::span<const glm::vec3> corners, engine::Rect view) {
    if (!canReset || corners.empty() || view.empty()) return;
    engine::Camera& c = *cam;
    engine::Transform& pose = c.transform();
    glm::vec3 lo = corners[0], hi = corners[0];
    for (const glm::vec3& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // The model takes this much of the view's tighter side, a margin left around it.
    constexpr float kFill = 0.85f;
    const glm::vec2 mid = view.center();
    const glm::vec2 half = view.size() * (0.5f * kFill);
    // The ray through the view's middle has the same direction wherever the camera stands,
    // so the centre stays there as the camera backs away along it.
    const glm::vec3 along = c.screenPointToRay(mid).direction;
    const glm::vec3 start = pose.position();
    auto fits = [&](float distance) {
        pose.setPosition(centre - along * distance);
        for (const glm::vec3& p : corners) {
            const glm::vec3 s = c.worldToScreenPoint(p);
            if (s.z <= 2.0f * c.nearClip || std::abs(s.x - mid.x) > half.x ||
                std::abs(s.y - mid.y) > half.y)
                return false;
        }
        return true;
    };
    float near = 0.0f, far = 1.0f;
    while (!fits(far)) {
        if (far > 1e6f) {  // no distance shows it (a degenerate screen): leave the camera
            pose.setPosition(start);
            return;
        }
        near = far;
        far *= 2.0f;
    }
    for (int i = 0; i < 40; ++i) {
        const float m = 0.5f * (near + far);
        (fits(m) ? far : near) = m;
    }
    pose.setPosition(centre - along * far);
    float deepest = 0.0f;
    for (const glm::vec3& p : corners) deepest = std::max(deepest, c.worldToScreenPoint(p).z);
    c.farClip = std::max(c.farClip, 1.5f * deepest);
}

void CameraPan::Reset() {
    if (!canReset) return;
    auto& tweens = world().get<engine::Tweens>();
    engine::GameObject& g = *grid;
    engine::Camera& c = *cam;
    tweens.rotateTo(g, initialEulerAngles, 0.6);
    tweens.moveTo(g, glm::vec3(0.0f), 0.6);
    tweens.moveTo(c.gameObject(), initialPosition, 0.5);
    tweens.value(gameObject(), c.fieldOfView, initialfieldofView, 0.5)
        .setOnUpdate(gameObject(), "changeFieldView")
        .setOnComplete(gameObject(), "activeButton");
    canReset = false;
}

void CameraPan::changeFieldView(float newValue) { cam->fieldOfView = newValue; }

void CameraPan::activeButton() { canReset = true; }

}  // namespace cw
