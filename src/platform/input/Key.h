// A key press with its modifiers, named as SDL names keys ("Escape", "S", "1", "F1").
// Chords are written as modifiers and the name joined by '+': "Ctrl+S", "Ctrl+Shift+Z",
// "Escape"; modifiers are Ctrl, Shift and Alt, names and modifiers compare without regard
// to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct KeyChord {
    std::string name;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    // Same key and exactly the same modifiers.
    bool matches(const KeyChord& other) const;
    std::string text() const;  // "Ctrl+S"
    // What the chord types into a text field, as a US keyboard's text input gives it: "a" for
    // A, "A" for Shift+A, " " for Space, "!" for Shift+1; empty for a chord that types
    // nothing (Ctrl or Alt held, Escape, F1, Backspace, ...).
    std::string typed() const;
    // None for an empty name or an unknown modifier ("Ctrl+", "Hyper+S").
    static std::optional<KeyChord> parse(std::string_view text);
};

}  // namespace engine
