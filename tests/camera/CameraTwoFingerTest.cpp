// Two fingers: the first frame only records, the two-frame mode switch, a still finger, and
// the bounds of zoom and pan. With the fixture's gains a pinch that widens the fingers' gap by
// 20 px takes the field of view from 60 to 50, and a pan moves by the fingers' summed
// movement x 0.5 x fov / 60.
#include "CameraFixture.h"

namespace cw::cameratest {
namespace {

class CameraTwoFingers : public CameraFixture {
protected:
    const glm::vec2 a0{200, 400};
    const glm::vec2 b0{300, 400};
    glm::vec2 a{a0};
    glm::vec2 b{b0};

    void land() {
        a = a0;
        b = b0;
        land2(a, b);
    }
    void step(glm::vec2 da, glm::vec2 db) {
        a += da;
        b += db;
        move2(a, b);
    }
    // Two agreeing frames switch zoom to pan without moving anything.
    void enterPanMode() {
        land();
        step({1, 0}, {1, 0});
        step({1, 0}, {1, 0});
        lift2();
        ASSERT_TRUE(pan.isPanning);
        ASSERT_EQ(camObj.transform().position(), glm::vec3(0, 28, -28));
    }
};

TEST_F(CameraTwoFingers, FirstFrameOnlyRecordsThePair) {
    enum class Landing { Together, JoiningADrag, MovingInTheirFirstFrame };
    struct Case {
        const char* name;
        Landing how;
    };
    // The later cases start with the pair of the one before still recorded.
    const Case cases[] = {
        {"fingers land together", Landing::Together},
        {"a second finger joins a drag", Landing::JoiningADrag},
        {"fingers land and move apart within their first frame", Landing::MovingInTheirFirstFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = a0;
        b = b0;
        switch (c.how) {
            case Landing::Together:
                land2(a0, b0);
                break;
            case Landing::JoiningADrag:
                press(a0 - glm::vec2(30, 0));
                moveTo(a0);
                frame([&] { input.touchDown(kB, b0); });
                break;
            case Landing::MovingInTheirFirstFrame:
                frame([&] {
                    input.touchDown(kA, a0 + glm::vec2(30, 0));
                    input.touchDown(kB, b0 - glm::vec2(30, 0));
                    input.touchMove(kA, a0);
                    input.touchMove(kB, b0);
                });
                break;
        }
        EXPECT_EQ(camera.fieldOfView, 60.0f);
        ASSERT_TRUE(pan.perviousZoomPositions.has_value());
        EXPECT_EQ((*pan.perviousZoomPositions)[0], a0);
        EXPECT_EQ((*pan.perviousZoomPositions)[1], b0);
        EXPECT_EQ(pan.percsionFactor, 0);
        EXPECT_FALSE(pan.isRotating);
        EXPECT_TRUE(GlobalValues::isUserUsingGesture);

        step({-10, 0}, {10, 0});
        EXPECT_FLOAT_EQ(camera.fieldOfView, 50.0f) << "measured from the recorded pair";
        lift2();
        camera.fieldOfView = 60.0f;
    }
}

TEST_F(CameraTwoFingers, PinchRightAfterPanSwitchesOnItsSecondFrame) {
    struct Step {
        const char* name;
        glm::vec2 da, db;
        float fov, camX;
        bool isPanning;
        int percsionFactor;
    };
    const Step drag[] = {
        {"drag 1: disagrees with zoom, counted", {4, 0}, {4, 0}, 60, 0, false, 1},
        {"drag 2: switches to pan, nothing moves", {4, 0}, {4, 0}, 60, 0, true, 0},
        {"drag 3: pans", {4, 0}, {4, 0}, 60, -4, true, 0},
    };
    const Step pinch[] = {
        {"pinch 1: disagrees with pan, counted", {-5, 0}, {5, 0}, 60, -4, true, 1},
        {"one finger still: neither counts nor resets", {0, 0}, {5, 0}, 60, -4, true, 1},
        {"pinch 2: switches to zoom, no zoom yet", {-5, 0}, {5, 0}, 60, -4, false, 0},
        {"pinch 3: zooms", {-5, 0}, {5, 0}, 55, -4, false, 0},
    };
    auto run = [&](const auto& steps) {
        land();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            step(s.da, s.db);
            EXPECT_FLOAT_EQ(camera.fieldOfView, s.fov);
            EXPECT_FLOAT_EQ(camObj.transform().position().x, s.camX);
            EXPECT_EQ(pan.isPanning, s.isPanning);
            EXPECT_EQ(pan.percsionFactor, s.percsionFactor);
        }
        lift2();
    };
    run(drag);
    run(pinch);  // a new gesture starts in the mode the last one ended in
}

TEST_F(CameraTwoFingers, StillFingerDoesNothingButMovesTheReference) {
    land();
    step({0, 0}, {30, 0});
    EXPECT_EQ(camera.fieldOfView, 60.0f);
    EXPECT_EQ((*pan.perviousZoomPositions)[1], b0 + glm::vec2(30, 0));
    step({-10, 0}, {10, 0});
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50.0f)
        << "the gap grew by 20 px since the still frame, not 50";
}

// Only the directions of the two frame movements count, however small the movements are.
TEST_F(CameraTwoFingers, DirectionsOfTheMovementsDecide) {
    struct Case {
        const char* name;
        glm::vec2 da, db;
        int percsionFactor;  // in zoom mode an agreeing frame counts, a pinch resets
    };
    const Case cases[] = {
        {"a sixteenth of a pixel the same way counts", {0.0625f, 0}, {0.0625f, 0}, 1},
        {"different lengths, the same way", {1, 1}, {40, 40}, 1},
        {"at right angles: nothing", {5, 0}, {0, 5}, 0},
        {"one finger still: nothing", {0, 0}, {5, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        land();
        step(c.da, c.db);
        EXPECT_EQ(pan.percsionFactor, c.percsionFactor);
        EXPECT_EQ(camera.fieldOfView, 60.0f);
        lift2();
        pan.percsionFactor = 0;
    }
}

TEST_F(CameraTwoFingers, ZoomStopsExactlyAtTheBounds) {
    struct Case {
        const char* name;
        float apart;  // pixels each finger moves away from the other per frame
        float bound;
    };
    for (const Case& c : {Case{"fingers apart", 50, 20}, Case{"fingers together", -20, 80}}) {
        SCOPED_TRACE(c.name);
        camera.fieldOfView = 60.0f;
        land();
        for (int i = 0; i < 2; ++i) {
            step({-c.apart, 0}, {c.apart, 0});
            EXPECT_EQ(camera.fieldOfView, c.bound);
        }
        lift2();
    }
}

TEST_F(CameraTwoFingers, PanStopsAtTheBoundOfOneAxisWhileTheOtherMoves) {
    struct Case {
        const char* name;
        float fov;
        glm::vec2 move;   // of each finger, per frame
        float x;          // after the first frame: the bound
        float zPerFrame;  // -(2 * move.y) * 0.5 * fov / 60
    };
    const Case cases[] = {
        {"right and up", 60, {30, 4}, -10, -4},
        {"left and down", 60, {-30, -4}, 10, 4},
        {"half the field of view, half the step", 30, {30, 4}, -10, -2},
    };
    enterPanMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camObj.transform().setPosition({0, 28, -28});
        camera.fieldOfView = c.fov;
        land();
        for (int i = 1; i <= 2; ++i) {
            step(c.move, c.move);
            const glm::vec3 p = camObj.transform().position();
            EXPECT_EQ(p.x, c.x);
            EXPECT_FLOAT_EQ(p.z, -28.0f + c.zPerFrame * static_cast<float>(i));
            EXPECT_EQ(p.y, 28.0f);
        }
        lift2();
    }
}

}  // namespace
}  // namespace cw::cameratest
