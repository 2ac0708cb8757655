#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace engine;

namespace {

// What one frame should report, field by field.
struct Expect {
    const char* frame;
    int count;
    TouchPhase phase;  // of touch 0 (ignored when count is 0)
    glm::vec2 position;
    glm::vec2 delta;
    bool held, pressed, released;
};

void check(const Input& in, const Expect& e) {
    SCOPED_TRACE(e.frame);
    ASSERT_EQ(in.touchCount(), e.count);
    if (e.count > 0) {
        EXPECT_EQ(in.touch(0).phase, e.phase);
        EXPECT_EQ(in.touch(0).position, e.position);
        EXPECT_EQ(in.touch(0).deltaPosition, e.delta);
    }
    EXPECT_EQ(in.pointerPosition(), e.position);
    EXPECT_EQ(in.held(), e.held);
    EXPECT_EQ(in.pressedThisFrame(), e.pressed);
    EXPECT_EQ(in.releasedThisFrame(), e.released);
}

}  // namespace

// The same gesture through a real finger and through the mouse must read identically.
TEST(Input, OneFingerPressMoveReleaseEmpty) {
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        Input in;
        auto down = [&](glm::vec2 p) { mouse ? in.mouseButton(true, p) : in.touchDown(7, p); };
        auto move = [&](glm::vec2 p) { mouse ? in.mouseMove(p) : in.touchMove(7, p); };
        auto up = [&](glm::vec2 p) { mouse ? in.mouseButton(false, p) : in.touchUp(7, p); };
        const auto S = TouchPhase::Stationary;

        in.beginFrame();
        down({10, 20});
        check(in, {"press", 1, TouchPhase::Began, {10, 20}, {0, 0}, true, true, false});
        EXPECT_EQ(in.touch(0).id, mouse ? Input::mouseTouchId : 7);

        in.beginFrame();
        move({13, 24});
        move({15, 30});  // two moves in one frame add up
        check(in, {"move", 1, TouchPhase::Moved, {15, 30}, {5, 10}, true, false, false});

        in.beginFrame();
        move({15, 30});  // an event without movement leaves it stationary
        check(in, {"still", 1, S, {15, 30}, {0, 0}, true, false, false});

        in.beginFrame();
        up({16, 30});
        check(in, {"release", 1, TouchPhase::Ended, {16, 30}, {1, 0}, false, false, true});

        in.beginFrame();
        check(in, {"empty", 0, S, {16, 30}, {0, 0}, false, false, false});
    }
}

TEST(Input, TwoTouchesLandingTogether) {
    Input in;
    in.beginFrame();
    in.touchDown(5, {100, 100});
    in.touchDown(9, {200, 100});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).id, 5);
    EXPECT_EQ(in.touch(1).id, 9);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);  // the camera skips this frame on it
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));

    in.beginFrame();
    in.touchMove(9, {210, 95});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(1).deltaPosition, glm::vec2(10, -5));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));  // only the first finger drives it

    // The first finger lifts: the pointer is released even though a finger stays.
    in.beginFrame();
    in.touchUp(5, {100, 100});
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_TRUE(in.releasedThisFrame());
    EXPECT_FALSE(in.held());

    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).id, 9);
    EXPECT_FALSE(in.held());
    in.touchMove(9, {220, 95});
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));

    // A finger that lands while the pointer is free takes it.
    in.beginFrame();
    in.touchDown(11, {50, 60});
    EXPECT_TRUE(in.pressedThisFrame());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 60));
    EXPECT_EQ(in.touch(1).id, 11);
}

TEST(Input, BeganPhaseSurvivesMovesInItsFirstFrame) {
    Input in;
    in.beginFrame();
    in.touchDown(1, {0, 0});
    in.touchMove(1, {4, 3});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(4, 3));

    // Down and up within one frame: a press and a release in the same frame.
    in.beginFrame();
    in.touchUp(1, {4, 3});
    in.beginFrame();
    in.touchDown(2, {8, 8});
    in.touchUp(2, {8, 8});
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pressedThisFrame());
    EXPECT_TRUE(in.releasedThisFrame());
    EXPECT_FALSE(in.held());
}

TEST(Input, StrayAndConflictingEventsAreHarmless) {
    Input in;
    in.beginFrame();
    in.touchMove(3, {1, 1});
    in.touchUp(3, {1, 1});
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.releasedThisFrame());
    EXPECT_THROW(in.touch(0), std::out_of_range);
    EXPECT_THROW(in.touch(-1), std::out_of_range);

    in.touchDown(3, {1, 1});
    in.touchDown(3, {2, 1});  // a repeated down is a move, not a second touch
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, glm::vec2(2, 1));

    // The mouse does not act while a real finger is down; hovering does not move the pointer.
    in.mouseButton(true, {300, 300});
    in.mouseMove({310, 300});
    in.mouseButton(false, {310, 300});
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(2, 1));
    EXPECT_TRUE(in.held());
}

TEST(Input, HoverAndWheelLastOneFrame) {
    Input in;
    in.beginFrame();
    in.mouseMove({40, 50});
    in.wheel(1.0f);
    in.wheel(0.5f);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.held());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(40, 50));
    EXPECT_FLOAT_EQ(in.wheelDelta(), 1.5f);
    in.beginFrame();
    EXPECT_EQ(in.wheelDelta(), 0.0f);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(40, 50));
}

TEST(Input, ReleaseAllEndsEveryTouch) {
    Input in;
    in.beginFrame();
    in.mouseButton(true, {5, 5});
    in.touchDown(4, {9, 9});  // a real finger may join while the mouse is held
    in.beginFrame();
    in.releaseAll();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.releasedThisFrame());
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // The mouse is usable again at once.
    in.mouseButton(true, {6, 6});
    EXPECT_TRUE(in.pressedThisFrame());
}
