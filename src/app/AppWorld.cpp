#include "app/AppWorld.h"

#include <cstdlib>

#include "platform/core/WholeFile.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Resources.h"
#include "platform/render/CaptureService.h"
#include "platform/store/Storage.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "scenes/SceneRegistry.h"
#include "scenes/StoreNoticeUi.h"

namespace cw {

std::unique_ptr<engine::World> makeAppWorld(const AppOptions& options) {
    auto world = std::make_unique<engine::World>();
    world->screen() = {options.screenWidth, options.screenHeight};
    // Subsystems run their phases in this order: input reaches the UI before anything reads it.
    world->addSubsystem<engine::Input>();
    world->addSubsystem<engine::UI>(*world);
    world->addSubsystem<engine::Physics>();
    world->addSubsystem<engine::Tweens>();
    auto& resources = world->addSubsystem<engine::Resources>();
    if (!options.assetsRoot.empty()) resources.setAssetsRoot(options.assetsRoot);
    auto& storage = world->addSubsystem<engine::Storage>(options.dataDir);
    world->addSubsystem<engine::ScreenCaptureService>(*world);
    registerScenes(*world);
    if (!storage.durable()) {
        world->log().write("Storage: projects cannot be saved: " + storage.problem());
        cw::buildStoreNotice(*world, storage.problem());
    }
    if (storage.appData().ok()) {
        // Files a killed run was writing (an export, a snapshot) never became files: clear them.
        for (const char* folder : {"", "Models"})
            engine::removeWriteLeftovers(storage.appData().path() / folder);
    }
    return world;
}

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "cubewright";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cubewright";
    return std::filesystem::current_path() / "cubewright-data";
}

}  // namespace cw
