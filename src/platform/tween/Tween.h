// One running tween: what it drives on its target object, its start and end values, its clock
// and its callbacks by name. Owned by Tweens; code outside the tween package holds a TweenRef.
// Durations are in seconds (negative or NaN counts as 0); angles in degrees.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class TweenKind {
    Scale,      // local scale
    Move,       // world position
    MoveLocal,  // local position
    Rotate,     // world rotation, along the shortest arc
    Value,      // a float reported to the update callback; the target's pose is untouched
};

// An operation called by name on an object; skipped when the object is gone.
struct TweenCallback {
    ObjectRef target;
    std::string name;
    bool set() const { return !name.empty(); }
};

class Tween {
public:
    // Vector and value kinds: for Value only x of from and to is used.
    Tween(std::uint64_t id, TweenKind kind, GameObject& target, glm::vec3 from, glm::vec3 to,
          double seconds);
    // Rotate: from and to are world rotations.
    Tween(std::uint64_t id, GameObject& target, glm::quat from, glm::quat to, double seconds);

    std::uint64_t id() const { return id_; }
    TweenKind kind() const { return kind_; }
    const ObjectRef& target() const { return target_; }
    double duration() const { return duration_; }

    // Ended tweens (finished or cancelled) are skipped and dropped by their owner.
    bool ended() const { return ended_; }
    void end() { ended_ = true; }

    void setEase(Ease e) { ease_ = e; }
    void setPingPong() { pingPong_ = true; }
    void setOnUpdate(ObjectRef obj, std::string name) { onUpdate_ = {obj, std::move(name)}; }
    void setOnComplete(ObjectRef obj, std::string name) { onComplete_ = {obj, std::move(name)}; }
    const TweenCallback& onUpdate() const { return onUpdate_; }
    const TweenCallback& onComplete() const { return onComplete_; }

    // Advances the clock by dt seconds and writes the new value to the target (which must be
    // alive). Returns true when the tween reached its end in this step; a ping-pong never does.
    bool advance(double dt);
    // Value kind: the value last applied. Other kinds: how far the target is from its start
    // value (0) to the end value (1), after easing.
    float value() const { return value_; }

private:
    void apply(float p);  // p: 0 = start value, 1 = end value, both exact

    std::uint64_t id_;
    TweenKind kind_;
    ObjectRef target_;
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
    glm::quat fromRot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRot_{1.0f, 0.0f, 0.0f, 0.0f};
    double duration_;
    double elapsed_ = 0.0;  // within the current leg
    float value_ = 0.0f;
    Ease ease_ = Ease::OutExpo;
    bool pingPong_ = false;
    bool towardEnd_ = true;  // the leg's direction; only a ping-pong comes back
    bool ended_ = false;
    TweenCallback onUpdate_;
    TweenCallback onComplete_;
};

}  // namespace engine
