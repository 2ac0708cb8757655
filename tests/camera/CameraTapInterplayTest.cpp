// CameraPan and the editor's tap handler in the real editor scene, in both update orders.
// Update order is component creation order: the scene creates VoxelManager before CameraPan;
// for the other order the scene's VoxelManager is copied onto an object made after the camera
// and the original is disabled, so the tap handler runs after the camera in each frame.
#include "editor/VoxelManager.h"
#include "scenes/EditorScene.h"
#include "support/EditorFixture.h"

using namespace engine;

namespace cw::cameratest {
namespace {

enum class Order { EditorFirst, CameraFirst };

void editorAfterCamera(World& w) {
    buildEditorScene(w);
    auto& original = *w.find("VoxelManager")->getComponent<VoxelManager>();
    w.create("VoxelManager after CameraPan").addComponent<VoxelManager>(original);
    original.setEnabled(false);
}

class CameraTapInterplay : public EditorFixture, public ::testing::WithParamInterface<Order> {
protected:
    Options options() override {
        Options o;
        o.scene = GetParam() == Order::EditorFirst ? "Cubewright" : "CameraFirst";
        o.beforeScene = [](World& w) { w.registerScene("CameraFirst", editorAfterCamera); };
        o.firstFrame = false;
        return o;
    }
    EditorHarness& session{*this};

    bool blockUnder(glm::vec2 pixel) {
        Camera& cam = session.camera();
        return session.vm().castBlocks(cam.screenPointToRay(pixel)).has_value();
    }
};

TEST_P(CameraTapInterplay, DragReleasedOverABlockAddsNothing) {
    session.run("tap-cell 0.5 0.5\nwait 0.2\n");
    ASSERT_EQ(session.blocks(), 1);
    const glm::vec2 top =
        session.onScreen(test::worldPoint(session.vm(), 0, 0, {0.0f, 0.5f, 0.0f}));

    session.runner().drag(top - glm::vec2(0, 30), top, 6);
    ASSERT_TRUE(blockUnder(top)) << "the release point must still lie over the block";
    EXPECT_EQ(session.blocks(), 1);
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
}

// Every gesture ends over the grid near the middle of the view, where a tap adds a block.
TEST_P(CameraTapInterplay, OnlyReleasesThatWereNoGestureEdit) {
    constexpr std::int64_t a = 7, b = 8;
    const glm::vec2 p{270, 400};
    struct Case {
        const char* name;
        std::function<void(EditorHarness&)> gesture;
        int blocks;
    };
    const Case cases[] = {
        {"a tap with a 10 px wobble",
         [&](EditorHarness& s) {
             s.frame([&](Input& in) { in.touchDown(a, p); });
             s.frame([&](Input& in) { in.touchMove(a, p + glm::vec2(6, 8)); });
             s.frame([&](Input& in) { in.touchMove(a, p); });
             s.frame([&](Input& in) { in.touchUp(a, p); });
             s.frame([](Input&) {});
         },
         1},
        {"a 15 px drag turns the view and still edits",
         [&](EditorHarness& s) { s.runner().drag(p, p + glm::vec2(15, 0), 5); }, 1},
        {"a 25 px drag", [&](EditorHarness& s) { s.runner().drag(p, p + glm::vec2(25, 0), 5); }, 0},
        {"a pinch", [&](EditorHarness& s) { s.runner().pinch(p, 40, 80, 4); }, 0},
        {"two fingers lifting one after the other",
         [&](EditorHarness& s) {
             s.frame([&](Input& in) {
                 in.touchDown(a, p);
                 in.touchDown(b, p + glm::vec2(60, 0));
             });
             s.frame([&](Input& in) { in.touchUp(b, p + glm::vec2(60, 0)); });
             s.frame([](Input&) {});
             s.frame([](Input&) {});
             s.frame([&](Input& in) { in.touchUp(a, p); });
             s.frame([](Input&) {});
         },
         0},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.gesture(session);
        expected += c.blocks;
        EXPECT_EQ(session.blocks(), expected);
        EXPECT_FALSE(GlobalValues::isUserUsingGesture) << "cleared after the frame with no touch";
        session.run(
            "wait 0.2\nclick Reset\nwait 0.7\n");  // the next case starts from the first view
    }
}

INSTANTIATE_TEST_SUITE_P(BothUpdateOrders, CameraTapInterplay,
                         ::testing::Values(Order::EditorFirst, Order::CameraFirst),
                         [](const auto& param) {
                             return param.param == Order::EditorFirst ? "EditorFirst"
                                                                      : "CameraFirst";
                         });

}  // namespace
}  // namespace cw::cameratest
