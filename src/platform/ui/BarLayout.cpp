#include "platform/ui/BarLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectLayout.h"

namespace engine {

namespace {

// Whether children of `sizes` along, taken in turn into `lines` lines, fit `length` with `gap`
// between the slots (each slot as long as its longest child).
bool fitsIn(const std::vector<float>& sizes, std::size_t lines, float length, float gap) {
    std::vector<float> slots((sizes.size() + lines - 1) / lines, 0.0f);
    for (std::size_t k = 0; k < sizes.size(); ++k)
        slots[k / lines] = std::max(slots[k / lines], sizes[k]);
    float total = 0.0f;
    for (float s : slots) total += s;
    return total + gap * static_cast<float>(slots.size() - 1) <= length;
}

// The fewest lines in which they all fit (one each when nothing fits).
int linesOf(const std::vector<float>& sizes, float length, float gap) {
    const std::size_t n = sizes.size();
    for (std::size_t lines = 1; lines < n; ++lines)
        if (fitsIn(sizes, lines, length, gap)) return static_cast<int>(lines);
    return std::max<int>(1, static_cast<int>(n));
}

}  // namespace

int BarLayout::linesFor(int count, float along, float length) const {
    if (count <= 1) return 1;
    return linesOf(std::vector<float>(static_cast<std::size_t>(count), along), length, minGap);
}

void BarLayout::arrange(const Rect& inner, glm::vec2 leastControl, std::vector<Rect>& out) const {
    out.clear();
    const bool row = axis == Axis::Row;
    const int along = row ? 0 : 1;
    const int across = row ? 1 : 0;
    std::vector<glm::vec2> sizes;
    std::vector<float> shownAlong;
    for (const auto& child : gameObject().children()) {
        const RectLayout* r = child->getComponent<RectLayout>();
        const glm::vec2 size = sizeOf(*child, r ? r->size : glm::vec2(100.0f), leastControl);
        sizes.push_back(size);
        if (child->activeSelf()) shownAlong.push_back(size[along]);
    }
    const std::size_t lines =
        wrap ? static_cast<std::size_t>(linesOf(shownAlong, inner.size()[along], minGap)) : 1;
    // The slots along the bar, each as long as the longest child in it: child k of the shown
    // ones takes slot k / lines of line k % lines.
    std::vector<float> slots((shownAlong.size() + lines - 1) / lines, 0.0f);
    for (std::size_t k = 0; k < shownAlong.size(); ++k)
        slots[k / lines] = std::max(slots[k / lines], shownAlong[k]);
    std::vector<Rect> placed;
    spread(inner, slots, placed);
    // Each line's share of the bar across it: columns from the left, rows from the top.
    const float share = inner.size()[across] / static_cast<float>(lines);
    std::size_t k = 0;
    std::size_t i = 0;
    for (const auto& child : gameObject().children()) {
        const glm::vec2 size = sizes[i++];
        if (!child->activeSelf()) {
            out.push_back(Rect{inner.min, inner.min});
            continue;
        }
        const std::size_t at = k / lines;
        const float line = static_cast<float>(k % lines);
        ++k;
        const Rect& slot = placed[at];
        const float middle = lines == 1 ? inner.center()[across]
                             : row      ? inner.max.y - share * (line + 0.5f)
                                        : inner.min.x + share * (line + 0.5f);
        // Centred in its slot; a child as long as its slot keeps the slot's own edges.
        const float inset = (slots[at] - size[along]) * 0.5f;
        Rect r;
        if (row) {
            r.min.x = slot.min.x + inset;
            r.max.x = r.min.x + size.x;
        } else {
            r.max.y = slot.max.y - inset;
            r.min.y = r.max.y - size.y;
        }
        r.min[across] = middle - size[across] * 0.5f;
        r.max[across] = middle + size[across] * 0.5f;
        out.push_back(r);
    }
}

void BarLayout::spread(const Rect& inner, const std::vector<float>& lengths,
                       std::vector<Rect>& placed) const {
    const bool row = axis == Axis::Row;
    const int along = row ? 0 : 1;
    float total = 0.0f;
    for (float l : lengths) total += l;
    const int shown = static_cast<int>(lengths.size());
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
    // Rows run from the left, columns from the top; a slot spans the bar across.
    float cursor = shown == 1 ? (length - total) * 0.5f : 0.0f;
    for (float l : lengths) {
        Rect r;
        if (row) {
            const float left = inner.min.x + pad + cursor;
            r = Rect{{left, inner.min.y}, {left + l, inner.max.y}};
        } else {
            const float top = inner.max.y - pad - cursor;
            r = Rect{{inner.min.x, top - l}, {inner.max.x, top}};
        }
        placed.push_back(r);
        cursor += l + gap;
    }
}

}  // namespace engine
