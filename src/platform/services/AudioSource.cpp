/*
 * Plays a clip through the world's Audio on a voice taken at the first play() or setMute() and
 * given back in onDestroy(). In a world without Audio, playing does nothing, though the mute
 * setting is still remembered.
 */
#include "platform/services/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Audio.h"

namespace engine {

// voice_ and playing_ are left at their defaults; sharing the voice would let one source's release
// stop the other.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(), label(other.label), clip(other.clip), loop(other.loop),
      playOnStart(other.playOnStart), mute_(other.mute_) {}

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::play() {
    Audio* audio = world().subsystem<Audio>();
    if (!audio) return;
    // Voice numbers start at 1, so 0 means none taken yet.
    if (voice_ == 0) voice_ = audio->newVoice();
    std::string error;
    const std::filesystem::path file = audio->clipFile(clip);
    // An empty path never reaches the device.
    playing_ = !file.empty() && audio->device().play(voice_, label, file, loop, mute_, error);
    if (!playing_)
        world().log().write("AudioSource.play on " + gameObject().name() + " (" + label +
                            "): " + (file.empty() ? "no clip named '" + clip + "'" : error));
}

void AudioSource::setMute(bool muted) {
    mute_ = muted;
    if (Audio* audio = world().subsystem<Audio>()) {
        if (voice_ == 0) voice_ = audio->newVoice();
        audio->device().setMuted(voice_, label, muted);
    }
}

void AudioSource::onDestroy() {
    if (voice_ == 0) return;
    if (Audio* audio = world().subsystem<Audio>()) audio->device().release(voice_);
}

}  // namespace engine
