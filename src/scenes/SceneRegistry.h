// The app's scenes by name.
#pragma once

namespace engine {
class World;
}

namespace cw {

// The scene the app opens on: the music and ad objects are made only there.
inline constexpr const char* kFirstScene = "Home";

void registerScenes(engine::World& world);

}  // namespace cw
