/*
 * Holds the sound device and maps clip names to .wav files under one folder.
 */
#include "platform/services/Audio.h"

namespace engine {

Audio::Audio(std::unique_ptr<AudioDevice> device, std::filesystem::path clipsRoot)
    : device_(std::move(device)), root_(std::move(clipsRoot)) {}

std::filesystem::path Audio::clipFile(const std::string& name) const {
    const std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute()) return {};
    // Compares whole path parts: "a..b/click" passes, "a/../click" gives an empty path.
    for (const auto& part : rel)
        if (part == "..") return {};
    return root_ / (name + ".wav");
}

}  // namespace engine
