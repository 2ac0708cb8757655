/*
 * Heights are summed afresh from the active children on each call, and the scroll limit follows
 * from that sum. setScroll stores an offset clamped at that moment; scroll() and arrange clamp it
 * again when reading, since the content may have shrunk meanwhile. arrange then stacks rects
 * downwards from the top edge, raised by the offset.
 */
#include "platform/ui/VerticalList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectSolver.h"

namespace engine {

namespace {

float itemHeight(const GameObject& child) {
    const RectLayout* r = child.getComponent<RectLayout>();
    return r ? std::max(0.0f, r->size.y) : 0.0f;
}

}  // namespace

float VerticalList::contentHeight() const {
    float h = 2.0f * padding.y;
    int n = 0;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        h += itemHeight(*child);
        ++n;
    }
    // Gaps lie only between active children: three of height 40, spacing 10 and padding.y 5 give
    // 10 + 120 + 20 = 150.
    if (n > 1) h += spacing * static_cast<float>(n - 1);
    return h;
}

float VerticalList::clamped(float viewportHeight) const {
    // std::clamp needs its upper bound not below the lower, hence the inner max.
    return std::clamp(scroll_, 0.0f, std::max(0.0f, contentHeight() - viewportHeight));
}

float VerticalList::maxScroll() const {
    const Placement p = RectSolver::solve(gameObject(), world().screen());
    return std::max(0.0f, contentHeight() - p.layout.size().y);
}

float VerticalList::scroll() const { return std::clamp(scroll_, 0.0f, maxScroll()); }

void VerticalList::setScroll(float referencePixels) {
    scroll_ = std::clamp(referencePixels, 0.0f, maxScroll());
}

void VerticalList::scrollBy(float referencePixels) { setScroll(scroll() + referencePixels); }

void VerticalList::arrange(const Rect& inner, std::vector<Rect>& out) const {
    out.clear();
    float top = inner.max.y - padding.y + clamped(inner.size().y);
    const float left = inner.min.x + padding.x;
    const float right = std::max(left, inner.max.x - padding.x);
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) {
            // Inactive children still get an empty rect, so out[i] stays matched to child i.
            out.push_back(Rect{inner.min, inner.min});
            continue;
        }
        const float h = itemHeight(*child);
        out.push_back(Rect{{left, top - h}, {right, top}});
        top -= h + spacing;
    }
}

}  // namespace engine
