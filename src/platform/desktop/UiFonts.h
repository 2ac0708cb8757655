// The UI's fonts in the current Dear ImGui context's atlas: DejaVu Sans baked at a few pixel
// sizes from the font file's bytes, or ImGui's own font where there are none. pick() gives
// the smallest baked size that is at least the wanted one (the largest when none is), to be
// drawn scaled to the wanted size. Add before the atlas is built.
#pragma once

#include <cstdint>
#include <vector>

struct ImFont;

namespace engine {

class Resources;

class UiFonts {
public:
    // The shipped asset kAsset where the build packs one (the APK's assets on a phone), else
    // the system's DejaVu Sans as fontconfig finds it; empty when neither can be read.
    static constexpr const char* kAsset = "fonts/DejaVuSans.ttf";
    static std::vector<std::uint8_t> find(const Resources* resources);

    // Keeps the bytes: the atlas reads them while it is built.
    explicit UiFonts(std::vector<std::uint8_t> ttf);

    ImFont* pick(float pixels) const;
    bool usingFallback() const { return fallback_; }

private:
    std::vector<std::uint8_t> ttf_;
    std::vector<ImFont*> fonts_;  // ascending size
    bool fallback_ = false;
};

}  // namespace engine
