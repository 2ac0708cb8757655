// The editor scene's speeds, checked through the script's gestures as the README states them
// for the 540-pixel-wide screen: a full-width drag turns the model half a turn, a pinch from
// 200 to 400 px takes the field of view to about 0.6 of itself, and a full-width two-finger
// drag at the starting field of view moves the view 27 units.
#include <glm/gtc/quaternion.hpp>

#include "camera/CameraPan.h"
#include "platform/render/Camera.h"
#include "support/EditorFixture.h"

namespace cw::cameratest {
namespace {

// The editor as a session script finds it: no frame has run yet.
class CameraSceneValues : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.firstFrame = false;
        return o;
    }
    CameraPan& pan() { return *camera().gameObject().getComponent<CameraPan>(); }
};

float turnedDegrees(const glm::quat& q) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::normalize(q).w))));
}

TEST_F(CameraSceneValues, FullWidthDragTurnsHalfATurn) {
    run("drag 0 480 540 480 30\n");
    EXPECT_NEAR(turnedDegrees(grid().transform().rotation()), 180.0f, 0.01f);
    EXPECT_LT(glm::length(grid().transform().position()), 1e-4f) << "the shown grid turns in place";
}

TEST_F(CameraSceneValues, PinchToTwiceTheDistanceZoomsToAboutSixTenths) {
    run("pinch 270 480 200 400 10\n");
    // Ten frames of 20 px: each takes the field of view to 1 - 20 x 0.15 / 60 = 0.95 of itself.
    EXPECT_FLOAT_EQ(camera().fieldOfView, 60.0f * std::pow(0.95f, 10.0f));
    run("pinch 270 480 400 200 10\n");
    // The step is proportional to the field of view, so the way back, 1.05 a frame, ends a
    // little short of the start.
    EXPECT_NEAR(camera().fieldOfView, 60.0f * std::pow(0.95f, 10.0f) * std::pow(1.05f, 10.0f),
                1e-3f);
}

TEST_F(CameraSceneValues, FullWidthTwoFingerDragPans27Units) {
    // Two agreeing frames switch the controller from zoom to pan without moving anything.
    run("drag2 200 600 340 600 0 -2 2\n");
    ASSERT_TRUE(pan().isPanning);
    const glm::vec3 start = camera().transform().position();
    ASSERT_EQ(start, glm::vec3(0, 28, -28));
    // Downward, the full width's length: the camera moves forward (+z) and the grid follows
    // the fingers down the screen.
    run("drag2 200 700 340 700 0 -540 30\n");
    const glm::vec3 end = camera().transform().position();
    EXPECT_NEAR(end.z - start.z, 27.0f, 1e-3f);
    EXPECT_EQ(end.x, 0.0f);
    EXPECT_EQ(end.y, 28.0f);
    // Sideways the camera stops at its bound, x = -12, well before 27 units.
    run("drag2 100 500 240 500 540 0 30\n");
    EXPECT_EQ(camera().transform().position().x, -12.0f);
}

}  // namespace
}  // namespace cw::cameratest
