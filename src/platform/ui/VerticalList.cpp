/*
 * Stacks the active children into a column and keeps the scroll offset within what that column
 * overflows. Content total and placement share the same item heights, so the scroll range matches
 * the layout. The stored offset can go stale when children or the rect change, so reads and layout
 * clamp it again.
 */
#include "platform/ui/VerticalList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectSolver.h"

namespace engine {

namespace {

float itemHeight(const GameObject& child, glm::vec2 least) {
    const RectLayout* r = child.getComponent<RectLayout>();
    const float h = r ? std::max(0.0f, r->size.y) : 0.0f;
    // With least.y 44, a control of height 30, or without a RectLayout, takes 44; a non-control
    // keeps its own height.
    return LayoutGroup::isControl(child) ? std::max(h, least.y) : h;
}

}  // namespace

float VerticalList::contentHeight() const {
    return contentHeight(RectSolver::solve(gameObject(), world().screen()).leastControl);
}

float VerticalList::contentHeight(glm::vec2 leastControl) const {
    float h = 2.0f * padding.y;
    int n = 0;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        h += itemHeight(*child, leastControl);
        ++n;
    }
    if (n > 1) h += spacing * static_cast<float>(n - 1);
    return h;
}

float VerticalList::clamped(float viewportHeight, glm::vec2 leastControl) const {
    // The inner max keeps the upper bound from going below 0, which std::clamp requires: content
    // 150 in a viewport of 100 allows 50, in 200 allows 0.
    return std::clamp(scroll_, 0.0f,
                      std::max(0.0f, contentHeight(leastControl) - viewportHeight));
}

float VerticalList::maxScroll() const {
    const Placement p = RectSolver::solve(gameObject(), world().screen());
    return std::max(0.0f, contentHeight(p.leastControl) - p.layout.size().y);
}

float VerticalList::scroll() const { return std::clamp(scroll_, 0.0f, maxScroll()); }

void VerticalList::setScroll(float referencePixels) {
    scroll_ = std::clamp(referencePixels, 0.0f, maxScroll());
}

void VerticalList::scrollBy(float referencePixels) { setScroll(scroll() + referencePixels); }

void VerticalList::arrange(const Rect& inner, glm::vec2 leastControl, std::vector<Rect>& out) const {
    out.clear();
    float top = inner.max.y - padding.y + clamped(inner.size().y, leastControl);
    const float left = inner.min.x + padding.x;
    const float right = std::max(left, inner.max.x - padding.x);
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) {
            // An inactive child still gets an empty rect, so out[i] stays matched to child i.
            out.push_back(Rect{inner.min, inner.min});
            continue;
        }
        const float h = itemHeight(*child, leastControl);
        out.push_back(Rect{{left, top - h}, {right, top}});
        top -= h + spacing;
    }
}

}  // namespace engine
