#include "scenes/SceneRegistry.h"

#include "platform/core/World.h"
#include "scenes/EditorScene.h"

void registerScenes(engine::World& world) { world.registerScene("Cubewright", buildEditorScene); }
