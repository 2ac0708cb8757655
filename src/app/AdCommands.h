// Session-script commands of the ad package:
//   ads fill on|off [MESSAGE]   loads from now on fill, or fail with MESSAGE ("No fill")
//   ads delay SECONDS           loads from now on finish after SECONDS of frame time
//   print ads                   one JSON line: the ad object, its banners, interstitial,
//                               rewarded video and the controller's flags
#pragma once

#include <string>

namespace engine {
class World;
}

namespace cw {

class ScriptRunner;

void addAdCommands(ScriptRunner& runner);
// The line `print ads` prints (without the line feed).
std::string adsStateJson(engine::World& world);

}  // namespace cw
