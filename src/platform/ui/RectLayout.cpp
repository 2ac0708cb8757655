/*
 * Turns anchors, pivot, offset and size into a rect in the parent's space.
 */
#include "platform/ui/RectLayout.h"

namespace engine {

Rect RectLayout::place(const Rect& parent) const {
    const glm::vec2 lo = parent.min + parent.size() * anchorMin;
    const glm::vec2 hi = parent.min + parent.size() * anchorMax;
    // Parent width 200, anchors 0 and 1, size -20: extent 180, from 10 to 190 with a centred
    // pivot.
    const glm::vec2 extent = hi - lo + size;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + offset;
    const glm::vec2 min = pivotAt - extent * pivot;
    return Rect{min, min + extent};
}

}  // namespace engine
