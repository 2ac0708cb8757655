/*
 * Looks the tween up by id on each call instead of keeping a pointer, which would dangle once
 * Tweens prunes it.
 */
#include "platform/tween/TweenRef.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace engine {

Tween* TweenRef::get() const {
    Tween* t = owner_ ? owner_->find(id_) : nullptr;
    // An ended tween, or one whose target is gone, can still be found until the next prune.
    return t && !t->ended() && t->target() ? t : nullptr;
}

TweenRef& TweenRef::setEase(Ease curve) {
    if (Tween* t = get()) t->setEase(curve);
    return *this;
}

TweenRef& TweenRef::setLoopPingPong() {
    if (Tween* t = get()) t->setPingPong();
    return *this;
}

TweenRef& TweenRef::setOnUpdate(GameObject& obj, std::string name) {
    if (Tween* t = get()) t->setOnUpdate(obj.ref(), std::move(name));
    return *this;
}

TweenRef& TweenRef::setOnComplete(GameObject& obj, std::string name) {
    if (Tween* t = get()) t->setOnComplete(obj.ref(), std::move(name));
    return *this;
}

bool TweenRef::running() const { return get() != nullptr; }

void TweenRef::cancel() {
    // This only marks the tween, so a callback may cancel while Tweens::step() walks the vector.
    if (Tween* t = get()) t->end();
}

}  // namespace engine
