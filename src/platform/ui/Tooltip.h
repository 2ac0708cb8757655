// A control's tooltip: the short text a mouse user sees after resting the pointer on the
// control (TooltipLayer shows it). `describe`, when set, gives the text at the moment it
// shows, for controls whose meaning changes (a tool button naming the current tool).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Tooltip : public Cloneable<Tooltip> {
public:
    Tooltip() = default;
    explicit Tooltip(std::string text_) : text(std::move(text_)) {}

    std::string text;
    std::function<std::string()> describe;

    std::string currentText() const { return describe ? describe() : text; }
};

}  // namespace engine
