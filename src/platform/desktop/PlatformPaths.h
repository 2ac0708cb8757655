// What the platform says about the app itself: its data folder and its identifier. The
// desktop asks SDL, which answers for Android too, so no platform's rules live in the app.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The app's private data folder, created if missing: SDL_GetPrefPath, which is the XDG data
// folder (~/.local/share/cubewright, or under XDG_DATA_HOME) on Linux and the app's internal
// storage on Android. Empty, with the reason in `error`, where the platform has none.
std::filesystem::path defaultDataFolder(std::string& error);

// The app's identifier where the platform has one (the package name on Android), else the
// build's own (AppData::appIdentifier).
std::string appIdentifier();

}  // namespace engine
