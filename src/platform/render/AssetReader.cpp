/*
 * Turns an asset name into bytes from a folder: the name is checked as text, then joined to the
 * root and read whole.
 */
#include "platform/render/AssetReader.h"

#include <exception>
#include <fstream>
#include <iterator>

namespace engine {

bool AssetReader::validName(std::string_view name) {
    const std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return false;
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused even though it would
    // stay inside.
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}

std::optional<std::vector<std::uint8_t>> FolderAssets::read(std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path file = root_ / std::filesystem::path(name);
    // With an error_code a failed lookup returns false instead of throwing; folders stop here too.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    try {  // some standard libraries throw where a read fails
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace engine
