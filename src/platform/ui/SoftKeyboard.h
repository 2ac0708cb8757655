// A phone's on-screen keyboard (an input method's window on the desktop): shown while a text
// input is the selected control, hidden when it loses the selection. SoftKeyboardFocus
// follows the UI's selection and calls the platform's SoftKeyboard at each change.
#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/ui/Rect.h"

namespace engine {

class SoftKeyboard {
public:
    virtual ~SoftKeyboard() = default;
    // The field that now takes the typing, in screen pixels (origin bottom-left), so the
    // platform can keep it clear of the keyboard. Called again when another field takes over.
    virtual void show(const Rect& field) = 0;
    virtual void hide() = 0;
};

// Add after UI (it reads the selection that the UI's Input phase has just settled). The
// keyboard shows while the selected object is an active object with an enabled TextInput;
// a panel that closes around its field hides it too.
class SoftKeyboardFocus : public Subsystem {
public:
    SoftKeyboardFocus(World& world, std::shared_ptr<SoftKeyboard> keyboard);

    void onPhase(Phase phase) override;
    void onSceneUnloaded() override;
    bool shown() const { return shown_; }

private:
    void follow();

    World& world_;
    std::shared_ptr<SoftKeyboard> keyboard_;
    ObjectRef field_;
    Rect rect_;
    bool shown_ = false;
};

}  // namespace engine
