/*
 * Turns a resource name into a shared texture: the cache is asked first, then the reader's bytes
 * are decoded and kept under the full name. Replacing the reader drops the cache's references,
 * while textures already handed out live on with their holders.
 */
#include "platform/render/Resources.h"

#include <system_error>

namespace engine {

// root_ is declared before reader_, so it is copied before the argument is moved from; swapping
// the members would leave it a moved-from path.
Resources::Resources(std::filesystem::path root)
    : root_(root), reader_(std::make_shared<FolderAssets>(std::move(root))) {}

Resources::Resources(std::shared_ptr<const AssetReader> reader) : reader_(std::move(reader)) {}

std::filesystem::path Resources::defaultAssetsRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path() / "assets";
    std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "assets";
}

void Resources::setAssetsRoot(std::filesystem::path root) {
    setReader(std::make_shared<FolderAssets>(root));
    // Must follow setReader, which clears root_.
    root_ = std::move(root);
}

void Resources::setReader(std::shared_ptr<const AssetReader> reader) {
    reader_ = std::move(reader);
    root_.clear();  // no folder: the reader's names are all there is
    textures_.clear();
}

std::shared_ptr<Texture> Resources::loadTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (!AssetReader::validName(name)) return nullptr;
    const auto bytes = reader_->read(std::string(name) + ".png");
    std::shared_ptr<Texture> tex = bytes ? Texture::decodePng(*bytes) : nullptr;
    if (!tex) return nullptr;
    // "Textures/3" has its last slash at 8, so substr(9) gives "3"; a name without a slash is kept
    // whole.
    const std::size_t slash = name.rfind('/');
    tex->setName(std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)));
    textures_.emplace(std::string(name), tex);
    return tex;
}

}  // namespace engine
