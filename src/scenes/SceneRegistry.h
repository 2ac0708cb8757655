// The app's scenes by name.
#pragma once

namespace engine {
class World;
}

namespace cw {

// The scene the app opens on: the music and ad objects are made only there.
inline constexpr const char* kFirstScene = "Home";
inline constexpr const char* kEditorScene = "Cubewright";

void registerScenes(engine::World& world);

}  // namespace cw
