// One finger on the screen during one frame, as the Input subsystem reports it.
// Positions are screen pixels with the origin at the bottom-left corner, x right, y up.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase {
    Began,       // landed in this frame (it may also have moved since)
    Moved,       // moved in this frame
    Stationary,  // down, but did not move in this frame
    Ended,       // lifted in this frame; gone in the next
};

struct Touch {
    std::int64_t id = 0;       // stable while the finger is down; the window's finger id
    glm::vec2 position{0.0f};  // pixels
    glm::vec2 deltaPosition{
        0.0f};  // pixels moved in this frame (since landing, in its first frame)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
