// Where a UI element sits in its parent, in reference pixels (the anchor + offset scheme).
// The anchors are fractions 0..1 of the parent's rect: when min and max coincide the element
// has the fixed `size`; when they differ it stretches with the parent and `size` is added to
// the stretched extent. `offset` moves the pivot from its anchor point; `pivot` (0..1 of the
// element) is also the point that the object's local scale scales about.
// An element without a RectLayout fills its parent. Inside a GridLayout or VerticalList the
// group places the element instead (a list still reads the height from size.y).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class RectLayout : public Cloneable<RectLayout> {
public:
    RectLayout() = default;
    RectLayout(glm::vec2 anchorMin_, glm::vec2 anchorMax_, glm::vec2 offset_, glm::vec2 size_,
               glm::vec2 pivot_ = glm::vec2(0.5f))
        : anchorMin(anchorMin_), anchorMax(anchorMax_), pivot(pivot_), offset(offset_),
          size(size_) {}

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f};
    // For a control that the screen's least touch size grows (Density.h): the offset grows by
    // the same factor, so a row of controls pinned to one anchor keeps its gaps.
    bool offsetGrows = false;

    // The element's rect inside `parent`, both in the parent's layout space.
    Rect place(const Rect& parent) const;
};

}  // namespace engine
