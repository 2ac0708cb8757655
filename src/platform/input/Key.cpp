/*
 * Converts chords between text and KeyChord and compares them. parse() peels modifiers off the
 * front in whatever order they come, while text() writes them in one fixed order, so
 * "shift+ctrl+S" comes back as "Ctrl+Shift+S" and still matches.
 */
#include "platform/input/Key.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool KeyChord::matches(const KeyChord& o) const {
    return ctrl == o.ctrl && shift == o.shift && alt == o.alt && sameText(name, o.name);
}

std::string KeyChord::text() const {
    std::string s;
    if (ctrl) s += "Ctrl+";
    if (shift) s += "Shift+";
    if (alt) s += "Alt+";
    return s + name;
}

std::optional<KeyChord> KeyChord::parse(std::string_view text) {
    KeyChord k;
    // The last part is the key itself, so "Ctrl++" names the plus key.
    while (true) {
        const auto plus = text.find('+');
        // A plus in last place belongs to the key: "Ctrl++" loses "Ctrl+", then stops at "+".
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const std::string_view mod = text.substr(0, plus);
        if (sameText(mod, "Ctrl"))
            k.ctrl = true;
        else if (sameText(mod, "Shift"))
            k.shift = true;
        else if (sameText(mod, "Alt"))
            k.alt = true;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    // A lone "+" passes, but "Ctrl+" stops unsplit and fails here.
    if (text.empty() || (text.size() > 1 && text.back() == '+')) return std::nullopt;
    k.name = std::string(text);
    return k;
}

}  // namespace engine
