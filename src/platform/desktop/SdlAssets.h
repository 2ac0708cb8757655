// The app's shipped files through SDL_RWFromFile: on Android a relative name is read from
// the APK's assets folder (where the build puts assets/), elsewhere from the file under
// `prefix`. The reader of Resources on a phone.
#pragma once

#include <string>

#include "platform/render/AssetReader.h"

namespace engine {

class SdlAssets : public AssetReader {
public:
    // "" on Android (names are the APK's asset paths); a folder elsewhere.
    explicit SdlAssets(std::string prefix) : prefix_(std::move(prefix)) {}
    std::optional<std::vector<std::uint8_t>> read(std::string_view name) const override;

private:
    std::string prefix_;
};

}  // namespace engine
