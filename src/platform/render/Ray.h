// A ray in world units: it starts at `origin` and runs along `direction`. Rays made by the
// camera carry a unit direction; code that builds its own rays should normalise too.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
