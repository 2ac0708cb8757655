// An axis-aligned rectangle: min is the bottom-left corner, max the top-right. The unit is
// whatever the caller works in (screen pixels for everything the UI subsystem returns).
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
    // Half-open on the top and right edges, so two abutting rects never both hold a point.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    Rect intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
