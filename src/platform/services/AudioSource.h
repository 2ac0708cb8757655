// An audio source: plays one clip on its own voice of the world's Audio. With playOnStart it
// starts by itself when its component starts (a background loop); play() starts it again from
// the beginning. A muted source plays silently. A clip that cannot play is logged once per
// play() and the source stays silent; nothing else fails.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(std::string label_, std::string clip_, bool loop_, bool muted, bool playOnStart_)
        : label(std::move(label_)), clip(std::move(clip_)), loop(loop_), playOnStart(playOnStart_),
          mute_(muted) {}
    AudioSource(const AudioSource& other);  // a copy gets its own voice
    AudioSource& operator=(const AudioSource&) = delete;

    std::string label;  // names the source in records and logs ("background", "click")
    std::string clip;   // resource name, e.g. "Sounds/click"
    bool loop = false;
    bool playOnStart = false;

    void play();
    bool mute() const { return mute_; }
    void setMute(bool muted);
    bool isPlaying() const { return playing_; }

    void onStart() override;
    void onDestroy() override;

private:
    bool mute_ = false;
    bool playing_ = false;
    int voice_ = 0;
};

}  // namespace engine
