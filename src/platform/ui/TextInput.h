// A one-line text field. It catches presses like any control; while it is the UI's selected
// control the window sends it typed text (UI::typeText, UI::fieldKey). setText and typing call
// the change handlers (by name, inside the handler boundary) only when the text really
// changes; submit() (Enter) calls the submit handlers. The whole text can be selected: typing
// then replaces it and a backspace clears it. Text is UTF-8; sizes are reference pixels.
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
    // Sets the text; a selection ends.
    void setText(std::string text);
    // Adds typed text at the end, or in place of the whole text while it is selected.
    void append(std::string_view typed);
    // Removes the last character (a whole UTF-8 sequence), or the whole text while it is
    // selected; nothing on an empty text.
    void backspace();
    // Selects the whole text (nothing to select on an empty text).
    void selectAll() { allSelected_ = !text_.empty(); }
    bool allSelected() const { return allSelected_; }
    // Enter: calls the submit handlers.
    void submit() { submitted_.call(gameObject()); }

    void addChangeHandler(Component& target, std::string_view name) { changed_.add(target, name); }
    void addSubmitHandler(Component& target, std::string_view name) {
        submitted_.add(target, name);
    }
    const HandlerList& changeHandlers() const { return changed_; }
    void remap(const CloneMap& map) override {
        changed_.remap(map);
        submitted_.remap(map);
    }

private:
    std::string text_;
    bool allSelected_ = false;
    HandlerList changed_;
    HandlerList submitted_;
};

}  // namespace engine
