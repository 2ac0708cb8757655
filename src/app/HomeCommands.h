// Session-script commands of the home screen and the shell's services:
//   set installed-packages NAME,NAME,...   the packages the desktop's Java bridge reports
//                                          (nothing after the name clears the list)
//   print opened    links handed to the link opener since the last print, one a line
//   print sounds    audio calls since the last print, one a line ("background unmute")
// and the keys of `print state` on the home scene.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace cw {

class ScriptRunner;

void addHomeCommands(ScriptRunner& runner);

// Adds the home scene's keys after "scene": persistent, music, gradient, panels. false (and
// nothing added) when the home scene is not loaded.
bool addHomeState(engine::World& world, nlohmann::ordered_json& state);

}  // namespace cw
