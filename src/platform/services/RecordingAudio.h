// The audio device of scripts and tests: plays nothing, opens no sound device, and keeps every
// call as a line "LABEL CALL" (e.g. "background unmute", "click play") until take() reads it.
// A clip that is not a readable file fails like it would on a real device.
#pragma once

#include <string>
#include <vector>

#include "platform/services/AudioDevice.h"

namespace engine {

class RecordingAudio : public AudioDevice {
public:
    bool play(int voice, const std::string& label, const std::filesystem::path& clip, bool loop,
              bool muted, std::string& error) override;
    void setMuted(int voice, const std::string& label, bool muted) override;
    void release(int) override {}

    const std::vector<std::string>& calls() const { return calls_; }
    // The calls since the previous take().
    std::vector<std::string> take();

private:
    std::vector<std::string> calls_;
    std::size_t taken_ = 0;
};

}  // namespace engine
