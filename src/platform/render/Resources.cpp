#include "platform/render/Resources.h"

#include <system_error>

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Resources::defaultAssetsRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path() / "assets";
    std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "assets";
}

void Resources::setAssetsRoot(std::filesystem::path root) {
    root_ = std::move(root);
    textures_.clear();
}

std::filesystem::path Resources::fileOf(std::string_view name, std::string_view extension) const {
    const std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_root_name()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    std::filesystem::path file = root_ / rel;
    file += extension;
    return file;
}

std::shared_ptr<Texture> Resources::loadTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::filesystem::path file = fileOf(name, ".png");
    if (file.empty()) return nullptr;
    std::shared_ptr<Texture> tex = Texture::loadPng(file);
    if (!tex) return nullptr;
    const std::size_t slash = name.rfind('/');
    tex->setName(std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)));
    textures_.emplace(std::string(name), tex);
    return tex;
}

}  // namespace engine
