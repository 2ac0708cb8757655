// A filled rect: the sprite tinted by colour, or the plain colour when there is no sprite
// (the sprite is shared, never copied). An image catches presses only when catchesPresses
// is set (panel backgrounds) or when it lies under a control; otherwise a press passes
// through it to whatever is below.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Image : public Cloneable<Image> {
public:
    Image() = default;
    explicit Image(Color c, bool catches = false) : color(c), catchesPresses(catches) {}

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> sprite;  // may be null
    bool catchesPresses = false;
    float cornerRadius = 0.0f;  // reference pixels; the renderer rounds the corners
};

}  // namespace engine
