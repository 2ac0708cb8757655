// The size markup of UI texts: "<size=N>...</size>" sets the font size of the enclosed text
// to N reference pixels; tags nest, and an unclosed tag lasts to the end of the text.
// Anything that is not a well-formed size tag (another tag, a stray "</size>", a size that
// is not a positive finite number, a "<" without ">") stays in the text as literal
// characters. Nothing here throws or reads past the input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;   // UTF-8, markup removed
    float size = 0.0f;  // reference pixels
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs in reading order; neighbours of equal size are merged and empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, float baseSize);
// The text as it reads on screen, without markup.
std::string stripRichText(std::string_view text);

}  // namespace engine
