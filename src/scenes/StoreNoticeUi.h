// The notice that the preference store cannot be used: one line across the top of every
// scene, so nobody works on a model believing it can be saved.
#pragma once

#include <string>

#include "platform/core/World.h"

namespace cw {

// "Projects cannot be saved: " + the store's notice (Storage::notice), on a persistent canvas
// above every scene's UI, shown while there is one: a store that cannot be used from the
// start, a file that went away, a journal that cannot write. It follows the store each frame.
// Informs only: it catches no presses.
void buildStoreNotice(engine::World& w);

// The notice's text while it is shown, else "".
std::string storeNoticeText(const engine::World& w);

}  // namespace cw
