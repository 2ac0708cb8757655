#include "platform/desktop/SdlAssets.h"

#include <SDL.h>

namespace engine {

std::optional<std::vector<std::uint8_t>> SdlAssets::read(std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    std::string path = prefix_;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    // A folder opens like a file and reports a nonsense size; no asset is near 1 GiB.
    const Sint64 size = SDL_RWsize(file);
    if (size >= 0 && size < (Sint64{1} << 30)) {
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
        if (data.empty() || SDL_RWread(file, data.data(), data.size(), 1) == 1)
            bytes = std::move(data);
    }
    SDL_RWclose(file);
    return bytes;
}

}  // namespace engine
