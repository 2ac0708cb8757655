#include "platform/tween/Tweens.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"

namespace engine {

TweenRef Tweens::add(GameObject& obj, std::unique_ptr<Tween> tween) {
    // The subsystem is made without its world, so the first object tweened names it.
    if (!world_) world_ = &obj.world();
    if (&obj.world() != world_)
        throw std::invalid_argument("Tweens: object '" + obj.name() + "' belongs to another world");
    const std::uint64_t id = tween->id();
    tweens_.push_back(std::move(tween));
    return TweenRef(this, id);
}

TweenRef Tweens::scaleTo(GameObject& obj, glm::vec3 target, double seconds) {
    const glm::vec3 from = obj.transform().localScale();
    return add(obj,
               std::make_unique<Tween>(nextId_++, TweenKind::Scale, obj, from, target, seconds));
}

TweenRef Tweens::moveTo(GameObject& obj, glm::vec3 worldTarget, double seconds) {
    const glm::vec3 from = obj.transform().position();
    return add(
        obj, std::make_unique<Tween>(nextId_++, TweenKind::Move, obj, from, worldTarget, seconds));
}

TweenRef Tweens::moveLocalTo(GameObject& obj, glm::vec3 localTarget, double seconds) {
    const glm::vec3 from = obj.transform().localPosition();
    return add(obj, std::make_unique<Tween>(nextId_++, TweenKind::MoveLocal, obj, from, localTarget,
                                            seconds));
}

TweenRef Tweens::rotateTo(GameObject& obj, glm::vec3 worldEulerDegrees, double seconds) {
    const glm::quat from = obj.transform().rotation();
    return add(obj, std::make_unique<Tween>(nextId_++, obj, from, quatFromEuler(worldEulerDegrees),
                                            seconds));
}

TweenRef Tweens::value(GameObject& callbackTarget, float from, float to, double seconds) {
    return add(callbackTarget, std::make_unique<Tween>(nextId_++, TweenKind::Value, callbackTarget,
                                                       glm::vec3(from), glm::vec3(to), seconds));
}

void Tweens::cancel(const GameObject& obj) {
    for (const auto& t : tweens_)
        if (t->target().get() == &obj) t->end();
    if (!stepping_) prune();
}

void Tweens::cancelAll() {
    for (const auto& t : tweens_) t->end();
    if (!stepping_) prune();
}

int Tweens::count(const GameObject& obj) const {
    int n = 0;
    for (const auto& t : tweens_)
        if (!t->ended() && t->target().get() == &obj) ++n;
    return n;
}

std::size_t Tweens::size() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended() && t->target(); }));
}

Tween* Tweens::find(std::uint64_t id) const {
    auto it = std::lower_bound(
        tweens_.begin(), tweens_.end(), id,
        [](const std::unique_ptr<Tween>& t, std::uint64_t v) { return t->id() < v; });
    return it != tweens_.end() && (*it)->id() == id ? it->get() : nullptr;
}

void Tweens::onPhase(Phase phase) {
    if (phase == Phase::Animate && world_) step(world_->deltaTime());
}

void Tweens::step(double dt) {
    stepping_ = true;
    // Callbacks may add tweens (they start stepping next frame) or end them (they are only
    // marked here), so an index over the count at entry stays valid; the tweens themselves sit
    // behind unique_ptr and do not move when the vector grows.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.ended() || !t.target()) continue;
        const bool done = t.advance(dt);
        // Ended before the callbacks, so that they see this object as no longer tweening.
        if (done) t.end();
        if (t.onUpdate().set()) {
            const float v = t.value();
            call(t.onUpdate(), &v);
        }
        if (done && t.onComplete().set()) call(t.onComplete(), nullptr);
    }
    stepping_ = false;
    prune();
}

void Tweens::call(const TweenCallback& cb, const float* value) {
    GameObject* obj = cb.target.get();
    if (!obj) return;
    // Copied: the callback may replace this very callback through a TweenRef.
    const std::string name = cb.name;
    world_->guard("tween callback " + name, obj, [&] {
        const int reached = value ? obj->sendMessage(name, *value) : obj->sendMessage(name);
        if (reached == 0) throw std::runtime_error("no component has this operation");
    });
}

void Tweens::prune() {
    std::erase_if(tweens_,
                  [](const std::unique_ptr<Tween>& t) { return t->ended() || !t->target(); });
}

}  // namespace engine
