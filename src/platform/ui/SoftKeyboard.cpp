#include "platform/ui/SoftKeyboard.h"

#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"

namespace engine {

SoftKeyboardFocus::SoftKeyboardFocus(World& world, std::shared_ptr<SoftKeyboard> keyboard)
    : world_(world), keyboard_(std::move(keyboard)) {}

void SoftKeyboardFocus::onPhase(Phase phase) {
    // After input (a press moves the selection) and after the frame's handlers (a click may
    // close the panel that holds the field).
    if (phase == Phase::Input || phase == Phase::EndOfFrame) follow();
}

void SoftKeyboardFocus::onSceneUnloaded() { follow(); }

void SoftKeyboardFocus::follow() {
    const UI* ui = world_.subsystem<UI>();
    GameObject* selected = ui ? ui->selected().get() : nullptr;
    const TextInput* input = selected ? selected->getComponent<TextInput>() : nullptr;
    const bool typing = input && input->enabled() && selected->activeInHierarchy();
    if (!typing) {
        field_ = ObjectRef();
        if (shown_) keyboard_->hide();
        shown_ = false;
        return;
    }
    const Rect rect = ui->screenRect(*selected);
    if (shown_ && field_.get() == selected && rect == rect_) return;
    field_ = selected->ref();
    rect_ = rect;
    shown_ = true;
    keyboard_->show(rect);
}

}  // namespace engine
