#include "platform/ui/RichText.h"
#include "platform/core/FloatText.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";

// Parses "<size=N>" at the start of `s`; returns the tag length, or 0 when it is not one.
std::size_t openTag(std::string_view s, float& size) {
    if (!s.starts_with(kOpen)) return 0;
    const std::size_t end = s.find('>', kOpen.size());
    if (end == std::string_view::npos) return 0;
    const std::string_view number = s.substr(kOpen.size(), end - kOpen.size());
    if (number.empty()) return 0;
    float value = 0.0f;
    const auto [ptr, ec] = floatFromChars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size()) return 0;
    if (!std::isfinite(value) || value <= 0.0f) return 0;
    size = value;
    return end + 1;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, float baseSize) {
    std::vector<TextRun> runs;
    std::vector<float> sizes{baseSize};
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!runs.empty() && runs.back().size == sizes.back()) {
            runs.back().text += piece;
        } else {
            runs.push_back({std::string(piece), sizes.back()});
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        const std::string_view rest = text.substr(lt);
        float size = 0.0f;
        if (const std::size_t n = openTag(rest, size)) {
            sizes.push_back(size);
            i = lt + n;
        } else if (rest.starts_with(kClose) && sizes.size() > 1) {
            // The base size at the bottom is never popped, so sizes.back() stays valid.
            sizes.pop_back();
            i = lt + kClose.size();
        } else {
            emit("<");
            i = lt + 1;
        }
    }
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : parseRichText(text, 1.0f)) out += r.text;
    return out;
}

}  // namespace engine
