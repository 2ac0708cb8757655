/*
 * Runs the app's world inside a test: it builds the world on a temporary data folder, may attach a
 * screen, loads a scene and then drives it with script text. Script output collects in one stream,
 * which state() reads back as JSON. Commands need a runner, which exists only after a start that
 * was not skipped.
 */
#include "support/EditorHarness.h"

#include <stdexcept>

#include "app/AppWorld.h"
#include "app/AppCommands.h"
#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "support/ModelRead.h"
#include "support/ModelState.h"

namespace cw {

EditorHarness::~EditorHarness() {
    stopWorld();
    GlobalValues::reset();
}

void EditorHarness::start(Options options) {
    options_ = std::move(options);
    startWorld();
}

void EditorHarness::startWorld() {
    GlobalValues::reset();
    AppOptions app;
    app.dataDir = dir_.path();
    app.screenWidth = options_.screen.width;
    app.screenHeight = options_.screen.height;
    world_ = makeAppWorld(app);
    // The hook sees the world before any scene object exists.
    if (options_.beforeScene) options_.beforeScene(*world_);
    if (options_.attachScreen) {
        screen_ = options_.attachScreen(*world_, skip_);
        // Text in skip_ means the screen cannot draw here. The world is dropped and no runner is
        // made, so a later tryRun() throws.
        if (!skip_.empty()) {
            stopWorld();
            return;
        }
    }
    world_->loadSceneNow(options_.scene);
    runner_ = std::make_unique<ScriptRunner>(*world_, out_);
    addAppCommands(*runner_);
    if (options_.firstFrame) run("frames 1");
}

void EditorHarness::stopWorld() {
    // The runner holds a reference to the world, so it goes first.
    runner_.reset();
    world_.reset();
    screen_.reset();  // after the world that draws into it
}

// Keeps the data folder, so the new world finds what the last one saved; wipe() empties it in
// between.
void EditorHarness::restart() {
    stopWorld();
    startWorld();
}

void EditorHarness::wipe() {
    stopWorld();
    dir_.clear();
    startWorld();
}

void EditorHarness::run(const std::string& text) {
    if (!tryRun(text)) throw std::runtime_error(runner_->error());
}

// Returns false when the script fails, whereas run() turns that into an exception carrying the
// runner's message.
bool EditorHarness::tryRun(const std::string& text) {
    if (!runner_) throw std::logic_error("the editor is not running");
    return runner_->runText(text + "\n", "test");
}

std::string EditorHarness::output() {
    std::string s = out_.str();
    out_.str("");
    return s;
}

nlohmann::ordered_json EditorHarness::state() {
    // Drops earlier output, which would otherwise precede the JSON and break the parse.
    output();
    run("print state");
    return nlohmann::ordered_json::parse(output());
}

nlohmann::ordered_json EditorHarness::modelState() { return test::modelState(state()); }

void EditorHarness::frame(const std::function<void(engine::Input&)>& events) {
    engine::Input& input = world_->get<engine::Input>();
    input.beginFrame();
    // Events go in after beginFrame() and before the step, so they belong to the frame being
    // stepped.
    events(input);
    world_->step(1.0 / 60.0);
}

std::shared_ptr<engine::Texture> EditorHarness::screenshot() {
    // The counter gives each shot its own file: shot0.png, then shot1.png.
    const auto file = dir_.path() / ("shot" + std::to_string(shots_++) + ".png");
    run("screenshot " + file.string());
    return engine::Texture::loadPng(file);
}

VoxelManager& EditorHarness::vm() {
    if (auto* v = VoxelManager::in(*world_)) return *v;
    throw std::logic_error("no editor in the scene");
}

engine::GameObject& EditorHarness::root() { return *vm().character; }

engine::GameObject& EditorHarness::grid() {
    engine::GameObject* g = world_->find("grid");
    if (!g) throw std::logic_error("no grid in the scene");
    return *g;
}

int EditorHarness::blocks() { return static_cast<int>(test::totalBlocks(vm())); }

engine::Camera& EditorHarness::camera() { return *engine::Camera::main(*world_); }

glm::vec2 EditorHarness::onScreen(glm::vec3 worldPoint) {
    return glm::vec2(camera().worldToScreenPoint(worldPoint));
}

void EditorHarness::useColour(const engine::Color& c) {
    VoxelManager& v = vm();
    v.currentImage->color = c;
    // The index in colorList is also the index of the colour's group under root(): colour 2 uses
    // child 2. A negative index marks a colour not used yet, and the current parent and material
    // then stay as they were.
    const int i = indexOfColor(v.colorList, c);
    v.isColorFirstTime = i < 0;
    if (i >= 0) {
        engine::GameObject& group = root().child(static_cast<std::size_t>(i));
        v.currentParent = group.ref();
        v.currentMaterial = GroupMaterial::of(group);
    }
}

}  // namespace cw
