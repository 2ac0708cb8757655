#include "capture/Toast.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cw {

namespace {

// First text on `obj` itself, else depth first among its active descendants.
engine::Text* firstText(const engine::GameObject& obj) {
    if (auto* t = obj.getComponent<engine::Text>()) return t;
    for (const auto& c : obj.children())
        if (c->activeSelf())
            if (auto* t = firstText(*c)) return t;
    return nullptr;
}

}  // namespace

void Toast::onAwake() {
    registerCurrent();
    // Looked up before hiding, so a text under the first child is still found.
    toast_Text = firstText(gameObject());
    if (gameObject().childCount() > 0) gameObject().child(0).setActive(false);
}

void Toast::Show(const std::string& message, float hideDelay) {
    toast_Text->setText(message);
    gameObject().child(0).setActive(true);
    invoke("Hide", hideDelay);
}

bool Toast::shown() const {
    return gameObject().childCount() > 0 && gameObject().child(0).activeInHierarchy();
}

void Toast::Hide() { gameObject().child(0).setActive(false); }

const engine::MethodTableBase* Toast::methods() const {
    static const engine::MethodTable<Toast> table{{"Hide", &Toast::Hide}};
    return &table;
}

void Toast::remap(const engine::CloneMap& map) { toast_Text = map.map(toast_Text); }

}  // namespace cw
