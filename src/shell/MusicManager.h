// The music player: one persistent object ("Music") with a background loop and two short
// sound effects, made by the home screen once per run. It registers itself in musicManager
// when it starts. The effects play only while isMusicOn; the error source is never muted.
#pragma once

#include "platform/core/Component.h"
#include "platform/services/AudioSource.h"

namespace cw {

class MusicManager : public engine::Cloneable<MusicManager> {
public:
    static engine::Ref<MusicManager> musicManager;

    bool isMusicOn = false;
    engine::Ref<engine::AudioSource> backgroundSource;
    engine::Ref<engine::AudioSource> clickSource;
    engine::Ref<engine::AudioSource> errorSource;

    void onStart() override;
    void soundOn();   // unmutes the background and the click
    void soundOff();  // mutes them
    void click();
    void errorClick();

    void remap(const engine::CloneMap& map) override;
    const engine::MethodTableBase* methods() const override;
};

}  // namespace cw
