// The device gallery: stores an image in a named album after asking for the permission to.
// The answer carries the permission result and whether the file was stored, so a caller can
// tell a refusal (nothing stored, nothing to say) from a failed write (say so).
// The world holds the saver in its Gallery subsystem, which also keeps a list of the images
// stored, for tests and the session scripts' `print gallery`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Texture.h"

namespace engine {

enum class GalleryPermission { Denied, Granted, ShouldAsk };

struct GallerySaveResult {
    GalleryPermission permission = GalleryPermission::Denied;
    bool stored = false;  // only ever true with Granted
    std::string error;    // why a granted save stored nothing
    // The name the image was stored under: the file name asked for, or, where the album
    // already held one of that name, the one the gallery chose instead.
    std::string storedName;
};

class GallerySaver {
public:
    virtual ~GallerySaver() = default;
    // Stores `texture` as the image `fileName` in `album`; the ending of the file name picks
    // the format (".png": PNG). Album and file name are plain names (no "/", not "." or "..");
    // others are refused without storing anything.
    virtual GallerySaveResult saveImageToGallery(const Texture& texture, const std::string& album,
                                                 const std::string& fileName) = 0;
    // Stores an image file made elsewhere (an animated GIF) as `fileName` in `album`, with the
    // same permission and the same rule for names.
    virtual GallerySaveResult saveFileToGallery(std::span<const std::uint8_t> bytes,
                                                const std::string& album,
                                                const std::string& fileName) = 0;
    // The answer the permission request gives, where the platform lets it be chosen (the
    // desktop, where it is a setting, and tests). Granted until set.
    virtual void setPermission(GalleryPermission permission) = 0;
};

// True for a name that stays inside its folder: not empty, no "/" or NUL, not "." or "..".
bool isPlainFileName(const std::string& name);

class Gallery : public Subsystem {
public:
    struct StoredImage {
        std::string album;
        std::string name;
        int width = 0;
        int height = 0;
    };

    explicit Gallery(std::unique_ptr<GallerySaver> saver) : saver_(std::move(saver)) {}
    GallerySaver& saver() { return *saver_; }
    void install(std::unique_ptr<GallerySaver> saver) { saver_ = std::move(saver); }

    // The saver's answer; an image it stored is added to the list.
    GallerySaveResult saveImageToGallery(const Texture& texture, const std::string& album,
                                         const std::string& fileName);
    // The same for a file of `width` x `height` pixels made elsewhere.
    GallerySaveResult saveFileToGallery(std::span<const std::uint8_t> bytes, int width, int height,
                                        const std::string& album, const std::string& fileName);
    // The images stored since the last call, oldest first.
    std::vector<StoredImage> takeStored() { return std::exchange(stored_, {}); }

private:
    std::unique_ptr<GallerySaver> saver_;
    std::vector<StoredImage> stored_;
};

}  // namespace engine
