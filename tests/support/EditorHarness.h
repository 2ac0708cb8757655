// The app's editor in a world of its own, for tests: a unique data folder, the app's world
// and scenes, the session-script driver with the app's commands, and an optional screen that
// draws (a window or an offscreen context). Tests take the path a user's taps take (UI hit
// test, tap gate, ray casts). Free of GoogleTest: a failing script line throws, which fails
// the test that ran it; EditorFixture.h is the gtest fixture over it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/render/Color.h"
#include "support/TempDir.h"

namespace engine {
class Camera;
class Input;
class Texture;
}  // namespace engine

namespace cw {

class VoxelManager;

class EditorHarness {
public:
    // Attaches what draws before the scene loads. Returns what must outlive the world (the
    // harness releases it after the world), or sets `skip` to why nothing can draw here.
    using ScreenHook = std::function<std::shared_ptr<void>(engine::World&, std::string& skip)>;

    struct Options {
        std::string scene = "Cubewright";
        engine::ScreenSize screen{540, 960};
        std::function<void(engine::World&)> beforeScene;  // e.g. registers further scenes
        ScreenHook attachScreen;                          // empty: nothing is drawn
        bool firstFrame = true;  // runs the start-up frame before the test goes on
    };

    EditorHarness() = default;
    explicit EditorHarness(Options options) { start(std::move(options)); }
    ~EditorHarness();
    EditorHarness(const EditorHarness&) = delete;
    EditorHarness& operator=(const EditorHarness&) = delete;

    // Starts the app on the data folder. Sets skipReason() instead when the screen hook cannot
    // draw here; the world then stays unmade.
    void start(Options options);
    // A new process on the same data folder: a fresh world, the statics as a new run has them.
    void restart();
    // An empty data folder, as at the first run, then restart().
    void wipe();
    const std::string& skipReason() const { return skip_; }

    // Runs script lines; a failing line throws std::runtime_error with "test:LINE: what".
    void run(const std::string& text);
    // Runs script lines; false, with the reason in runner().error(), when a line fails.
    bool tryRun(const std::string& text);
    // What the script printed since the last call.
    std::string output();
    // `print state` as JSON (what was printed before it is dropped), and the model's part of
    // it (support/ModelState.h).
    nlohmann::ordered_json state();
    nlohmann::ordered_json modelState();

    // One frame of hand-made input events.
    void frame(const std::function<void(engine::Input&)>& events);
    // The last frame through the script's own screenshot command, read back from the PNG.
    std::shared_ptr<engine::Texture> screenshot();

    engine::World& world() { return *world_; }
    ScriptRunner& runner() { return *runner_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    VoxelManager& vm();
    engine::GameObject& root();  // the model: colour groups, then blocks
    engine::GameObject& grid();
    int blocks();
    engine::Camera& camera();
    glm::vec2 onScreen(glm::vec3 worldPoint);
    // Makes c the current colour the way confirming it in the colouring panel does.
    void useColour(const engine::Color& c);

private:
    void startWorld();
    void stopWorld();

    engine::test::TempDir dir_;
    Options options_;
    std::string skip_;
    std::ostringstream out_;
    int shots_ = 0;
    // Declared before the world, so it is released after it.
    std::shared_ptr<void> screen_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace cw
