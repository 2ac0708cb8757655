#include "platform/desktop/UiFonts.h"

#include <climits>
#include <filesystem>
#include <mutex>
#include <string>

#include <imgui.h>

#if !defined(__ANDROID__)
#include <fontconfig/fontconfig.h>
#endif

#include "platform/desktop/DriverAllocations.h"
#include "platform/render/AssetReader.h"
#include "platform/render/Resources.h"

namespace engine {

namespace {

// Sizes in pixels; a text is drawn from the next size up, so it only ever shrinks a little.
constexpr float kSizes[] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f, 80.0f};

#if !defined(__ANDROID__)
constexpr const char* kFamily = "DejaVu Sans";

// The file of the system's DejaVu Sans (regular), asked once per process; empty when
// fontconfig has no such family (it would offer another font in its place).
std::filesystem::path systemFontFile() {
    static std::once_flag once;
    static std::filesystem::path found;
    std::call_once(once, [] {
        const DriverAllocations quiet;  // fontconfig keeps its caches for the process
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return;
        FcPattern* pattern =
            FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == kFamily)
            found = reinterpret_cast<const char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    });
    return found;
}
#endif

}  // namespace

std::vector<std::uint8_t> UiFonts::find(const Resources* resources) {
    if (resources)
        if (auto shipped = resources->readAsset(kAsset)) return std::move(*shipped);
#if !defined(__ANDROID__)
    const std::filesystem::path file = systemFontFile();
    if (!file.empty())
        if (auto system = FolderAssets(file.parent_path()).read(file.filename().string()))
            return std::move(*system);
#endif
    return {};
}

UiFonts::UiFonts(std::vector<std::uint8_t> ttf)
    : ttf_(std::move(ttf)), atlas_(std::make_unique<ImFontAtlas>()) {
    ImFontAtlas& atlas = *atlas_;
    if (!ttf_.empty() && ttf_.size() <= static_cast<std::size_t>(INT_MAX)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        config.FontDataOwnedByAtlas = false;  // ttf_ holds the bytes
        // Latin-1 plus the dashes, quotes and bullet that texts tend to carry.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x2190,
                                         0x2193, 0x2713, 0x2715, 0};
        for (float px : kSizes)
            if (ImFont* f = atlas.AddFontFromMemoryTTF(ttf_.data(), static_cast<int>(ttf_.size()),
                                                       px, &config, ranges))
                fonts_.push_back(f);
    }
    if (fonts_.empty()) {
        fallback_ = true;
        fonts_.push_back(atlas.AddFontDefault());
    }
    // The bake itself: glyphs rasterised into the atlas's texels.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
}

UiFonts::~UiFonts() = default;

ImFont* UiFonts::pick(float pixels) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= pixels) return f;
    return fonts_.back();
}

}  // namespace engine
