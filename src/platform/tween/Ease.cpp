#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {

float ease(Ease curve, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;    // the snap: a tween ends exactly on its target
    switch (curve) {
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::Linear:
            break;
    }
    return t;
}

}  // namespace engine
