#include "platform/ui/BarLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectLayout.h"

namespace engine {

void BarLayout::arrange(const Rect& inner, glm::vec2 leastControl, std::vector<Rect>& out) const {
    out.clear();
    const bool row = axis == Axis::Row;
    const int along = row ? 0 : 1;
    const int across = row ? 1 : 0;
    std::vector<glm::vec2> sizes;
    float total = 0.0f;
    int shown = 0;
    for (const auto& child : gameObject().children()) {
        const RectLayout* r = child->getComponent<RectLayout>();
        const glm::vec2 size = sizeOf(*child, r ? r->size : glm::vec2(100.0f), leastControl);
        sizes.push_back(size);
        if (child->activeSelf()) {
            total += size[along];
            ++shown;
        }
    }
    float pad = padding;
    float length = inner.size()[along] - 2.0f * pad;
    float gap =
        shown > 1 ? std::max(minGap, (length - total) / static_cast<float>(shown - 1)) : 0.0f;
    if (shown > 1 && total + gap * static_cast<float>(shown - 1) > length) {
        // Crowded (controls grown to the least touch size): the ends and the gaps share what
        // is left alike, down to nothing, before the row runs past the end.
        const float spare = inner.size()[along] - total;
        gap = std::max(0.0f, spare / static_cast<float>(shown + 1));
        pad = gap;
        length = inner.size()[along] - 2.0f * pad;
    }
    // Rows run from the left, columns from the top.
    float cursor = shown == 1 ? (length - total) * 0.5f : 0.0f;
    const float middle = inner.center()[across];
    std::size_t i = 0;
    for (const auto& child : gameObject().children()) {
        const glm::vec2 size = sizes[i++];
        if (!child->activeSelf()) {
            out.push_back(Rect{inner.min, inner.min});
            continue;
        }
        Rect r;
        if (row) {
            const float left = inner.min.x + pad + cursor;
            r = Rect{{left, middle - size.y * 0.5f}, {left + size.x, middle + size.y * 0.5f}};
        } else {
            const float top = inner.max.y - pad - cursor;
            r = Rect{{middle - size.x * 0.5f, top - size.y}, {middle + size.x * 0.5f, top}};
        }
        out.push_back(r);
        cursor += size[along] + gap;
    }
}

}  // namespace engine
