/*
 * Passes the scene name on to the world as given.
 */
#include "shell/LevelLoader.h"

#include "platform/core/World.h"

namespace cw {

void LevelLoader::LoadLevel(const std::string& levelName) { world().loadScene(levelName); }

}  // namespace cw
