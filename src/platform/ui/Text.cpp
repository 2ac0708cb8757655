/*
 * Keeps the parsed runs in step with the text, the font size and the markup flag: a setter that
 * stores a value rebuilds them through parse(). The plain text is joined from the runs, so it
 * follows the flag too.
 */
#include "platform/ui/Text.h"

namespace engine {

Text::Text(std::string text, float fontSize) : text_(std::move(text)), fontSize_(fontSize) {
    parse();
}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    parse();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    parse();
}

void Text::setRichText(bool on) {
    richText_ = on;
    parse();
}

std::string Text::plainText() const {
    std::string out;
    for (const TextRun& r : runs_) out += r.text;
    return out;
}

void Text::parse() {
    if (richText_) {
        runs_ = parseRichText(text_, fontSize_);
    } else {
        runs_.clear();
        if (!text_.empty()) runs_.push_back({text_, fontSize_});
    }
}

}  // namespace engine
