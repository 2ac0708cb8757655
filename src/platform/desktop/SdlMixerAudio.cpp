/*
 * Plays clips on SDL_mixer channels, keeping for each voice the channel and chunk it last started.
 * Channels are shared out by the mixer, so play(), setMuted() and release() touch one only after
 * owns() confirms it.
 */
#include "platform/desktop/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/desktop/DriverAllocations.h"

namespace engine {

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string& error) {
    // The sound server's client libraries keep what they set up for the process.
    const DriverAllocations quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the init above, as no object exists yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    // Playback stops before the chunks are freed, since the channels read from them.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A channel is reused by others once its sound ends: the voice owns it only while it still
// plays the voice's chunk.
bool SdlMixerAudio::owns(const Voice& v) const {
    return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
}

bool SdlMixerAudio::play(int voice, const std::string&, const std::filesystem::path& clip,
                         bool loop, bool muted, std::string& error) {
    // The lookup inserts a null entry for a new clip; a failed load erases it, so the next play
    // tries again.
    Mix_Chunk*& chunk = chunks_[clip];
    if (!chunk) chunk = Mix_LoadWAV(clip.c_str());
    if (!chunk) {
        chunks_.erase(clip);
        error = Mix_GetError();
        return false;
    }
    Voice& v = voices_[voice];
    if (owns(v)) Mix_HaltChannel(v.channel);
    v.chunk = chunk;
    v.muted = muted;
    // -1 takes any free channel and fails when all 16 are busy. Loops count repeats: -1 is
    // endless, 0 plays once.
    v.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (v.channel < 0) {
        error = Mix_GetError();
        return false;
    }
    // A channel keeps the volume of its previous sound, so it is set on every play.
    Mix_Volume(v.channel, muted ? 0 : MIX_MAX_VOLUME);
    return true;
}

void SdlMixerAudio::setMuted(int voice, const std::string&, bool muted) {
    Voice& v = voices_[voice];
    v.muted = muted;
    if (owns(v)) Mix_Volume(v.channel, muted ? 0 : MIX_MAX_VOLUME);
}

void SdlMixerAudio::release(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (owns(it->second)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

}  // namespace engine
