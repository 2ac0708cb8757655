// The real editor scene in a world of its own, driven through the session-script driver, so
// tests take the path a user's taps take (UI hit test, tap gate, ray casts).
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

namespace cw {

inline void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValues::reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Unique per run: a test of the same name may run at once in another test program.
        std::string pattern = (std::filesystem::temp_directory_path() /
                               (std::string("cw-editor-") + info->test_suite_name() + "-XXXXXX"))
                                  .string();
        ASSERT_TRUE(mkdtemp(pattern.data())) << "no temporary folder";
        dir_ = pattern;
        startApp();
    }
    // A run of the app on dir_, through its first frame (start-up).
    void startApp() {
        AppOptions options;
        options.dataDir = dir_;
        world_ = makeAppWorld(options);
        attachScreen(*world_);
        if (HasFatalFailure() || IsSkipped()) return;
        world_->loadSceneNow("Cubewright");
        runner_ = std::make_unique<ScriptRunner>(*world_, out_);
        addEditorCommands(*runner_);
        run("frames 1");
    }
    // Where fixtures that draw attach a renderer, before the scene loads; it may skip the test.
    virtual void attachScreen(engine::World&) {}
    void TearDown() override {
        runner_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
        GlobalValues::reset();
    }
    // Runs script lines; a failing line fails the test.
    void run(const std::string& text) {
        ASSERT_TRUE(runner_->runText(text + "\n", "test")) << runner_->error();
    }
    std::string output() {
        std::string s = out_.str();
        out_.str("");
        return s;
    }
    VoxelManager& vm() {
        for (const auto& root : world_->roots())
            if (auto* v = root->getComponentInChildren<VoxelManager>(true)) return *v;
        throw std::logic_error("no editor");
    }
    engine::GameObject& root() { return *vm().character; }
    // Makes c the current colour the way confirming it in the colouring panel does.
    void useColour(const engine::Color& c) {
        VoxelManager& v = vm();
        v.currentImage->color = c;
        const int i = indexOfColor(v.colorList, c);
        v.isColorFirstTime = i < 0;
        if (i >= 0) {
            engine::GameObject& group = root().child(static_cast<std::size_t>(i));
            v.currentParent = group.ref();
            v.currentMaterial = group.child(0).getComponent<engine::Renderer>()->material();
        }
    }
    engine::World& world() { return *world_; }

    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace cw
