// Axis-aligned box and the ray-versus-box slab test used by the collider trees.
// A box with lo > hi on some axis is empty; merging with it returns the other box.
#pragma once

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

namespace engine {

struct Aabb {
    glm::vec3 lo{std::numeric_limits<float>::infinity()};
    glm::vec3 hi{-std::numeric_limits<float>::infinity()};

    bool empty() const { return lo.x > hi.x || lo.y > hi.y || lo.z > hi.z; }
    bool contains(const Aabb& b) const {
        return glm::all(glm::lessThanEqual(lo, b.lo)) && glm::all(glm::lessThanEqual(b.hi, hi));
    }
    friend bool operator==(const Aabb& a, const Aabb& b) { return a.lo == b.lo && a.hi == b.hi; }

    // Half the surface area: the cost measure of the trees (the factor 2 cancels out). In
    // double, so boxes far beyond any model (1e30 wide) still compare; never NaN: an infinite
    // extent gives an infinite area unless the face it spans is flat.
    double halfArea() const {
        if (empty()) return 0.0;
        const glm::dvec3 e = glm::dvec3(hi) - glm::dvec3(lo);
        auto face = [](double a, double b) { return a == 0.0 || b == 0.0 ? 0.0 : a * b; };
        return face(e.x, e.y) + face(e.y, e.z) + face(e.z, e.x);
    }
    void add(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

inline Aabb merge(const Aabb& a, const Aabb& b) {
    return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}

// Bounds of `box` after the affine map `m`: the eight corners, transformed.
inline Aabb transformed(const Aabb& box, const glm::mat4& m) {
    Aabb out;
    if (box.empty()) return out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{(i & 1) ? box.hi.x : box.lo.x, (i & 2) ? box.hi.y : box.lo.y,
                          (i & 4) ? box.hi.z : box.lo.z};
        out.add(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
    return out;
}

// A ray prepared for many box tests: origin, direction (any length; t counts in multiples of
// it) and the reciprocal direction, infinite on axes where the direction is zero.
struct RayQuery {
    glm::vec3 origin{0.0f};
    glm::vec3 dir{0.0f, 0.0f, 1.0f};
    glm::vec3 inv{0.0f, 0.0f, 1.0f};

    RayQuery() = default;
    RayQuery(const glm::vec3& o, const glm::vec3& d)
        : origin(o), dir(d), inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z) {}

    // Entry parameter of the ray into `box` within [0, tMax], or a negative value for a miss.
    // Boundaries count as inside, so a ray grazing a face still reaches the leaf test.
    // No early exits: ray casts run this on boxes in unpredictable order, and branches that
    // guess wrong cost more than the arithmetic they save.
    float enter(const Aabb& box, float tMax) const {
        float t0 = 0.0f, t1 = tMax;
        for (int a = 0; a < 3; ++a) {
            // A zero direction gives +-inf here, or NaN when the origin lies exactly on the
            // box's plane; the comparisons below are false for NaN, so such an axis leaves
            // the interval as it is (on the plane counts as inside).
            float n = (box.lo[a] - origin[a]) * inv[a];
            float f = (box.hi[a] - origin[a]) * inv[a];
            if (n > f) std::swap(n, f);
            t0 = n > t0 ? n : t0;
            t1 = f < t1 ? f : t1;
        }
        // An infinite entry means a zero-direction axis outside the box.
        return t0 <= t1 && t0 < std::numeric_limits<float>::infinity() ? t0 : -1.0f;
    }
};

}  // namespace engine
