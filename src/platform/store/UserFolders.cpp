/*
 * Looks up a user folder in two stages: userDir takes home and the config folder from the
 * environment and reads the file, and fromUserDirs parses its text without touching the disk. An
 * unreadable file or an empty result leads to the fallback under home.
 */
#include "platform/store/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

std::filesystem::path UserFolders::fromUserDirs(const std::string& text, std::string_view key,
                                                const std::filesystem::path& home) {
    // Lines of the form  XDG_DOWNLOAD_DIR="$HOME/Downloads"  or an absolute path in quotes.
    const std::string prefix = "XDG_" + std::string(key) + "_DIR=\"";
    std::istringstream lines(text);
    // Overwritten by each usable line, so the last one wins.
    std::filesystem::path found;
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
        const auto close = line.rfind('"');
        // With no closing quote, rfind lands on the prefix's own: for XDG_DOWNLOAD_DIR=" at column
        // 0 both are 17, and the line is skipped.
        if (close <= start + prefix.size() - 1) continue;
        std::string value = line.substr(start + prefix.size(), close - start - prefix.size());
        bool fromHome = false;
        // Tested before unescaping, so \$HOME stays literal; the slash test keeps $HOMEWORK from
        // matching.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            fromHome = true;
            value.erase(0, 5);
        }
        // The tool escapes '"', '\\' and '$' with a backslash.
        std::string plain;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            plain.push_back(value[i]);
        }
        // The leading slash is dropped because joining an absolute path would replace home.
        if (fromHome)
            found = plain.empty() ? home : home / plain.substr(1);
        else if (!plain.empty() && plain[0] == '/')
            found = plain;  // anything else is not a form the tool writes: ignored
    }
    return found;
}

std::filesystem::path UserFolders::userDir(std::string_view key, std::string_view fallback) {
    const char* homeVar = std::getenv("HOME");
    const std::filesystem::path home = homeVar && *homeVar ? homeVar : ".";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream in((config && *config ? std::filesystem::path(config) : home / ".config") /
                     "user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        const auto dir = fromUserDirs(text.str(), key, home);
        if (!dir.empty() && dir != home) return dir;
    }
    return home / std::string(fallback);
}

}  // namespace engine
