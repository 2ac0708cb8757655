// A handle to one tween, returned by the Tweens starters, with chainable setters:
//   tweens.scaleTo(menu, {1, 0, 0}, 0.25).setOnComplete(manager, "oncompleteCloseMenu");
// It names the tween by id, so it stays safe after the tween ended: the setters then do
// nothing and running() is false. It must not outlive the Tweens that made it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tween/Ease.h"

namespace engine {

class GameObject;
class Tween;
class Tweens;

class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}

    // Default OutExpo.
    TweenRef& setEase(Ease curve);
    // Runs to the end value, then back to the start value, and so on until cancelled;
    // such a tween never completes.
    TweenRef& setLoopPingPong();
    // Calls obj.sendMessage(name, value) after every step (see Tween::value()).
    TweenRef& setOnUpdate(GameObject& obj, std::string name);
    // Calls obj.sendMessage(name) once, after the end value was applied. Not on cancel.
    TweenRef& setOnComplete(GameObject& obj, std::string name);

    bool running() const;
    void cancel();  // no completion callback
    std::uint64_t id() const { return id_; }

private:
    Tween* get() const;

    Tweens* owner_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine
