// A pressable control: a click (release over the control that was pressed) calls its
// handlers by name, in the order added, each inside the handler boundary. Copies made by
// instantiate move handler targets that lie inside the copied tree to their copies.
#pragma once

#include <string_view>

#include "platform/ui/Control.h"
#include "platform/ui/HandlerList.h"

namespace engine {

class Button : public Cloneable<Button, Control> {
public:
    // A button that is not interactable still catches presses and is selected, but does not click.
    bool isInteractable = true;

    void addClickHandler(Component& target, std::string_view name) { handlers_.add(target, name); }
    void clearClickHandlers() { handlers_.clear(); }
    const HandlerList& clickHandlers() const { return handlers_; }
    // Runs the handlers as a click would (also when not interactable).
    void click();

    bool interactable() const override { return isInteractable; }
    void onClick() override;
    void remap(const CloneMap& map) override { handlers_.remap(map); }

private:
    HandlerList handlers_;
};

}  // namespace engine
