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
    float dpi = 0.0f;  // 0: not known (ScreenSize)
    float insetTop = 0.0f;
    float insetBottom = 0.0f;
    // The gallery's folder (its albums are folders in it); empty: dataDir/Pictures.
    std::filesystem::path picturesDir;
    // The user's Downloads and Documents (the import chooser lists their .vox files); empty:
    // DATA/Downloads and DATA/Documents.
    std::filesystem::path downloadsDir;
    std::filesystem::path documentsDir;
};

std::unique_ptr<engine::World> makeAppWorld(const AppOptions& options);

// The app's static state (GlobalValues, the ad flags, the components that register
// themselves) back at its start values. Each start of the app calls it first: on Android a
// relaunch after Back often finds the process alive with the last run's values.
void resetAppStatics();

}  // namespace cw
