// Loads a scene by name for a scene's controls, replacing the current scene.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cw {

class LevelLoader : public engine::Cloneable<LevelLoader> {
public:
    // An unknown name throws (the handler logs it) and leaves the scene as it is.
    void LoadLevel(const std::string& levelName);
};

}  // namespace cw
