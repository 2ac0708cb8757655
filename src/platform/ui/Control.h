// Base of every UI element that catches presses as a whole: buttons, text inputs, and later
// widgets such as a colour picker. The UI subsystem resolves a press on the control or on
// any of its descendants to the control, makes it the selected control and routes the
// pointer to it until release. Points are screen pixels, origin bottom-left. A disabled
// control (Component::enabled false) does not catch presses.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

class Control : public Component {
public:
    // A control that is not interactable still catches and is selected, but never clicks.
    virtual bool interactable() const { return true; }
    virtual void onPress(glm::vec2 /*pixel*/) {}
    virtual void onDrag(glm::vec2 /*pixel*/) {}
    virtual void onRelease(glm::vec2 /*pixel*/) {}
    // The pointer was released over the control it pressed.
    virtual void onClick() {}
};

}  // namespace engine
