// Loads the app's resources by name from an assets folder: the texture "Textures/3" is the
// file <root>/Textures/3.png and is named "3". Loaded textures are cached by resource name,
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
#include "platform/render/Texture.h"

namespace engine {

class Resources : public Subsystem {
public:
    explicit Resources(std::filesystem::path root = defaultAssetsRoot());

    // The folder "assets" next to the running executable; the current folder's "assets" where
    // the executable cannot be found.
    static std::filesystem::path defaultAssetsRoot();
    const std::filesystem::path& assetsRoot() const { return root_; }
    // Also forgets the cache, since the same names now mean other files.
    void setAssetsRoot(std::filesystem::path root);

    // nullptr when the file is missing or is not a PNG that decodes; a miss is not cached, so
    // a file that appears later is found.
    std::shared_ptr<Texture> loadTexture(std::string_view name);
    void clearCache() { textures_.clear(); }

private:
    std::filesystem::path fileOf(std::string_view name, std::string_view extension) const;

    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
