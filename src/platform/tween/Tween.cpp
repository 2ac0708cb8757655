#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

namespace {

// Sums of 1/60 s steps land a hair before or after the time asked for; the frame loop's
// time rule uses the same allowance, so a 0.15 s tween ends on frame 9, not 10.
constexpr double kTimeEpsilon = 1e-9;

double sanitized(double seconds) { return seconds > 0.0 ? seconds : 0.0; }

template <class T>
T mixExact(const T& a, const T& b, float p) {
    if (p <= 0.0f) return a;
    if (p >= 1.0f) return b;
    return a + (b - a) * p;
}

}  // namespace

Tween::Tween(std::uint64_t id, TweenKind kind, GameObject& target, glm::vec3 from, glm::vec3 to,
             double seconds)
    : id_(id), kind_(kind), target_(target.ref()), from_(from), to_(to),
      duration_(sanitized(seconds)) {
    value_ = kind == TweenKind::Value ? from.x : 0.0f;
}

Tween::Tween(std::uint64_t id, GameObject& target, glm::quat from, glm::quat to, double seconds)
    : id_(id), kind_(TweenKind::Rotate), target_(target.ref()), fromRot_(glm::normalize(from)),
      toRot_(glm::normalize(to)), duration_(sanitized(seconds)) {
    // q and -q are the same turn; picking the hemisphere of the start gives the short way round.
    if (glm::dot(fromRot_, toRot_) < 0.0f) toRot_ = -toRot_;
}

bool Tween::advance(double dt) {
    dt = sanitized(dt);
    double t = 1.0;
    if (duration_ <= 0.0) {
        // Each step is a whole leg: a plain tween ends now, a ping-pong alternates ends.
        apply(towardEnd_ ? 1.0f : 0.0f);
        if (!pingPong_) return true;
        towardEnd_ = !towardEnd_;
        return false;
    }
    elapsed_ += dt;
    if (pingPong_) {
        if (elapsed_ >= duration_ - kTimeEpsilon) {
            // Whole legs passed in this step (usually one); an odd count turns round.
            const double legs = std::floor((elapsed_ + kTimeEpsilon) / duration_);
            elapsed_ = std::max(0.0, elapsed_ - legs * duration_);
            if (elapsed_ < kTimeEpsilon) elapsed_ = 0.0;
            if (std::fmod(legs, 2.0) != 0.0) towardEnd_ = !towardEnd_;
        }
        t = elapsed_ / duration_;
    } else if (elapsed_ < duration_ - kTimeEpsilon) {
        t = elapsed_ / duration_;
    }
    const float s = ease(ease_, static_cast<float>(t));
    apply(towardEnd_ ? s : 1.0f - s);
    return !pingPong_ && t >= 1.0;
}

void Tween::apply(float p) {
    GameObject& obj = *target_;
    Transform& tr = obj.transform();
    switch (kind_) {
        case TweenKind::Scale:
            tr.setLocalScale(mixExact(from_, to_, p));
            break;
        case TweenKind::Move:
            tr.setPosition(mixExact(from_, to_, p));
            break;
        case TweenKind::MoveLocal:
            tr.setLocalPosition(mixExact(from_, to_, p));
            break;
        case TweenKind::Rotate:
            tr.setRotation(p <= 0.0f   ? fromRot_
                           : p >= 1.0f ? toRot_
                                       : glm::slerp(fromRot_, toRot_, p));
            break;
        case TweenKind::Value:
            value_ = mixExact(from_.x, to_.x, p);
            return;
    }
    value_ = p;
}

}  // namespace engine
