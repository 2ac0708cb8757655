#include "platform/ui/TooltipLayer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectSolver.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {

// The UI font's mean advance per em (DejaVu Sans), so the bubble fits its one line without a
// text measure of the renderer's.
constexpr float kAdvancePerEm = 0.58f;
// Whether the control stands in a column (a bar running up and down): its nearest ancestor
// below the canvas that is clearly larger than the control is taller than it is wide.
bool inColumn(const UI& ui, const GameObject& control, const Rect& own) {
    for (const GameObject* p = control.parent(); p && p->parent(); p = p->parent()) {
        const glm::vec2 size = ui.screenRect(*p).size();
        if (size.x > own.size().x * 1.5f || size.y > own.size().y * 1.5f) return size.y > size.x;
    }
    return false;
}

}  // namespace

void TooltipLayer::onStart() { build(); }

void TooltipLayer::build() {
    if (bubble_) return;
    GameObject& bubble = world().create("tooltip", &gameObject());
    bubble.addComponent<RectLayout>(RectLayout({0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}));
    bubble.addComponent<Image>(background).cornerRadius = 8.0f;
    GameObject& label = world().create("tooltipText", &bubble);
    auto& text = label.addComponent<Text>("", fontSize);
    text.color = ink;
    text.wrap = false;
    text.setRichText(false);
    label_ = text;
    bubble.setActive(false);
    bubble_ = bubble.ref();
}

void TooltipLayer::onUpdate() {
    const Input* input = world().subsystem<Input>();
    const UI* ui = world().subsystem<UI>();
    if (!input || !ui) return hide();
    if (input->held() || input->pressedThisFrame()) {
        suppressed_ = target_;  // pressed: quiet until the pointer leaves this control
        return hide();
    }
    if (!input->hovering()) {  // a finger, or the mouse left the window
        target_ = nullptr;
        suppressed_ = nullptr;
        hide();
        return;
    }
    GameObject* under = ui->hitTest(input->pointerPosition());
    if (under != target_.get()) {
        target_ = under ? under->ref() : ObjectRef();
        since_ = world().time();
        suppressed_ = nullptr;
        hide();
    }
    const Tooltip* tip = under ? under->getComponent<Tooltip>() : nullptr;
    if (!tip || !tip->enabled() || (suppressed_ && suppressed_.get() == under)) return hide();
    if (world().time() - since_ + 1e-9 < static_cast<double>(delay)) {
        world().wakeAt(since_ + static_cast<double>(delay));  // the tip shows then, hovering still
        return;
    }
    show(tip->currentText());
}

void TooltipLayer::show(const std::string& text) {
    build();
    if (text.empty()) return hide();
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    GameObject* target = target_.get();
    if (!canvas || !target) return hide();
    const UI& ui = *world().subsystem<UI>();
    const Placement root = RectSolver::root(*canvas, world().screen());
    if (!root.onCanvas) return hide();
    // The control's rect in this canvas's reference pixels.
    const Rect px = ui.screenRect(*target);
    const Rect r{(px.min - root.mapOffset) / root.mapScale,
                 (px.max - root.mapOffset) / root.mapScale};
    const glm::vec2 area = root.layout.size();

    const float pad = fontSize * 0.5f;
    const glm::vec2 size(static_cast<float>(text.size()) * fontSize * kAdvancePerEm + 2.0f * pad,
                         fontSize * 1.25f + pad);
    const glm::vec2 c = r.center();
    glm::vec2 at;  // the bubble's lower left corner
    if (inColumn(ui, *target, px)) {
        // Towards the middle of the screen, beside the column.
        at = c.x < area.x * 0.5f ? glm::vec2(r.max.x + gap, c.y - size.y * 0.5f)
                                 : glm::vec2(r.min.x - gap - size.x, c.y - size.y * 0.5f);
    } else if (c.y > area.y * 0.5f) {
        at = {c.x - size.x * 0.5f, r.min.y - gap - size.y};
    } else {
        at = {c.x - size.x * 0.5f, r.max.y + gap};
    }
    at = glm::clamp(at, glm::vec2(4.0f), glm::max(glm::vec2(4.0f), area - size - 4.0f));

    GameObject& bubble = *bubble_;
    auto* layout = bubble.getComponent<RectLayout>();
    layout->offset = at;
    layout->size = size;
    if (label_) label_->setText(text);
    bubble.setActive(true);
    shown_ = text;
}

void TooltipLayer::hide() {
    if (GameObject* b = bubble_.get()) b->setActive(false);
    shown_.clear();
}

Rect TooltipLayer::bubbleRect() const {
    const GameObject* b = bubble_.get();
    if (!b || !b->activeInHierarchy()) return Rect{};
    return world().subsystem<UI>()->screenRect(*b);
}

}  // namespace engine
