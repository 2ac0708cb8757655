#include "platform/ui/LayoutGroup.h"

#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Control.h"
#include "platform/ui/RectLayout.h"

namespace engine {

namespace {

bool hasControl(const GameObject& obj) {
    const Control* c = obj.getComponent<Control>();
    return c && c->enabled();
}

// Stretched over the whole of its parent, as a switch's control over the face it sits on.
bool fills(const GameObject& obj) {
    const RectLayout* r = obj.getComponent<RectLayout>();
    return !r || (r->anchorMin == glm::vec2(0.0f) && r->anchorMax == glm::vec2(1.0f) &&
                  r->size.x >= 0.0f && r->size.y >= 0.0f);
}

}  // namespace

bool LayoutGroup::isControl(const GameObject& child) {
    if (hasControl(child)) return true;
    for (const auto& c : child.children())
        if (c->activeSelf() && hasControl(*c) && fills(*c)) return true;
    return false;
}

glm::vec2 LayoutGroup::sizeOf(const GameObject& child, glm::vec2 size, glm::vec2 least) {
    return isControl(child) ? glm::max(size, least) : size;
}

}  // namespace engine
