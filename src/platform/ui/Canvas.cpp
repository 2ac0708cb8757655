#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFor(const ScreenSize& screen) const {
    return scaleFor(glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
}

float Canvas::scaleFor(glm::vec2 pixels) const {
    if (!(referenceSize.x > 0.0f && referenceSize.y > 0.0f) || !(pixels.x > 0.0f) ||
        !(pixels.y > 0.0f))
        return 0.0f;
    return std::min(pixels.x / referenceSize.x, pixels.y / referenceSize.y);
}

}  // namespace engine
