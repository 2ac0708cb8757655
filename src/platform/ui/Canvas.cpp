/*
 * Cuts the reserved screen edges off first; the size of what is left, not of the whole screen,
 * then picks the reference size and the scale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

bool Canvas::landscapeFor(glm::vec2 pixels) const {
    // Strictly wider: a square area keeps referenceSize.
    return landscapeReferenceSize.x > 0.0f && landscapeReferenceSize.y > 0.0f &&
           pixels.x > pixels.y;
}

Rect Canvas::area(const ScreenSize& screen) const {
    float bottom = std::max(0.0f, screen.insetBottom);
    float top = std::max(0.0f, screen.insetTop);
    if (!coversReservedEdges) {
        bottom += std::max(0.0f, screen.reservedBottom);
        top += std::max(0.0f, screen.reservedTop);
    }
    const float height = static_cast<float>(screen.height);
    // Edges that overlap give an empty area, not an inverted one: height 100, bottom 80 and top 40
    // make y run from 80 to 80, and scaleFor then returns 0.
    bottom = std::min(bottom, height);
    return Rect{{0.0f, bottom},
                {static_cast<float>(screen.width), std::max(bottom, height - top)}};
}

bool Canvas::landscapeFor(const ScreenSize& screen) const {
    return landscapeFor(area(screen).size());
}

glm::vec2 Canvas::referenceFor(glm::vec2 pixels) const {
    return landscapeFor(pixels) ? landscapeReferenceSize : referenceSize;
}

float Canvas::scaleFor(const ScreenSize& screen) const { return scaleFor(area(screen).size()); }

float Canvas::scaleFor(glm::vec2 pixels) const {
    const glm::vec2 reference = referenceFor(pixels);
    // The negated comparisons also catch NaN, which `<= 0` would let through.
    if (!(reference.x > 0.0f && reference.y > 0.0f) || !(pixels.x > 0.0f) || !(pixels.y > 0.0f))
        return 0.0f;
    return std::min(pixels.x / reference.x, pixels.y / reference.y);
}

}  // namespace engine
