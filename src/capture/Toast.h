// What ToastOne and ToastTwo share: a short message over the scene that hides itself.
// The element shown and hidden is the first child of the component's object; the object
// itself stays active. When the component is created it finds the first text on its object
// or among its active descendants (toast_Text), then hides the first child.
// Show never cancels an earlier Show's timed Hide, so the earliest pending Hide wins.
// Misuse (no first child, no text) throws from Show; the handler boundary logs it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
}

namespace cw {

class Toast : public engine::Component {
public:
    engine::Ref<engine::Text> toast_Text;

    void onAwake() override;
    // Shows `message` now and hides the element hideDelay seconds later (a timed "Hide").
    void Show(const std::string& message, float hideDelay);
    // Whether the element is showing now.
    bool shown() const;
    const engine::MethodTableBase* methods() const override;
    void remap(const engine::CloneMap& map) override;

protected:
    // Stores this instance in the class's static `current`.
    virtual void registerCurrent() = 0;

private:
    void Hide();
};

}  // namespace cw
