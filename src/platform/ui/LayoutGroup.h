// Base of components that place their object's children themselves (grid, vertical list).
// The UI asks it for the children's rects on every layout, so children added, removed or
// (de)activated take their places at once.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class LayoutGroup : public Component {
public:
    // One rect per child of this object, in child order, in this object's layout space;
    // `inner` is this object's own rect there. Inactive children get an empty rect and
    // take no place.
    virtual void arrange(const Rect& inner, std::vector<Rect>& out) const = 0;
    // True when children show (and can be hit) only inside this object's rect.
    virtual bool clipsChildren() const { return false; }
};

}  // namespace engine
