/*
 * Runs the click handlers; isInteractable holds back onClick() but not click().
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace engine {

void Button::click() { handlers_.call(gameObject()); }

void Button::onClick() {
    if (isInteractable) click();
}

}  // namespace engine
