/*
 * Stores images as files in album folders below the pictures folder, and works out where that
 * folder is from the user's xdg settings. Both save calls check permission and names first and
 * then share one write step; a texture is encoded to PNG in between. One result travels through
 * the steps and each fills in its part, so a save that stops early leaves stored false. The
 * settings lookup is static: one function picks the file and the fallback, the other only parses
 * text.
 */
#include "platform/services/FolderGallery.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/WholeFile.h"

namespace engine {

GallerySaveResult FolderGallery::saveImageToGallery(const Texture& texture,
                                                    const std::string& album,
                                                    const std::string& fileName) {
    GallerySaveResult result{permission_, false, {}, {}};
    // Checked before encoding, so a refused save does not pay for making a PNG.
    if (!allowed(album, fileName, result)) return result;
    const std::vector<std::uint8_t> png = texture.encodePng();
    if (png.empty()) {
        result.error = "cannot encode " + fileName + " as PNG";
        return result;
    }
    write(png, album, fileName, result);
    return result;
}

GallerySaveResult FolderGallery::saveFileToGallery(std::span<const std::uint8_t> bytes,
                                                   const std::string& album,
                                                   const std::string& fileName) {
    GallerySaveResult result{permission_, false, {}, {}};
    if (allowed(album, fileName, result)) write(bytes, album, fileName, result);
    return result;
}

bool FolderGallery::allowed(const std::string& album, const std::string& fileName,
                            GallerySaveResult& result) const {
    if (permission_ != GalleryPermission::Granted) return false;
    // Both names become parts of a path below, where a "/" or ".." could lead out of the pictures
    // folder.
    if (!isPlainFileName(album) || !isPlainFileName(fileName)) {
        result.error = "not a plain album or file name: '" + album + "/" + fileName + "'";
        return false;
    }
    return true;
}

void FolderGallery::write(std::span<const std::uint8_t> bytes, const std::string& album,
                          const std::string& fileName, GallerySaveResult& result) const {
    const std::filesystem::path folder = pictures_ / album;
    std::error_code ec;
    // With the error code a failure ends up in the result instead of being thrown; a folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        result.error = "cannot create " + folder.string() + ": " + ec.message();
        return;
    }
    // A gallery keeps every image: a name in use (two saves in one second) gets a suffix.
    const std::filesystem::path name(fileName);
    const std::filesystem::path written = writeUnderFreeName(
        folder, name.stem().string(), name.extension().string(),
        std::span<const char>(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        &result.error);
    // An empty path means that nothing was written; the reason is then in the error passed above.
    result.stored = !written.empty();
    if (result.stored) result.storedName = written.filename().string();
}

std::filesystem::path FolderGallery::picturesFromUserDirs(const std::string& text,
                                                          const std::filesystem::path& home) {
    // Lines of the form  XDG_PICTURES_DIR="$HOME/Pictures"  or an absolute path in quotes.
    std::istringstream lines(text);
    std::string line;
    std::filesystem::path found;
    // Each usable line overwrites the one before, so the last one wins.
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        const auto close = line.rfind('"');
        // The last quote must lie beyond the opening one. For XDG_PICTURES_DIR="$HOME/Pictures"
        // the key is 18 long and the closing quote is at 32, which leaves 14 characters of value.
        if (close <= start + key.size() - 1) continue;
        std::string value = line.substr(start + key.size(), close - start - key.size());
        // The tool escapes '"', '\\' and '$' with a backslash.
        std::string plain;
        bool fromHome = false;
        // Tested before the backslashes are removed, so an escaped dollar sign is not taken for
        // the variable; the check of the sixth character keeps out names such as $HOMEWORK.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            fromHome = true;
            value.erase(0, 5);
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            plain.push_back(value[i]);
        }
        if (fromHome) {
            // The leading slash is dropped because joining an absolute path would discard home:
            // "/Pictures" becomes home / "Pictures".
            found = plain.empty() ? home : home / plain.substr(1);
        } else if (!plain.empty() && plain[0] == '/') {
            found = plain;
        }  // anything else is not a form the tool writes: ignored
    }
    return found;
}

std::filesystem::path FolderGallery::userPicturesFolder() {
    const char* homeVar = std::getenv("HOME");
    // An unset or empty HOME falls back to the current directory.
    const std::filesystem::path home = homeVar && *homeVar ? homeVar : ".";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        const auto pictures = picturesFromUserDirs(text.str(), home);
        // xdg-user-dirs sets a folder to $HOME itself to say "none": use the default then.
        if (!pictures.empty() && pictures != home) return pictures;
    }
    return home / "Pictures";
}

}  // namespace engine
