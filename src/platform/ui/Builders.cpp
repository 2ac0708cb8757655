/*
 * Creates UI objects in code: element() makes the child with its RectLayout, and the other
 * builders add their graphics and controls on top of it.
 */
#include "platform/ui/Builders.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace engine::ui {

// Anchors at opposite corners with no added size give exactly the parent's rect.
RectLayout fill() { return RectLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

RectLayout pinned(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    // The anchor doubles as the pivot: anchor (1, 1) with offset (-10, -10) puts the top-right
    // corner 10 pixels in from the parent's.
    return RectLayout(anchor, anchor, offset, size, anchor);
}

GameObject& element(World& w, GameObject& parent, std::string name, const RectLayout& layout) {
    GameObject& o = w.create(std::move(name), &parent);
    o.addComponent<RectLayout>(layout);
    return o;
}

Text& label(World& w, GameObject& parent, std::string name, const RectLayout& layout,
            std::string text, float size, Color color, TextAlign align) {
    auto& t = element(w, parent, std::move(name), layout).addComponent<Text>("", size);
    // Switched off while the text is still empty, so the caption is never read as markup.
    t.setRichText(false);
    t.setText(std::move(text));
    t.color = color;
    t.alignment = align;
    return t;
}

GameObject& shade(World& w, GameObject& parent, std::string name, Color color) {
    GameObject& o = element(w, parent, std::move(name), fill());
    o.addComponent<Image>(color, true);
    return o;
}

Button& button(World& w, GameObject& parent, std::string name, const RectLayout& layout, Color face,
               Component& target, const std::string& operation, std::string caption,
               float captionSize, Color ink) {
    GameObject& o = element(w, parent, std::move(name), layout);
    o.addComponent<Image>(face).cornerRadius = 14.0f;
    auto& b = o.addComponent<Button>();
    b.addClickHandler(target, operation);
    // The caption is a child of the button, so a press on it resolves to the button.
    label(w, o, "caption", fill(), std::move(caption), captionSize, ink);
    return b;
}

}  // namespace engine::ui
