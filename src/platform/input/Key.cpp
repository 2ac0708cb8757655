/*
 * Compares key chords, writes and parses their "Ctrl+S" form, and works out the character a chord
 * types. Names keep their spelling and only comparisons ignore case. text() has a fixed modifier
 * order, so "Alt+Ctrl+S" parses and is written back as "Ctrl+Alt+S".
 */
#include "platform/input/Key.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Sizes are compared first, so std::equal can't run past b. The casts matter because std::tolower
// is undefined for negative char values.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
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

std::string KeyChord::typed() const {
    if (ctrl || alt) return {};
    // Tested before the length check, which would reject this name.
    if (sameText(name, "Space")) return " ";
    if (name.size() != 1) return {};
    const auto c = static_cast<unsigned char>(name[0]);
    if (c < 0x20 || c > 0x7e) return {};
    if (std::isalpha(c))
        return std::string(1, static_cast<char>(shift ? std::toupper(c) : std::tolower(c)));
    if (!shift) return std::string(1, static_cast<char>(c));
    // The shifted row of a US layout.
    static constexpr std::string_view plain = "1234567890-=[]\\;'`,./";
    static constexpr std::string_view shifted = "!@#$%^&*()_+{}|:\"~<>?";
    static_assert(plain.size() == shifted.size());
    // Shift with '=' finds index 11 and gives '+'. A character outside the row, such as '+'
    // itself, is returned unchanged.
    const auto at = plain.find(static_cast<char>(c));
    return std::string(1, at == std::string_view::npos ? static_cast<char>(c) : shifted[at]);
}

std::optional<KeyChord> KeyChord::parse(std::string_view text) {
    KeyChord k;
    // The last part is the key itself, so "Ctrl++" names the plus key.
    while (true) {
        const auto plus = text.find('+');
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
    // "Ctrl+" leaves the loop whole and is refused here for its trailing plus; a lone "+" passes
    // as a key.
    if (text.empty() || (text.size() > 1 && text.back() == '+')) return std::nullopt;
    k.name = std::string(text);
    return k;
}

}  // namespace engine
