// Loads the app's resources by name through an AssetReader (an assets folder on the desktop,
// the APK's assets on Android): the texture "Textures/3" is the asset "Textures/3.png" and is
// named "3". Loaded textures are cached by resource name,
// so every load of a name returns the same shared texture. A world holds one, reached with
// world.get<Resources>().
// A name that is empty, absolute or climbs out of the root ("..") finds nothing.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/render/AssetReader.h"
#include "platform/render/Texture.h"

namespace engine {

class Resources : public Subsystem {
public:
    explicit Resources(std::filesystem::path root = defaultAssetsRoot());
    explicit Resources(std::shared_ptr<const AssetReader> reader);

    // The folder "assets" next to the running executable; the current folder's "assets" where
    // the executable cannot be found.
    static std::filesystem::path defaultAssetsRoot();
    const std::filesystem::path& assetsRoot() const { return root_; }
    // Also forgets the cache, since the same names now mean other files.
    void setAssetsRoot(std::filesystem::path root);
    void setReader(std::shared_ptr<const AssetReader> reader);
    const AssetReader& reader() const { return *reader_; }
    // Any shipped file's bytes (the UI font, ...); nullopt when it is missing.
    std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name) const {
        return reader_->read(name);
    }

    // nullptr when the file is missing or is not a PNG that decodes; a miss is not cached, so
    // a file that appears later is found.
    std::shared_ptr<Texture> loadTexture(std::string_view name);
    void clearCache() { textures_.clear(); }

private:
    std::filesystem::path root_;  // of the folder reader; empty for another reader
    std::shared_ptr<const AssetReader> reader_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
