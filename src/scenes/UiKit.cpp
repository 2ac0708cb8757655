/*
 * Creates the UI objects the scene builders share, each helper resting on a simpler one: element
 * makes an object with a layout, box adds an image, label adds text, and button puts a click
 * handler and an optional label on a box. The returned references let callers adjust the look
 * afterwards.
 */
#include "scenes/UiKit.h"

#include <stdexcept>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cw {

namespace ui {

// The anchor is also the pivot, so offsets count from the matching edge: anchor {1, 1} with offset
// {-16, -16} leaves 16 px to the right and top edges.
engine::RectLayout at(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    return engine::RectLayout(anchor, anchor, offset, size, anchor);
}

// With the pivot in the middle, a size of -40 takes 20 px off each side, and the offset then
// shifts the whole rect.
engine::RectLayout stretch(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offset,
                           glm::vec2 size) {
    return engine::RectLayout(anchorMin, anchorMax, offset, size, glm::vec2(0.5f));
}

engine::GameObject& childNamed(const engine::GameObject& parent, std::string_view name,
                               const char* builder) {
    if (engine::GameObject* c = parent.findChild(name)) return *c;
    throw std::logic_error(std::string(builder) + ": no '" + std::string(name) + "' under '" +
                           parent.name() + "'");
}

engine::GameObject& element(engine::World& w, engine::GameObject& parent, std::string name,
                            const engine::RectLayout& layout) {
    engine::GameObject& o = w.create(std::move(name), &parent);
    o.addComponent<engine::RectLayout>(layout);
    return o;
}

engine::GameObject& box(engine::World& w, engine::GameObject& parent, std::string name,
                        const engine::RectLayout& layout, engine::Color color, bool panel,
                        float radius) {
    engine::GameObject& o = element(w, parent, std::move(name), layout);
    auto& image = o.addComponent<engine::Image>(color, panel);
    image.cornerRadius = radius;
    return o;
}

engine::Text& label(engine::World& w, engine::GameObject& parent, std::string name,
                    const engine::RectLayout& layout, std::string text, float size) {
    engine::GameObject& o = element(w, parent, std::move(name), layout);
    auto& t = o.addComponent<engine::Text>(std::move(text), size);
    t.color = kInk;
    return t;
}

engine::Button& button(engine::World& w, engine::GameObject& parent,
                       const engine::RectLayout& layout, engine::Component& target,
                       const std::string& operation, const std::string& caption,
                       engine::Color color) {
    // Named after the operation, so findChild can locate a button by what it calls.
    engine::GameObject& o = box(w, parent, operation, layout, color, false, 14.0f);
    auto& b = o.addComponent<engine::Button>();
    b.addClickHandler(target, operation);
    if (!caption.empty()) {
        // The first child of the button; callers may reach it as child(0). White replaces the ink
        // colour that label sets.
        engine::Text& t = label(w, o, "caption", stretch({0, 0}, {1, 1}), caption, 20.0f);
        t.color = engine::Color{1, 1, 1, 1};
    }
    return b;
}

}  // namespace ui

}  // namespace cw
