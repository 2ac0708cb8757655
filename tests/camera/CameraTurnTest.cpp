// One finger: the dead zone, the gesture threshold, the direction of the turn, and what stops
// a turn (a selected control, the open colouring panel, a third finger).
#include "CameraFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace cw::cameratest {
namespace {

class CameraTurn : public CameraFixture {};

TEST_F(CameraTurn, TapWithoutMovementLeavesTheReleaseToTheEditor) {
    press({100, 100});
    EXPECT_TRUE(pan.isRotating);
    lift({100, 100});
    // The release frame is where the tap handler looks.
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
    EXPECT_EQ(grid.transform().rotation(), glm::quat(1, 0, 0, 0));
    blank();
    EXPECT_FALSE(pan.isRotating);
}

struct DragCase {
    const char* name;
    std::vector<glm::vec2> offsets;  // from the start point, one frame each
    float horizontal;                // pixels that turn about the camera's up axis
    float vertical;                  // pixels that turn about its negated right axis
    bool gesture;
};

TEST_F(CameraTurn, DeadZoneAndGestureThreshold) {
    const DragCase cases[] = {
        {"15 px right, the first 3 px inside the dead zone",
         {{3, 0}, {6, 0}, {9, 0}, {12, 0}, {15, 0}},
         12,
         0,
         false},
        {"back inside the dead zone: that frame is not made up later",
         {{5, 0}, {2, 0}, {6, 0}},
         5 + 4,
         0,
         false},
        {"exactly 20 px is still a tap", {{5, 0}, {10, 0}, {15, 0}, {20, 0}}, 20, 0, false},
        {"25 px right", {{5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}}, 25, 0, true},
        {"25 px left in one frame", {{-25, 0}}, -25, 0, true},
        {"25 px up", {{0, 5}, {0, 10}, {0, 15}, {0, 20}, {0, 25}}, 0, 25, true},
        {"a 2 px wobble across does not tilt", {{5, 1}, {10, 2}, {15, -2}, {25, 0}}, 25, 0, true},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        dragThrough({270, 480}, c.offsets);
        const glm::quat expected = turn(-c.vertical, -camRight()) * turn(-c.horizontal, camUp());
        EXPECT_LT(degreesApart(grid.transform().rotation(), expected), 1e-3f);
        EXPECT_LT(glm::length(grid.transform().position()), 1e-5f)
            << "the shown grid turns in place";
        lift(glm::vec2(270, 480) + c.offsets.back());
        EXPECT_EQ(GlobalValues::isUserUsingGesture, c.gesture) << "in the release frame";
        blank();
        EXPECT_FALSE(GlobalValues::isUserUsingGesture) << "one frame after the release";
    }
}

// The flag comes down in the first frame with no touch and at no other time: not after a
// pause, not when the finger comes back near its start, not in the release frame.
TEST_F(CameraTurn, GestureFlagWaitsForTheFrameWithNoTouch) {
    dragThrough({270, 480}, {{10, 0}, {25, 0}});
    ASSERT_TRUE(GlobalValues::isUserUsingGesture);
    for (int i = 0; i < 180; ++i) blank();  // no events: the finger rests where it is
    EXPECT_TRUE(GlobalValues::isUserUsingGesture) << "three seconds resting on the screen";
    moveTo({272, 480});
    EXPECT_TRUE(GlobalValues::isUserUsingGesture) << "back within 20 px of the start";
    lift({272, 480});
    EXPECT_TRUE(GlobalValues::isUserUsingGesture) << "the release frame";
    blank();
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
}

// After two fingers the one left on the screen starts a fresh turn from where it is, and the
// flag the two fingers raised stays up until it lifts too.
TEST_F(CameraTurn, FingerLeftAfterTwoStartsAFreshTurn) {
    land2({200, 400}, {300, 400});
    frame([&] { input.touchUp(kB, {300, 400}); });
    moveTo({200, 400});  // the first frame of one touch: the start point
    EXPECT_TRUE(pan.isRotating);
    EXPECT_EQ(pan.startTouch, glm::vec2(200, 400));
    moveTo({210, 400});
    const glm::quat expected = turn(-10.0f, camUp());
    EXPECT_LT(degreesApart(grid.transform().rotation(), expected), 1e-3f);
    lift({210, 400});
    EXPECT_TRUE(GlobalValues::isUserUsingGesture);
    blank();
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
}

// The side of the grid that faces the camera follows the finger on the screen.
TEST_F(CameraTurn, FrontOfTheGridFollowsTheFinger) {
    struct Case {
        const char* name;
        glm::vec2 drag;
    };
    for (const Case& c : {Case{"right", {30, 0}}, Case{"up", {0, 30}}}) {
        SCOPED_TRACE(c.name);
        grid.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        const glm::vec3 front{0.0f, -0.5f, -5.0f};  // the near edge, in the grid's frame
        const glm::vec3 before = camera.worldToScreenPoint(grid.transform().transformPoint(front));
        dragThrough({270, 480}, {c.drag * 0.5f, c.drag});
        const glm::vec3 after = camera.worldToScreenPoint(grid.transform().transformPoint(front));
        const glm::vec2 moved = glm::vec2(after) - glm::vec2(before);
        EXPECT_GT(glm::dot(moved, glm::normalize(c.drag)), 10.0f);
        lift(glm::vec2(270, 480) + c.drag);
        blank();
    }
}

TEST_F(CameraTurn, ThreeFingersClearLikeNoTouch) {
    dragThrough({100, 100}, {{30, 0}});
    ASSERT_TRUE(GlobalValues::isUserUsingGesture);
    const glm::quat turned = grid.transform().rotation();
    frame([&] {
        input.touchMove(kA, {160, 100});
        input.touchDown(kB, {300, 300});
        input.touchDown(3, {400, 300});
    });
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
    EXPECT_FALSE(pan.isRotating);
    EXPECT_EQ(grid.transform().rotation(), turned);
}

TEST_F(CameraTurn, SelectedControlStopsTurnAndZoomButNotTheFlag) {
    GameObject& canvas = world.create("canvas");
    canvas.addComponent<Canvas>();
    GameObject& button = world.create("button", &canvas);
    button.addComponent<RectLayout>(glm::vec2(0), glm::vec2(0), glm::vec2(0), glm::vec2(200, 200),
                                    glm::vec2(0));
    button.addComponent<Image>();
    button.addComponent<Button>();

    dragThrough({100, 100}, {{20, 0}, {40, 0}});
    ASSERT_TRUE(ui.hasSelection());
    EXPECT_FALSE(pan.isRotating);
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
    EXPECT_EQ(grid.transform().rotation(), glm::quat(1, 0, 0, 0));

    frame([&] { input.touchDown(kB, {400, 400}); });
    frame([&] {
        input.touchMove(kA, {120, 100});
        input.touchMove(kB, {440, 400});
    });
    EXPECT_TRUE(GlobalValues::isUserUsingGesture);
    EXPECT_FALSE(pan.perviousZoomPositions.has_value());
    EXPECT_EQ(camera.fieldOfView, 60.0f);
}

TEST_F(CameraTurn, OpenColouringPanelFreezesEverything) {
    GlobalValues::isUserUsingGesture = true;
    GlobalValues::isPanelOpen = true;
    blank();
    EXPECT_TRUE(GlobalValues::isUserUsingGesture) << "not even the flag is cleared";
    dragThrough({100, 100}, {{40, 0}});
    EXPECT_FALSE(pan.isRotating);
    EXPECT_EQ(grid.transform().rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace cw::cameratest
