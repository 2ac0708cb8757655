#include "platform/desktop/UiFonts.h"

#include <system_error>

#include <imgui.h>

namespace engine {

namespace {

// Sizes in pixels; a text is drawn from the next size up, so it only ever shrinks a little.
constexpr float kSizes[] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f, 80.0f};

}  // namespace

std::filesystem::path UiFonts::defaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

UiFonts::UiFonts(const std::filesystem::path& ttf) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    std::error_code ec;
    if (std::filesystem::is_regular_file(ttf, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        // Latin-1 plus the dashes, quotes and bullet that texts tend to carry.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x2190,
                                         0x2193, 0x2713, 0x2715, 0};
        for (float px : kSizes)
            if (ImFont* f = atlas.AddFontFromFileTTF(ttf.c_str(), px, &config, ranges))
                fonts_.push_back(f);
    }
    if (fonts_.empty()) {
        fallback_ = true;
        fonts_.push_back(atlas.AddFontDefault());
    }
}

ImFont* UiFonts::pick(float pixels) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= pixels) return f;
    return fonts_.back();
}

}  // namespace engine
