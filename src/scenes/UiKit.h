// Small builders for the scenes' UI: the one look of the app (flat, rounded, one accent
// colour, touch targets of at least 44 reference pixels) in one place.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/render/Color.h"
#include "platform/ui/RectLayout.h"

namespace engine {
class Image;
class Text;
class Button;
}  // namespace engine

namespace cw {

namespace ui {

inline const engine::Color kAccent{0.2f, 0.5f, 0.9f, 1.0f};
inline const engine::Color kPanel{0.97f, 0.97f, 0.98f, 0.96f};
inline const engine::Color kBar{1.0f, 1.0f, 1.0f, 0.85f};
inline const engine::Color kInk{0.13f, 0.15f, 0.2f, 1.0f};
constexpr float kTouch = 64.0f;  // a toolbar button's side, reference pixels

// Anchored at one point of the parent (fractions 0..1), pivot there too, fixed size.
engine::RectLayout at(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// Stretched between two anchor points with insets (size adds to the stretched extent).
engine::RectLayout stretch(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offset = {0, 0},
                           glm::vec2 size = {0, 0});

engine::GameObject& element(engine::World& w, engine::GameObject& parent, std::string name,
                            const engine::RectLayout& layout);
// The child `name` that another builder made; a std::logic_error from `builder` without it.
engine::GameObject& childNamed(const engine::GameObject& parent, std::string_view name,
                               const char* builder);
// A rect with a filled, rounded image; catches presses when `panel` is set.
engine::GameObject& box(engine::World& w, engine::GameObject& parent, std::string name,
                        const engine::RectLayout& layout, engine::Color color, bool panel = false,
                        float radius = 12.0f);
engine::Text& label(engine::World& w, engine::GameObject& parent, std::string name,
                    const engine::RectLayout& layout, std::string text, float size = 24.0f);
// A rounded button whose click calls `operation` on `target`, named after the operation.
engine::Button& button(engine::World& w, engine::GameObject& parent,
                       const engine::RectLayout& layout, engine::Component& target,
                       const std::string& operation, const std::string& caption,
                       engine::Color color = kAccent);

}  // namespace ui

}  // namespace cw
