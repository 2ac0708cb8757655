// Reads the files the app ships (textures, the UI font) by name, as bytes: from a folder on
// the desktop, from the APK's assets on Android (SdlAssets of the desktop layer). Names are
// relative with "/" between parts; one that is empty, absolute or climbs out ("..") finds
// nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class AssetReader {
public:
    virtual ~AssetReader() = default;
    // The whole file; nullopt when it is missing or cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> read(std::string_view name) const = 0;

    // Whether `name` is a name inside the assets at all (see above).
    static bool validName(std::string_view name);
};

// The files under a folder.
class FolderAssets : public AssetReader {
public:
    explicit FolderAssets(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::vector<std::uint8_t>> read(std::string_view name) const override;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace engine
