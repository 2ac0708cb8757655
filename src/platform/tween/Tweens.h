// Tweens: scale, move, turn and value tweens stepped in the frame's Animate phase by the
// world's frame time, with ping-pong loops, stop-all per object and callbacks by name.
// Add one per world with world.addSubsystem<Tweens>(); reach it with world.get<Tweens>().
// A tween ends silently with its target object; callbacks run inside the world's handler
// boundary, and may start or cancel tweens. Start values are read when a tween is created;
// several tweens on one object all apply, the later created later in the step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRef.h"

namespace engine {

class Tweens final : public Subsystem {
public:
    // Every running tween moves something on screen.
    double nextDue(double now) const override { return size() > 0 ? now : kNeverDue; }
    // Durations in seconds: 0 (or negative) ends on the next step. Every object passed must
    // belong to this subsystem's world; one from another world throws std::invalid_argument.
    TweenRef scaleTo(GameObject& obj, glm::vec3 target, double seconds);  // local scale
    TweenRef moveTo(GameObject& obj, glm::vec3 worldTarget, double seconds);
    TweenRef moveLocalTo(GameObject& obj, glm::vec3 localTarget, double seconds);
    // World rotation to these Euler angles (degrees, the engine's order), the short way round.
    TweenRef rotateTo(GameObject& obj, glm::vec3 worldEulerDegrees, double seconds);
    // A float from `from` to `to`, reported through setOnUpdate; it ends with callbackTarget.
    TweenRef value(GameObject& callbackTarget, float from, float to, double seconds);

    // Stops every tween of obj (a value tween's object is its callback target) without
    // completion callbacks.
    void cancel(const GameObject& obj);
    void cancelAll();
    bool isTweening(const GameObject& obj) const { return count(obj) > 0; }
    int count(const GameObject& obj) const;
    std::size_t size() const;  // running tweens in all

    // The tween of that id, or nullptr once it has been dropped (used by TweenRef).
    Tween* find(std::uint64_t id) const;

    void onPhase(Phase phase) override;
    void onSceneUnloaded() override {
        if (!stepping_) prune();
    }

private:
    TweenRef add(GameObject& obj, std::unique_ptr<Tween> tween);
    void step(double dt);
    void call(const TweenCallback& cb, const float* value);
    void prune();

    // In creation order, so ids ascend and find() can search by halves.
    std::vector<std::unique_ptr<Tween>> tweens_;
    World* world_ = nullptr;  // learnt from the first object tweened
    std::uint64_t nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
