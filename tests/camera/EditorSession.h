// The real editor scene on a 540 x 960 screen with the session-script driver, for tests that
// check CameraPan together with the editor (update order, scene values, script gestures).
// Each test gets its own data folder under the temp directory, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "camera/CameraPan.h"
#include "common/GlobalValues.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace cw::cameratest {

class EditorSession {
public:
    // `scene` is loaded once the world is made; `extra` may register further scenes first.
    explicit EditorSession(const std::string& scene = "Cubewright",
                           const std::function<void(engine::World&)>& extra = {}) {
        GlobalValues::reset();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised names hold a '/'
        dir_ = std::filesystem::temp_directory_path() / ("cw-camera-" + name);
        std::filesystem::remove_all(dir_);
        AppOptions options;
        options.dataDir = dir_;
        world_ = makeAppWorld(options);
        if (extra) extra(*world_);
        world_->loadSceneNow(scene);
        runner_ = std::make_unique<ScriptRunner>(*world_, out_);
        addEditorCommands(*runner_);
    }
    ~EditorSession() {
        runner_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
        GlobalValues::reset();
    }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    engine::World& world() { return *world_; }
    ScriptRunner& runner() { return *runner_; }
    std::string printed() const { return out_.str(); }

    // Runs script lines; a failing line fails the test with the runner's message.
    void run(const std::string& script) {
        ASSERT_TRUE(runner_->runText(script, "t.cws")) << runner_->error();
    }
    // One frame of hand-made input events.
    void frame(const std::function<void(engine::Input&)>& events) {
        engine::Input& input = world_->get<engine::Input>();
        input.beginFrame();
        events(input);
        world_->step(1.0 / 60.0);
    }

    engine::GameObject& grid() { return *world_->find("grid"); }
    engine::GameObject& modelRoot() { return grid().child(0); }
    int blocks() {
        int n = 0;
        for (const auto& group : modelRoot().children()) n += static_cast<int>(group->childCount());
        return n;
    }
    engine::Camera& camera() { return *engine::Camera::main(*world_); }
    CameraPan& pan() { return *camera().gameObject().getComponent<CameraPan>(); }
    glm::vec2 onScreen(glm::vec3 p) { return glm::vec2(camera().worldToScreenPoint(p)); }

private:
    std::filesystem::path dir_;
    std::ostringstream out_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace cw::cameratest
