/*
 * Passes saves on to the installed saver and records those that succeeded, and holds the name
 * check that savers share.
 */
#include "platform/services/GallerySaver.h"

namespace engine {

bool isPlainFileName(const std::string& name) {
    // The explicit length 2 keeps the NUL in the search set; without it the string would end at
    // the "/".
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

GallerySaveResult Gallery::saveImageToGallery(const Texture& texture, const std::string& album,
                                              const std::string& fileName) {
    GallerySaveResult result = saver_->saveImageToGallery(texture, album, fileName);
    // Done before the list entry is made, so a saver that reports no name still gets the requested
    // one recorded.
    if (result.stored && result.storedName.empty()) result.storedName = fileName;
    if (result.stored)
        stored_.push_back({album, result.storedName, texture.width(), texture.height()});
    return result;
}

GallerySaveResult Gallery::saveFileToGallery(std::span<const std::uint8_t> bytes, int width,
                                             int height, const std::string& album,
                                             const std::string& fileName) {
    GallerySaveResult result = saver_->saveFileToGallery(bytes, album, fileName);
    if (result.stored && result.storedName.empty()) result.storedName = fileName;
    // The size comes from the caller, as the bytes are not decoded here.
    if (result.stored) stored_.push_back({album, result.storedName, width, height});
    return result;
}

}  // namespace engine
