#include "projects/ProjectNames.h"

#include <cstdint>

namespace cw {

std::vector<std::string> splitProjectNames(std::string_view stored) {
    std::vector<std::string> names;
    if (stored.empty()) return names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = stored.find(',', start);
        names.emplace_back(
            stored.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return names;
        start = comma + 1;
    }
}

std::string joinProjectNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ',';
        out += names[i];
    }
    return out;
}

std::string appendProjectName(std::string_view stored, std::string_view name) {
    std::string out(stored);
    if (!out.empty()) out += ',';
    out += name;
    return out;
}

namespace {

// The lower-case partner of a capital in the scripts users of a phone keyboard meet most;
// the code point itself for anything else.
char32_t lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;  // Latin-1, less the multiplication sign
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capital/small: even/odd, except the runs that pair odd/even.
        if (c == 0x130) return U'i';  // dotted capital I
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (c == 0x178) return 0xFF;
        if (oddPairs) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Decodes one UTF-8 sequence at s[i]; 0 bytes taken when it is not well formed.
std::size_t decode(std::string_view s, std::size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = b0 < 0x80         ? 1
                    : (b0 >> 5) == 6  ? 2
                    : (b0 >> 4) == 14 ? 3
                    : (b0 >> 3) == 30 ? 4
                                      : 0;
    if (n == 0 || i + n > s.size()) return 0;
    char32_t c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b >> 6) != 2) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    out = c;
    return n;
}

void encode(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // lower() only ever yields code points below 0x800: two bytes at most.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string lowerCaseName(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        char32_t c = 0;
        const std::size_t n = decode(typed, i, c);
        const char32_t l = n ? lower(c) : c;
        if (n == 0 || l == c) {
            // Unchanged (or not UTF-8): the original bytes, so nothing is re-encoded differently.
            const std::size_t take = n ? n : 1;
            out.append(typed.substr(i, take));
            i += take;
        } else {
            encode(out, l);
            i += n;
        }
    }
    return out;
}

}  // namespace cw
