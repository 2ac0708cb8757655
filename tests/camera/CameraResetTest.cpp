// The pivot with the grid hidden, and Reset: four tweens back to the starting view, the field
// of view through the by-name callbacks, and no second reset while one runs.
#include "CameraFixture.h"

namespace cw::cameratest {
namespace {

class CameraReset : public CameraFixture {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) blank();
    }
};

TEST_F(CameraReset, HiddenGridSwingsAboutTheModelCentreAndResetBringsItBack) {
    gridRenderer.setEnabled(false);
    const glm::vec3 centre{4.0f, 0.0f, 2.0f};
    GlobalValues::center = centre;
    const glm::vec3 centreInGrid = grid.transform().inverseTransformPoint(centre);
    dragThrough({100, 100}, {{10, 0}, {20, 0}, {30, 0}});
    lift({130, 100});
    blank();

    const glm::vec3 expected = centre + turn(-30.0f, camUp()) * (glm::vec3(0.0f) - centre);
    EXPECT_LT(glm::distance(grid.transform().position(), expected), 1e-4f);
    EXPECT_GT(glm::length(grid.transform().position()), 1.0f);
    EXPECT_LT(glm::distance(grid.transform().transformPoint(centreInGrid), centre), 1e-4f)
        << "the model centre stays where it was";

    camObj.transform().setPosition({5, 28, -20});
    camera.fieldOfView = 35.0f;
    ASSERT_TRUE(pan.callByName("Reset"));  // as the reset control calls it
    EXPECT_FALSE(pan.canReset);
    frames(10);
    EXPECT_GT(camera.fieldOfView, 35.0f);
    EXPECT_LT(camera.fieldOfView, 60.0f);
    frames(19);
    EXPECT_FALSE(pan.canReset) << "29 frames: the field-of-view tween still runs";
    frames(1);
    EXPECT_TRUE(pan.canReset) << "30 frames = 0.5 s: it completed";
    EXPECT_EQ(camera.fieldOfView, 60.0f);
    EXPECT_EQ(camObj.transform().position(), glm::vec3(0, 28, -28));
    frames(6);
    EXPECT_EQ(grid.transform().position(), glm::vec3(0.0f));
    EXPECT_LT(degreesApart(grid.transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

// Halfway through its 0.5 s the field of view has come 1 - 2^-5 of the way, as the tween
// library's default ease-out exponential gives; so has the camera's move.
TEST_F(CameraReset, TweensEaseOutFromWhereTheViewIs) {
    camera.fieldOfView = 30.0f;
    camObj.transform().setPosition({8, 28, -28});
    pan.Reset();
    frames(15);
    const float done = 1.0f - std::exp2(-5.0f);
    EXPECT_NEAR(camera.fieldOfView, 30.0f + 30.0f * done, 1e-3f);
    EXPECT_NEAR(camObj.transform().position().x, 8.0f * (1.0f - done), 1e-4f);
}

TEST_F(CameraReset, SecondResetDuringTheAnimationIsIgnored) {
    camera.fieldOfView = 30.0f;
    pan.Reset();
    frames(10);
    ASSERT_EQ(tweens.size(), 4u);
    const float midway = camera.fieldOfView;
    pan.Reset();
    EXPECT_EQ(tweens.size(), 4u);
    blank();
    EXPECT_GT(camera.fieldOfView, midway) << "the first animation goes on";
    frames(19);
    ASSERT_TRUE(pan.canReset);

    camera.fieldOfView = 30.0f;
    pan.Reset();
    EXPECT_FALSE(pan.canReset);
    frames(30);
    EXPECT_EQ(camera.fieldOfView, 60.0f) << "a reset after the last one completed works again";
}

}  // namespace
}  // namespace cw::cameratest
