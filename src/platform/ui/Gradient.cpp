/*
 * Keeps the drawn colours apart from the editable corners and blends them along the bottom and top
 * edges by u, then between the edges by v.
 */
#include "platform/ui/Gradient.h"

#include <algorithm>

namespace engine {

void Gradient::refresh() {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        drawn_[i] = corners[i];
        drawn_[i].a = 1.0f;
    }
}

Color Gradient::colorAt(glm::vec2 uv) const {
    const float u = std::clamp(uv.x, 0.0f, 1.0f);
    const float v = std::clamp(uv.y, 0.0f, 1.0f);
    auto mix = [](const Color& p, const Color& q, float t) {
        return Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                     p.a + (q.a - p.a) * t};
    };
    // Corners run round the rect, so the bottom edge pairs 0 with 3.
    const Color bottom = mix(drawn_[0], drawn_[3], u);
    const Color top = mix(drawn_[1], drawn_[2], u);
    return mix(bottom, top, v);
}

}  // namespace engine
