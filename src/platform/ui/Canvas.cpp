#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFor(const ScreenSize& screen) const {
    if (!(referenceSize.x > 0.0f && referenceSize.y > 0.0f) || screen.width <= 0 ||
        screen.height <= 0)
        return 0.0f;
    return std::min(static_cast<float>(screen.width) / referenceSize.x,
                    static_cast<float>(screen.height) / referenceSize.y);
}

}  // namespace engine
