// The UI's fonts: DejaVu Sans baked at a few pixel sizes from the font file's bytes, or
// ImGui's own font where there are none, in an atlas of their own that an ImGui context
// shares (ImGui::CreateContext(&atlas())) and that outlives it. Baking needs no ImGui context
// and no GL, so it may run on another thread while the window or the GL context is being made.
// pick() gives the smallest baked size that is at least the wanted one (the largest when none
// is), to be drawn scaled to the wanted size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class Resources;

class UiFonts {
public:
    // The shipped asset kAsset where the build packs one (the APK's assets on a phone), else
    // the system's DejaVu Sans as fontconfig finds it; empty when neither can be read.
    static constexpr const char* kAsset = "fonts/DejaVuSans.ttf";
    static std::vector<std::uint8_t> find(const Resources* resources);

    // Bakes the atlas (its alpha texels stay, for every GL context that uploads them).
    explicit UiFonts(std::vector<std::uint8_t> ttf);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    ImFontAtlas& atlas() { return *atlas_; }
    ImFont* pick(float pixels) const;
    bool usingFallback() const { return fallback_; }

private:
    std::vector<std::uint8_t> ttf_;  // the atlas's fonts read their glyphs from these bytes
    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<ImFont*> fonts_;  // ascending size
    bool fallback_ = false;
};

}  // namespace engine
