// Draws an outline around the graphic on the same object (the image or the text) while the
// component is enabled (Component::setEnabled). Width in reference pixels.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

class Outline : public Cloneable<Outline> {
public:
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float width = 2.0f;
};

}  // namespace engine
