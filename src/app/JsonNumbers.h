#pragma once
// The numbers of the script runner's JSON lines (print state, the home screen's keys): floats in
// their shortest round-trip form, so one float always prints the same text on every machine.

#include <charconv>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/FloatText.h"
#include "platform/render/Color.h"

namespace cw {

// The double nearest to the float's shortest text, which nlohmann prints back as that text.
inline nlohmann::ordered_json jsonNumber(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0.0;
    engine::floatFromChars(buf, res.ptr, d);
    return d;
}

inline nlohmann::ordered_json jsonVec(glm::vec3 v) {
    return nlohmann::ordered_json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)});
}

// [r, g, b, a]
inline nlohmann::ordered_json jsonColour(const engine::Color& c) {
    return nlohmann::ordered_json::array(
        {jsonNumber(c.r), jsonNumber(c.g), jsonNumber(c.b), jsonNumber(c.a)});
}

}  // namespace cw
