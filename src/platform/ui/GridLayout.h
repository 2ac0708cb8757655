// Places the active children in rows of cells from the top-left corner of the object's
// rect, left to right, then downwards. Sizes in reference pixels. columns <= 0 fits as
// many columns as the width holds (at least one).
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayout : public Cloneable<GridLayout, LayoutGroup> {
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    glm::vec2 padding{0.0f};  // x from the left edge, y from the top edge
    int columns = 0;

    int columnCount(float width, glm::vec2 leastControl = glm::vec2(0.0f)) const;
    // cellSize, raised to leastControl when any active child is a control.
    glm::vec2 cellFor(glm::vec2 leastControl) const;
    void arrange(const Rect& inner, glm::vec2 leastControl,
                 std::vector<Rect>& out) const override;
};

}  // namespace engine
