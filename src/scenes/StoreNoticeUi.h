// The notice that the preference store cannot be used: one line across the top of every
// scene, so nobody works on a model believing it can be saved.
#pragma once

#include <string>

#include "platform/core/World.h"

namespace cw {

// "Projects cannot be saved: " + problem, on a persistent canvas above every scene's UI.
// Informs only: it catches no presses.
void buildStoreNotice(engine::World& w, const std::string& problem);

// The notice's text while it is shown, else "".
std::string storeNoticeText(const engine::World& w);

}  // namespace cw
