// CameraPan and the editor's tap handler in the real editor scene, in both update orders.
// Update order is component creation order: the scene creates VoxelManager before CameraPan;
// for the other order the scene's VoxelManager is copied onto an object made after the camera
// and the original is disabled, so the tap handler runs after the camera in each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "scenes/EditorScene.h"

using namespace engine;

namespace {

enum class Order { EditorFirst, CameraFirst };

void editorAfterCamera(World& w) {
    buildEditorScene(w);
    auto& original = *w.find("VoxelManager")->getComponent<VoxelManager>();
    w.create("VoxelManager after CameraPan").addComponent<VoxelManager>(original);
    original.setEnabled(false);
}

class CameraTapInterplay : public ::testing::TestWithParam<Order> {
protected:
    void SetUp() override {
        GlobalValues::reset();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised names hold a '/'
        dir_ = std::filesystem::temp_directory_path() / ("cw-camera-" + name);
        std::filesystem::remove_all(dir_);
        AppOptions options;
        options.dataDir = dir_;
        world_ = makeAppWorld(options);
        world_->registerScene("CameraFirst", editorAfterCamera);
        world_->loadSceneNow(GetParam() == Order::EditorFirst ? "Cubewright" : "CameraFirst");
        runner_ = std::make_unique<ScriptRunner>(*world_, out_);
        addEditorCommands(*runner_);
    }
    void TearDown() override {
        runner_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
        GlobalValues::reset();
    }

    void run(const std::string& script) { ASSERT_TRUE(runner_->runText(script, "t.cws")) << runner_->error(); }
    void frame(const std::function<void(Input&)>& events) {
        Input& input = world_->get<Input>();
        input.beginFrame();
        events(input);
        world_->step(1.0 / 60.0);
    }
    GameObject& modelRoot() { return world_->find("grid")->child(0); }
    int blocks() {
        int n = 0;
        for (const auto& group : modelRoot().children()) n += static_cast<int>(group->childCount());
        return n;
    }
    Camera& camera() { return *Camera::main(*world_); }
    glm::vec2 onScreen(glm::vec3 p) { return glm::vec2(camera().worldToScreenPoint(p)); }
    bool blockUnder(glm::vec2 pixel) {
        return world_->get<Physics>().raycast(camera().screenPointToRay(pixel), 1u).has_value();
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ScriptRunner> runner_;
};

TEST_P(CameraTapInterplay, DragReleasedOverABlockAddsNothing) {
    run("tap-cell 0.5 0.5\nwait 0.2\n");
    ASSERT_EQ(blocks(), 1);
    GameObject& block = modelRoot().child(0).child(0);
    const glm::vec2 top = onScreen(block.transform().transformPoint({0.0f, 0.5f, 0.0f}));

    runner_->drag(top - glm::vec2(0, 30), top, 6);
    ASSERT_TRUE(blockUnder(top)) << "the release point must still lie over the block";
    EXPECT_EQ(blocks(), 1);
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
}

TEST_P(CameraTapInterplay, TapWithATenPixelWobbleAddsABlock) {
    const glm::vec2 p{270, 400};
    constexpr std::int64_t finger = 7;
    frame([&](Input& in) { in.touchDown(finger, p); });
    frame([&](Input& in) { in.touchMove(finger, p + glm::vec2(6, 8)); });
    frame([&](Input& in) { in.touchMove(finger, p); });
    frame([&](Input& in) { in.touchUp(finger, p); });
    frame([](Input&) {});
    EXPECT_EQ(blocks(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothUpdateOrders, CameraTapInterplay, ::testing::Values(Order::EditorFirst, Order::CameraFirst),
                         [](const auto& param) { return param.param == Order::EditorFirst ? "EditorFirst" : "CameraFirst"; });

}  // namespace
