#include "scenes/SceneRegistry.h"

#include "platform/core/World.h"
#include "scenes/EditorScene.h"

namespace cw {

void registerScenes(engine::World& world) { world.registerScene("Cubewright", buildEditorScene); }

}  // namespace cw
