// Lays the active children top to bottom across the full width of the object's rect (less
// padding), each as tall as its RectLayout's size.y (0 without one), with `spacing` between.
// The content scrolls: scroll() is how far it has moved up, in reference pixels, kept within
// 0 .. contentHeight - viewport height (0 when it all fits), also when children come and go.
// Children show and can be hit only inside the list's rect. The UI subsystem scrolls a list
// when a press that began over it drags, and when the wheel turns over it.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/LayoutGroup.h"

namespace engine {

class VerticalList : public Cloneable<VerticalList, LayoutGroup> {
public:
    float spacing = 0.0f;
    glm::vec2 padding{0.0f};  // x on the left and right, y on the top and bottom
    float wheelStep = 60.0f;  // reference pixels per wheel step

    float contentHeight() const;  // on the list's screen now
    float contentHeight(glm::vec2 leastControl) const;
    // Largest scroll for the list's current rect on its canvas.
    float maxScroll() const;
    float scroll() const;
    void setScroll(float referencePixels);
    // Positive moves the content up (towards later children).
    void scrollBy(float referencePixels);

    void arrange(const Rect& inner, glm::vec2 leastControl,
                 std::vector<Rect>& out) const override;
    bool clipsChildren() const override { return true; }

private:
    float clamped(float viewportHeight, glm::vec2 leastControl) const;
    float scroll_ = 0.0f;
};

}  // namespace engine
