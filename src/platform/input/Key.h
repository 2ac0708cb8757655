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
    // None for an empty name or an unknown modifier ("Ctrl+", "Hyper+S").
    static std::optional<KeyChord> parse(std::string_view text);
};

}  // namespace engine
