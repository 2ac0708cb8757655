// The desktop's gallery: an album is a folder of the user's pictures folder, an image a PNG
// file in it, written whole (a temporary file renamed into place). The permission answer is a
// setting (granted unless changed); anything else stores nothing.
#pragma once

#include <filesystem>

#include "platform/services/GallerySaver.h"

namespace engine {

class FolderGallery : public GallerySaver {
public:
    explicit FolderGallery(std::filesystem::path pictures) : pictures_(std::move(pictures)) {}

    GallerySaveResult saveImageToGallery(const Texture& texture, const std::string& album,
                                         const std::string& fileName) override;
    GallerySaveResult saveFileToGallery(std::span<const std::uint8_t> bytes,
                                        const std::string& album,
                                        const std::string& fileName) override;
    void setPermission(GalleryPermission permission) override { permission_ = permission; }
    const std::filesystem::path& folder() const { return pictures_; }

    // The user's pictures folder: XDG_PICTURES_DIR as xdg-user-dirs records it in
    // user-dirs.dirs (under XDG_CONFIG_HOME, else ~/.config), else ~/Pictures.
    static std::filesystem::path userPicturesFolder();
    // The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file, with "$HOME"
    // expanded to `home`; empty when the file does not set it in the form the tool writes.
    static std::filesystem::path picturesFromUserDirs(const std::string& text,
                                                      const std::filesystem::path& home);

private:
    // False, with nothing stored, unless granted and both names are plain (result.error then
    // says why).
    bool allowed(const std::string& album, const std::string& fileName,
                 GallerySaveResult& result) const;
    void write(std::span<const std::uint8_t> bytes, const std::string& album,
               const std::string& fileName, GallerySaveResult& result) const;

    std::filesystem::path pictures_;
    GalleryPermission permission_ = GalleryPermission::Granted;
};

}  // namespace engine
