// A one-line text field. It catches presses like any control; while it is the UI's selected
// control the window sends it typed text. setText and typing call the change handlers (by
// name, inside the handler boundary) only when the text really changes. Text is UTF-8;
// sizes are reference pixels.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/HandlerList.h"

namespace engine {

class TextInput : public Cloneable<TextInput, Control> {
public:
    std::string placeholder;  // shown while the text is empty
    float fontSize = 28.0f;
    Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1.0f};

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void append(std::string_view typed);
    // Removes the last character (a whole UTF-8 sequence); nothing on an empty text.
    void backspace();

    void addChangeHandler(Component& target, std::string_view name) { changed_.add(target, name); }
    const HandlerList& changeHandlers() const { return changed_; }
    void remap(const CloneMap& map) override { changed_.remap(map); }

private:
    std::string text_;
    HandlerList changed_;
};

}  // namespace engine
