// The app data folder: where preferences, models and other saved files live.
// Which folder that is on each platform is decided by the window layer; this only manages
// what is inside it. Names given to file() and folder() are relative paths inside the root;
// anything that could leave it (absolute, "..") is refused with an empty path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AppData {
public:
    // Reverse-domain identifier, for platform APIs that key app storage by it.
    static constexpr std::string_view appIdentifier() { return "com.cubewright.app"; }

    // Creates root and its parents if missing; path() is root made absolute and normal. On failure ok() is false, path() is empty and
    // *error says why.
    static AppData at(const std::filesystem::path& root, std::string* error = nullptr);

    bool ok() const { return !root_.empty(); }
    const std::filesystem::path& path() const { return root_; }
    // root/name, without creating anything.
    std::filesystem::path file(std::string_view name) const;
    // root/name, created (with parents) if missing; empty on failure.
    std::filesystem::path folder(std::string_view name, std::string* error = nullptr) const;

private:
    AppData() = default;
    std::filesystem::path inside(std::string_view name, std::string* error) const;
    std::filesystem::path root_;
};

}  // namespace engine
