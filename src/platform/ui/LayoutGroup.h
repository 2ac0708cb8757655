// Base of components that place their object's children themselves (grid, vertical list).
// The UI asks it for the children's rects on every layout, so children added, removed or
// (de)activated take their places at once.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class LayoutGroup : public Component {
public:
    // One rect per child of this object, in child order, in this object's layout space;
    // `inner` is this object's own rect there. Inactive children get an empty rect and
    // take no place. Children that are controls take at least `leastControl` (the screen's
    // least touch size in layout units; zero where the density is not known).
    virtual void arrange(const Rect& inner, glm::vec2 leastControl,
                         std::vector<Rect>& out) const = 0;

    // Whether `child` is a control, which the least touch size applies to: one itself, or an
    // element that a control of its own fills (a switch's face).
    static bool isControl(const GameObject& child);
    // `size` raised to `least` for a control child, else `size`.
    static glm::vec2 sizeOf(const GameObject& child, glm::vec2 size, glm::vec2 least);
    // True when children show (and can be hit) only inside this object's rect.
    virtual bool clipsChildren() const { return false; }
};

}  // namespace engine
