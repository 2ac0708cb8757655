#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

glm::vec2 GridLayout::cellFor(glm::vec2 leastControl) const {
    // One size for every cell, so the grid stays a grid when its children are controls.
    for (const auto& child : gameObject().children())
        if (child->activeSelf() && isControl(*child)) return glm::max(cellSize, leastControl);
    return cellSize;
}

int GridLayout::columnCount(float width, glm::vec2 leastControl) const {
    if (columns > 0) return columns;
    const float step = cellFor(leastControl).x + spacing.x;
    if (!(step > 0.0f)) return 1;
    // The last column needs no spacing after it.
    const float fit = std::floor((width - padding.x + spacing.x) / step);
    return std::max(1, static_cast<int>(std::min(fit, 1e6f)));
}

void GridLayout::arrange(const Rect& inner, glm::vec2 leastControl, std::vector<Rect>& out) const {
    out.clear();
    const glm::vec2 cell = cellFor(leastControl);
    const int cols = columnCount(inner.size().x, leastControl);
    int index = 0;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) {
            out.push_back(Rect{inner.min, inner.min});
            continue;
        }
        const int col = index % cols;
        const int row = index / cols;
        ++index;
        const float left = inner.min.x + padding.x + static_cast<float>(col) * (cell.x + spacing.x);
        const float top = inner.max.y - padding.y - static_cast<float>(row) * (cell.y + spacing.y);
        out.push_back(Rect{{left, top - cell.y}, {left + cell.x, top}});
    }
}

}  // namespace engine
