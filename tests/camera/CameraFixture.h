// A small world for CameraPan: Input, UI and Tweens on a 540 x 960 screen, a grid object with
// a renderer at the origin, and the camera object posed as in the editor: at (0, 28, -28),
// looking down 45 degrees, field of view 60. The gains are round so that expected values work
// out by hand: 1 degree per pixel, zoom and pan gains 0.5, x within +-10, z within +-40,
// field of view within 20 .. 80. Fingers are driven in whole frames, as the window does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/CameraPan.h"
#include "common/GlobalValues.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"

namespace cw::cameratest {

using namespace engine;

constexpr std::int64_t kA = 1;  // the first finger (drives the pointer)
constexpr std::int64_t kB = 2;

class CameraFixture : public ::testing::Test {
protected:
    World world;
    Input& input = world.addSubsystem<Input>();
    UI& ui = world.addSubsystem<UI>(world);
    Tweens& tweens = world.addSubsystem<Tweens>();
    GameObject& grid = world.create("grid");
    Renderer& gridRenderer = grid.addComponent<Renderer>();
    GameObject& camObj = makeCameraObject();
    Camera& camera = camObj.addComponent<Camera>();
    CameraPan& pan = makePan();

    void SetUp() override {
        GlobalValues::reset();
        blank();  // start-up: the pan takes its starting pose
    }
    void TearDown() override { GlobalValues::reset(); }

    template <class F>
    void frame(F&& events) {
        input.beginFrame();
        events();
        world.step();
    }
    // A frame with no new events: fingers still down rest where they are.
    void blank() {
        frame([] {});
    }
    void press(glm::vec2 p) {
        frame([&] { input.touchDown(kA, p); });
    }
    void moveTo(glm::vec2 p) {
        frame([&] { input.touchMove(kA, p); });
    }
    void lift(glm::vec2 p) {
        frame([&] { input.touchUp(kA, p); });
    }
    void land2(glm::vec2 a, glm::vec2 b) {
        frame([&] {
            input.touchDown(kA, a);
            input.touchDown(kB, b);
        });
    }
    void move2(glm::vec2 a, glm::vec2 b) {
        frame([&] {
            input.touchMove(kA, a);
            input.touchMove(kB, b);
        });
    }
    // Lifts both fingers where they are, then one frame with no touch.
    void lift2() {
        frame([&] {
            input.touchUp(kA, input.touch(0).position);
            input.touchUp(kB, input.touch(1).position);
        });
        blank();
    }
    // One finger from `from` through from + each offset, one frame each; the finger stays down.
    void dragThrough(glm::vec2 from, const std::vector<glm::vec2>& offsets) {
        press(from);
        for (glm::vec2 o : offsets) moveTo(from + o);
    }

    glm::vec3 camUp() const { return camObj.transform().up(); }
    glm::vec3 camRight() const { return camObj.transform().right(); }
    static glm::quat turn(float degrees, glm::vec3 axis) {
        return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    }
    // Angle in degrees between two orientations (q and -q are the same).
    static float degreesApart(const glm::quat& a, const glm::quat& b) {
        const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return glm::degrees(2.0f * std::acos(d));
    }

private:
    GameObject& makeCameraObject() {
        GameObject& o = world.create("Main Camera");
        o.transform().setLocalPosition({0.0f, 28.0f, -28.0f});
        o.transform().setLocalEulerAngles({45.0f, 0.0f, 0.0f});
        return o;
    }
    CameraPan& makePan() {
        CameraPan& p = camObj.addComponent<CameraPan>();
        p.grid = grid.ref();
        p.rotationSpeed = 1.0f;
        p.zoomSpeedTouch = 0.5f;
        p.panSpeed = 0.5f;
        p.cameraPositionBounds = {10, 40};
        p.cameraZoomBounds = {20, 80};
        return p;
    }
};

}  // namespace cw::cameratest
