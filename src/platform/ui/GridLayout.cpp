/*
 * Turns child order into cells: columnCount() settles the columns, then arrange() derives row and
 * column from a running count of the active children.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

int GridLayout::columnCount(float width) const {
    if (columns > 0) return columns;
    const float step = cellSize.x + spacing.x;
    if (!(step > 0.0f)) return 1;
    // The last column needs no spacing after it.
    const float fit = std::floor((width - padding.x + spacing.x) / step);
    // Width 320 with cells of 100, spacing 10 and no padding gives floor(330 / 110) = 3. The cap
    // keeps the cast within int range.
    return std::max(1, static_cast<int>(std::min(fit, 1e6f)));
}

void GridLayout::arrange(const Rect& inner, std::vector<Rect>& out) const {
    out.clear();
    const int cols = columnCount(inner.size().x);
    int index = 0;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) {
            // Keeps `out` in step with child order; index does not advance, so no cell is left
            // blank.
            out.push_back(Rect{inner.min, inner.min});
            continue;
        }
        const int col = index % cols;
        const int row = index / cols;
        ++index;
        const float left =
            inner.min.x + padding.x + static_cast<float>(col) * (cellSize.x + spacing.x);
        // y grows upwards, so later rows subtract from the top edge.
        const float top =
            inner.max.y - padding.y - static_cast<float>(row) * (cellSize.y + spacing.y);
        out.push_back(Rect{{left, top - cellSize.y}, {left + cellSize.x, top}});
    }
}

}  // namespace engine
