#include "platform/ui/TextInput.h"

#include "platform/core/GameObject.h"

namespace engine {

void TextInput::setText(std::string text) {
    allSelected_ = false;
    if (text == text_) return;
    text_ = std::move(text);
    changed_.call(gameObject());
}

void TextInput::append(std::string_view typed) {
    if (typed.empty()) return;
    setText(allSelected_ ? std::string(typed) : text_ + std::string(typed));
}

void TextInput::backspace() {
    if (text_.empty()) return;
    if (allSelected_) return setText({});
    std::size_t end = text_.size() - 1;
    // Step back over continuation bytes (10xxxxxx) to the start of the character.
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    setText(text_.substr(0, end));
}

}  // namespace engine
