// The app's scenes by name.
#pragma once

namespace engine {
class World;
}

namespace cw {

// The scene the app opens on (the editor, until the home screen exists).
inline constexpr const char* kFirstScene = "Cubewright";

void registerScenes(engine::World& world);

}  // namespace cw
