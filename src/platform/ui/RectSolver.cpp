#include "platform/ui/RectSolver.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Density.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectLayout.h"

namespace engine {

namespace {

const LayoutGroup* groupOf(const GameObject& obj) {
    const LayoutGroup* g = obj.getComponent<LayoutGroup>();
    // A disabled group counts as absent, so the children fall back to their own RectLayouts.
    return g && g->enabled() ? g : nullptr;
}

}  // namespace

Placement RectSolver::root(const Canvas& canvas, const ScreenSize& screen) {
    Placement p;
    const Rect area = canvas.area(screen);
    const glm::vec2 pixels = area.size();
    const float s = canvas.scaleFor(pixels);
    if (!(s > 0.0f)) return p;
    p.layout = Rect{glm::vec2(0.0f), pixels / s};
    p.screen = area;
    p.clip = p.screen;
    p.mapScale = glm::vec2(s);
    p.mapOffset = area.min;
    p.leastControl = glm::vec2(leastControlPixels(screen) / s);
    p.onCanvas = true;
    return p;
}

void RectSolver::arrange(const GameObject& parent, const Placement& placed,
                         std::vector<Rect>& out) {
    if (const LayoutGroup* g = groupOf(parent)) {
        g->arrange(placed.layout, placed.leastControl, out);
        out.resize(parent.childCount(), Rect{placed.layout.min, placed.layout.min});
        return;
    }
    out.clear();
    for (const auto& c : parent.children()) {
        const RectLayout* r = c->getComponent<RectLayout>();
        Rect rect = r ? r->place(placed.layout) : placed.layout;
        if (LayoutGroup::isControl(*c)) {
            // Grown about the pivot: an element pinned by an edge or a corner keeps it.
            const glm::vec2 pivot = r ? r->pivot : glm::vec2(0.5f);
            const glm::vec2 size = rect.size();
            const glm::vec2 extra = glm::max(glm::vec2(0.0f), placed.leastControl - size);
            rect.min -= extra * pivot;
            rect.max += extra * (glm::vec2(1.0f) - pivot);
            if (r && r->offsetGrows) {
                for (int axis = 0; axis < 2; ++axis) {
                    if (!(size[axis] > 0.0f) || extra[axis] == 0.0f) continue;
                    const float shift = r->offset[axis] * extra[axis] / size[axis];
                    rect.min[axis] += shift;
                    rect.max[axis] += shift;
                }
            }
        }
        out.push_back(rect);
    }
}

Placement RectSolver::child(const GameObject& parent, const Placement& placed,
                            const GameObject& obj, const Rect& layout) {
    Placement p;
    p.onCanvas = placed.onCanvas;
    p.leastControl = placed.leastControl;
    p.layout = layout;
    const RectLayout* r = obj.getComponent<RectLayout>();
    const glm::vec2 pivot = r ? r->pivot : glm::vec2(0.5f);
    const glm::vec2 scale(obj.transform().localScale());
    const glm::vec2 at = layout.min + layout.size() * pivot;
    // Scaling about the pivot: x -> at + (x - at) * scale, then the parent's map to pixels.
    p.mapScale = placed.mapScale * scale;
    p.mapOffset = placed.mapScale * (at * (glm::vec2(1.0f) - scale)) + placed.mapOffset;
    const glm::vec2 a = layout.min * p.mapScale + p.mapOffset;
    const glm::vec2 b = layout.max * p.mapScale + p.mapOffset;
    p.screen = Rect{glm::min(a, b), glm::max(a, b)};
    p.flat = placed.flat || scale.x == 0.0f || scale.y == 0.0f;
    const LayoutGroup* g = groupOf(parent);
    p.clip = g && g->clipsChildren() ? placed.clip.intersect(placed.screen) : placed.clip;
    return p;
}

Placement RectSolver::solve(const GameObject& obj, const ScreenSize& screen) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &obj; o; o = o->parent()) chain.push_back(o);
    const Canvas* canvas = chain.back()->getComponent<Canvas>();
    if (!canvas) return Placement{};
    Placement p = root(*canvas, screen);
    if (!p.onCanvas) return p;
    std::vector<Rect> rects;
    // Runs from the root's child down to obj; when obj is the root itself the loop is skipped and
    // the canvas placement is returned.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        const GameObject& parent = *chain[i + 1];
        arrange(parent, p, rects);
        const int index = chain[i]->siblingIndex();
        p = child(parent, p, *chain[i], rects[static_cast<std::size_t>(index)]);
    }
    return p;
}

}  // namespace engine
