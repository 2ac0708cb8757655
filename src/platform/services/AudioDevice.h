// What plays sound: one voice per audio source, each playing one clip file, looping or once,
// muted or not. A muted voice goes on playing silently, so unmuting a loop resumes it where it
// is. Implementations: SDL_mixer in the window (platform/desktop), a recording one for scripts
// and tests.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts `clip` on voice `voice` (replacing what the voice played). `label` names the
    // source in records and logs. false, with the reason in `error`, when the clip cannot play.
    virtual bool play(int voice, const std::string& label, const std::filesystem::path& clip,
                      bool loop, bool muted, std::string& error) = 0;
    virtual void setMuted(int voice, const std::string& label, bool muted) = 0;
    // The voice's source is gone: stop it and forget it.
    virtual void release(int voice) = 0;
};

}  // namespace engine
