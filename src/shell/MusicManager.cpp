/*
 * Holds the sources for the music and the effects and switches them by muting, so soundOn starts
 * no playback. The switch has two parts: soundOn and soundOff change the mutes, while isMusicOn,
 * which click and errorClick check, is set by the caller.
 */
#include "shell/MusicManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

engine::Ref<MusicManager> MusicManager::musicManager;

void MusicManager::onStart() {
    world().makePersistent(gameObject());
    // Code that uses musicManager must run after this start; until then the reference is empty.
    musicManager = this;
}

void MusicManager::soundOn() {
    backgroundSource->setMute(false);
    clickSource->setMute(false);
}

void MusicManager::soundOff() {
    backgroundSource->setMute(true);
    clickSource->setMute(true);
}

void MusicManager::click() {
    if (isMusicOn) clickSource->play();
}

void MusicManager::errorClick() {
    if (isMusicOn) errorSource->play();
}

// A new source field needs its own line here, or a clone's reference is not passed through the
// map.
void MusicManager::remap(const engine::CloneMap& map) {
    backgroundSource = map.map(backgroundSource);
    clickSource = map.map(clickSource);
    errorSource = map.map(errorSource);
}

const engine::MethodTableBase* MusicManager::methods() const {
    static const engine::MethodTable<MusicManager> table{{"soundOn", &MusicManager::soundOn},
                                                         {"soundOff", &MusicManager::soundOff},
                                                         {"click", &MusicManager::click},
                                                         {"errorClick", &MusicManager::errorClick}};
    return &table;
}

}  // namespace cw
