// The real editor scene in a world of its own, driven through the session-script driver, so
// tests take the path a user's taps take (UI hit test, tap gate, ray casts).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValues::reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("cw-editor-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        AppOptions options;
        options.dataDir = dir_;
        world_ = makeAppWorld(options);
        world_->loadSceneNow("Cubewright");
        runner_ = std::make_unique<ScriptRunner>(*world_, out_);
        addEditorCommands(*runner_);
        run("frames 1");  // start-up
    }
    void TearDown() override {
        runner_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
        GlobalValues::reset();
    }
    // Runs script lines; a failing line fails the test.
    void run(const std::string& text) { ASSERT_TRUE(runner_->runText(text + "\n", "test")) << runner_->error(); }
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
    engine::World& world() { return *world_; }

    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};
