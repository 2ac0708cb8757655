// The window's audio device on SDL's dummy driver (no sound card needed): our clips load and
// play, looping or once, muted or not; a missing clip fails with a reason.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/SdlMixerAudio.h"
#include "platform/render/Resources.h"

namespace {

TEST(SdlMixerAudio, PlaysTheAppsClipsAndRefusesAMissingOne) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = engine::SdlMixerAudio::open(error);
    ASSERT_TRUE(audio) << error;
    const auto sounds = engine::Resources::defaultAssetsRoot() / "Sounds";
    EXPECT_TRUE(audio->play(1, "background", sounds / "background.wav", true, true, error))
        << error;
    audio->setMuted(1, "background", false);
    EXPECT_TRUE(audio->play(2, "click", sounds / "click.wav", false, false, error)) << error;
    EXPECT_TRUE(audio->play(2, "click", sounds / "click.wav", false, false, error)) << error;
    EXPECT_TRUE(audio->play(3, "error", sounds / "error.wav", false, false, error)) << error;
    error.clear();
    EXPECT_FALSE(audio->play(4, "missing", sounds / "missing.wav", false, false, error));
    EXPECT_FALSE(error.empty());
    audio->release(1);
    audio->release(9);  // a voice never played
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
