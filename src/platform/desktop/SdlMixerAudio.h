// The window's audio device on SDL_mixer: one mixer channel per playing voice, clips (WAV)
// loaded once and kept. A muted voice plays at volume 0, so a muted loop keeps its place.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/services/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio : public AudioDevice {
public:
    // nullptr, with the reason in `error`, when no audio device can be opened.
    static std::unique_ptr<SdlMixerAudio> open(std::string& error);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool play(int voice, const std::string& label, const std::filesystem::path& clip, bool loop,
              bool muted, std::string& error) override;
    void setMuted(int voice, const std::string& label, bool muted) override;
    void release(int voice) override;

private:
    SdlMixerAudio() = default;
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        bool muted = false;
    };
    bool owns(const Voice& v) const;
    std::map<std::filesystem::path, Mix_Chunk*> chunks_;
    std::map<int, Voice> voices_;
};

}  // namespace engine
