// The UI's fonts in the current Dear ImGui context's atlas: DejaVu Sans (the system's
// fonts-dejavu-core package) baked at a few pixel sizes, or ImGui's own font where the file
// cannot be read. pick() gives the smallest baked size that is at least the wanted one (the
// largest when none is), to be drawn scaled to the wanted size. Add before the atlas is built.
#pragma once

#include <filesystem>
#include <vector>

struct ImFont;

namespace engine {

class UiFonts {
public:
    static std::filesystem::path defaultPath();  // DejaVuSans.ttf of the Debian package
    explicit UiFonts(const std::filesystem::path& ttf = defaultPath());

    ImFont* pick(float pixels) const;
    bool usingFallback() const { return fallback_; }

private:
    std::vector<ImFont*> fonts_;  // ascending size
    bool fallback_ = false;
};

}  // namespace engine
