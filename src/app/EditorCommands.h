// Session-script commands that know the editor: tap-cell, tap-grid, tap-block, pick,
// print record, print project and print state.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace cw {

class ScriptRunner;

void addEditorCommands(ScriptRunner& runner);

// Screen points of the editor's model for commands that aim at it (pixels, origin bottom-left).
// They throw ScriptError when the editor is not loaded or the point is behind the camera or off
// the screen. The grid's surface exactly under (x, z) of the model root's frame:
glm::vec2 gridPointOnScreen(engine::World& world, float x, float z);
// The centre of face `face` (forward, up, back, down, left, right) of the block at `block` (its
// local position); also when there is no block there or the face turns away from the camera.
glm::vec2 faceCentreOnScreen(engine::World& world, glm::vec3 block, const std::string& face);

}  // namespace cw
