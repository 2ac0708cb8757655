/*
 * Picks the reference size that suits an area's shape and derives the scale from it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

bool Canvas::landscapeFor(glm::vec2 pixels) const {
    // A zero landscape size turns the landscape layout off, and a square area counts as portrait.
    return landscapeReferenceSize.x > 0.0f && landscapeReferenceSize.y > 0.0f &&
           pixels.x > pixels.y;
}

bool Canvas::landscapeFor(const ScreenSize& screen) const {
    // Reserved edges come off the height first: 1000 x 1100 with 150 reserved is landscape, as
    // 1000 > 950.
    const float edges = coversReservedEdges ? 0.0f
                                            : std::max(0.0f, screen.reservedTop) +
                                                  std::max(0.0f, screen.reservedBottom);
    return landscapeFor(
        glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height) - edges));
}

glm::vec2 Canvas::referenceFor(glm::vec2 pixels) const {
    return landscapeFor(pixels) ? landscapeReferenceSize : referenceSize;
}

float Canvas::scaleFor(const ScreenSize& screen) const {
    return scaleFor(glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
}

float Canvas::scaleFor(glm::vec2 pixels) const {
    const glm::vec2 reference = referenceFor(pixels);
    // The negated tests also turn NaN sizes into scale 0.
    if (!(reference.x > 0.0f && reference.y > 0.0f) || !(pixels.x > 0.0f) || !(pixels.y > 0.0f))
        return 0.0f;
    // 1080 x 1200 against 540 x 960 gives min(2, 1.25) = 1.25.
    return std::min(pixels.x / reference.x, pixels.y / reference.y);
}

}  // namespace engine
