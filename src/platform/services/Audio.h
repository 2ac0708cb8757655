// The world's sound: hands the audio sources' calls to one AudioDevice (SDL_mixer in the
// window, RecordingAudio in scripts and tests) and finds clips under the assets folder.
// Reached with world.get<Audio>(); a world without it is silent.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/World.h"
#include "platform/services/AudioDevice.h"

namespace engine {

class Audio : public Subsystem {
public:
    // clipsRoot: the folder that clip names are relative to (the assets folder).
    Audio(std::unique_ptr<AudioDevice> device, std::filesystem::path clipsRoot);

    AudioDevice& device() { return *device_; }
    // Swaps the device (the window brings a real one); voices already playing are not moved.
    void setDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }
    // The file of clip `name` ("Sounds/click" is clipsRoot/Sounds/click.wav); empty for a name
    // that is empty, absolute or climbs out of the root.
    std::filesystem::path clipFile(const std::string& name) const;
    void setClipsRoot(std::filesystem::path root) { root_ = std::move(root); }
    int newVoice() { return ++voices_; }

private:
    std::unique_ptr<AudioDevice> device_;
    std::filesystem::path root_;
    int voices_ = 0;
};

}  // namespace engine
