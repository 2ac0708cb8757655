/*
 * Turns colours into hex names and back, and rounds and compares them so that they can be looked
 * up in a list. Names and parsing work in bytes, round1 in tenths. sameColor compares the floats
 * exactly, so near-identical picks match only after both went through round1.
 */
#include "common/ColorNames.h"

#include <cmath>
#include <cstring>

namespace cw {

namespace {

int channelLevel(float c) {
    // For example 0.3f gives exactly 76.5 here, which goes to the even 76 and the digits 4C; a
    // double product would lie slightly higher and give 77.
    const float product = c * 255.0f;  // in float, as the names are defined
    // NaN would pass both range checks below, and casting it to int is undefined.
    if (std::isnan(product)) return 0;
    // nearbyint rounds halves to even under the default rounding mode.
    const float level = std::nearbyint(product);
    if (level <= 0.0f) return 0;
    if (level >= 255.0f) return 255;
    return static_cast<int>(level);
}

// Plain == never matches NaN, so without the second test indexOfColor could not find such a colour
// again.
bool sameChannel(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

std::string colorName(const engine::Color& c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out(6, '0');
    const float channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const int v = channelLevel(channels[i]);
        out[static_cast<std::size_t>(2 * i)] = digits[v >> 4];
        out[static_cast<std::size_t>(2 * i + 1)] = digits[v & 15];
    }
    return out;
}

float round1(float x) {
    // 0.25 becomes 2.5, then 2, then 0.2, while 0.75 becomes 7.5, then 8, then 0.8.
    return static_cast<float>(std::nearbyint(static_cast<double>(x) * 10.0) / 10.0);
}

engine::Color round1(const engine::Color& c) {
    return engine::Color{round1(c.r), round1(c.g), round1(c.b), c.a};
}

bool sameColor(const engine::Color& a, const engine::Color& b) {
    return sameChannel(a.r, b.r) && sameChannel(a.g, b.g) && sameChannel(a.b, b.b) &&
           sameChannel(a.a, b.a);
}

int indexOfColor(const std::vector<engine::Color>& list, const engine::Color& c) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (sameColor(list[i], c)) return static_cast<int>(i);
    return -1;
}

std::optional<engine::Color> parseHtmlColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float ch[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexValue(text[static_cast<std::size_t>(1 + 2 * i)]);
        const int lo = hexValue(text[static_cast<std::size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{ch[0], ch[1], ch[2], 1.0f};
}

}  // namespace cw
