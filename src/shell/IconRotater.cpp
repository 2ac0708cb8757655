#include "shell/IconRotater.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace cw {

void IconRotater::onUpdate() {
    const glm::quat turn = glm::angleAxis(glm::radians(kDegreesPerFrame), glm::vec3(0, 0, 1));
    transform().setRotation(turn * transform().rotation());
    world().keepDrawing();  // it turns for as long as it shows
}

}  // namespace cw
