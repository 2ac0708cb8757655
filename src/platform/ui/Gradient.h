// A rect painted with a bilinear blend of four corner colours, always opaque whatever their
// alpha. corners[0] is the bottom-left corner, [1] top-left, [2] top-right, [3] bottom-right.
// Writing corners changes nothing on screen until refresh() copies them into the colours
// that are drawn. It only informs: a press passes through it.
#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

class Gradient : public Cloneable<Gradient> {
public:
    Gradient() = default;
    explicit Gradient(const std::array<Color, 4>& c) : corners(c) { refresh(); }

    std::array<Color, 4> corners{};

    // Rebuilds the drawn colours from `corners` (alpha forced to 1).
    void refresh();
    const std::array<Color, 4>& drawn() const { return drawn_; }
    // The drawn colour at (u, v) of the rect, both 0..1 from the bottom-left corner.
    Color colorAt(glm::vec2 uv) const;

private:
    std::array<Color, 4> drawn_{};
};

}  // namespace engine
