// Builders for the screens the engine layer makes in code (the ad layer, the share sheet):
// a rect under a parent, a label shown as it is, a full-parent shade behind a modal screen,
// and a captioned button that calls an operation. Layouts are in reference pixels.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/render/Color.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace engine {

class Button;

namespace ui {

// The whole parent.
RectLayout fill();
// At `anchor` of the parent (fractions 0..1), pivot there too, with a fixed size.
RectLayout pinned(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

GameObject& element(World& w, GameObject& parent, std::string name, const RectLayout& layout);
// Its text is shown as it is, never read as size markup.
Text& label(World& w, GameObject& parent, std::string name, const RectLayout& layout,
            std::string text, float size, Color color, TextAlign align = TextAlign::Center);
// Fills the parent with `color` and catches every press on it, so nothing below the modal
// screen it backs is reached.
GameObject& shade(World& w, GameObject& parent, std::string name, Color color);
// A rounded rect of `face` whose click calls `operation` on `target`, its caption centred.
Button& button(World& w, GameObject& parent, std::string name, const RectLayout& layout, Color face,
               Component& target, const std::string& operation, std::string caption,
               float captionSize, Color ink);

}  // namespace ui

}  // namespace engine
