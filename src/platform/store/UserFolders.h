// The user's own folders that the app offers files from (the import chooser): Downloads and
// Documents. On the desktop they are the XDG user dirs (user-dirs.dirs under XDG_CONFIG_HOME,
// else ~/.config; ~/Downloads and ~/Documents when unset); a data folder given on the command
// line keeps them inside it, so tests and scripts never read a home folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace engine {

class UserFolders : public Subsystem {
public:
    UserFolders(std::filesystem::path downloads, std::filesystem::path documents)
        : downloads_(std::move(downloads)), documents_(std::move(documents)) {}

    const std::filesystem::path& downloads() const { return downloads_; }
    const std::filesystem::path& documents() const { return documents_; }

    // The user's folder XDG_<key>_DIR (key "DOWNLOAD", "DOCUMENTS", ...) as xdg-user-dirs
    // records it, else home / fallback. A folder set to home itself means none: the fallback.
    static std::filesystem::path userDir(std::string_view key, std::string_view fallback);
    // The value of XDG_<key>_DIR in the text of a user-dirs.dirs file, "$HOME" expanded to
    // `home`; empty when the text does not set it in the form the tool writes.
    static std::filesystem::path fromUserDirs(const std::string& text, std::string_view key,
                                              const std::filesystem::path& home);

private:
    std::filesystem::path downloads_;
    std::filesystem::path documents_;
};

}  // namespace engine
