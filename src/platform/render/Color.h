// An RGBA colour of four 32-bit floats, nominally 0 to 1 (values outside are kept as given).
// Equality is exact per channel, as float == compares (so +0 equals -0), except that NaN
// equals NaN: a colour always equals itself, which list searches by colour rely on.
#pragma once

#include <cmath>

#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static Color fromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    glm::vec4 vec4() const { return {r, g, b, a}; }

    friend bool operator==(const Color& x, const Color& y) {
        return same(x.r, y.r) && same(x.g, y.g) && same(x.b, y.b) && same(x.a, y.a);
    }

private:
    static bool same(float p, float q) { return p == q || (std::isnan(p) && std::isnan(q)); }
};

}  // namespace engine
