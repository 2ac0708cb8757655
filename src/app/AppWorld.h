// Builds the app's world: the engine subsystems in frame order and the scenes by name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace cw {

struct AppOptions {
    std::filesystem::path dataDir;     // where every stored file lives
    std::filesystem::path assetsRoot;  // empty: the assets folder next to the executable
    std::string appIdentifier;         // empty: the build's own (AppData::appIdentifier)
    int screenWidth = 540;
    int screenHeight = 960;
    // The gallery's folder (its albums are folders in it); empty: dataDir/Pictures.
    std::filesystem::path picturesDir;
};

std::unique_ptr<engine::World> makeAppWorld(const AppOptions& options);

}  // namespace cw
