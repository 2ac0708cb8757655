/*
 * Stores the colour before calling the change handlers, so a handler that reads color() gets the
 * new one.
 */
#include "platform/ui/ColorPicker.h"

#include "platform/core/GameObject.h"

namespace engine {

void ColorPicker::show(const Color& c) {
    color_ = c;
    gameObject().setActive(true);
    changed_.call(gameObject());
}

void ColorPicker::report(const Color& c) {
    color_ = c;
    changed_.call(gameObject());
}

}  // namespace engine
