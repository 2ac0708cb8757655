/*
 * Pairs each scene name with its builder; the literals equal kFirstScene and kEditorScene in the
 * header.
 */
#include "scenes/SceneRegistry.h"

#include "platform/core/World.h"
#include "scenes/EditorScene.h"
#include "scenes/HomeScene.h"

namespace cw {

void registerScenes(engine::World& world) {
    world.registerScene("Home", buildHomeScene);
    world.registerScene("Cubewright", buildEditorScene);
}

}  // namespace cw
