#include "platform/store/AppData.h"

#include <system_error>

namespace engine {

namespace {

// Creates dir (and parents); false with *error set if it cannot exist as a folder.
bool makeFolder(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories reports no error when dir already exists as a plain file.
    if (!ec && !std::filesystem::is_directory(dir, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) return true;
    if (error) *error = "cannot create folder " + dir.string() + ": " + ec.message();
    return false;
}

}  // namespace

AppData AppData::at(const std::filesystem::path& root, std::string* error) {
    AppData data;
    if (root.empty()) {
        if (error) *error = "empty app data path";
        return data;
    }
    // Absolute, so paths handed to other programs (an MTL's texture maps, a shared file)
    // name the same file whatever folder the app was started in.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(root, ec).lexically_normal();
    if (ec) {
        if (error) *error = "cannot make " + root.string() + " absolute: " + ec.message();
        return data;
    }
    if (!absolute.has_filename() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    if (makeFolder(absolute, error)) data.root_ = absolute;
    return data;
}

std::filesystem::path AppData::inside(std::string_view name, std::string* error) const {
    std::filesystem::path relative(name);
    bool safe = ok() && !relative.empty() && !relative.has_root_path();
    for (const auto& part : relative)
        if (part == "..") safe = false;
    if (safe) return root_ / relative;
    if (error) *error = "not a name inside the app data folder: " + std::string(name);
    return {};
}

std::filesystem::path AppData::file(std::string_view name) const { return inside(name, nullptr); }

std::filesystem::path AppData::folder(std::string_view name, std::string* error) const {
    std::filesystem::path dir = inside(name, error);
    if (dir.empty() || !makeFolder(dir, error)) return {};
    return dir;
}

}  // namespace engine
