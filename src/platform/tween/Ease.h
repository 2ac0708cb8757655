// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
// Values of t outside [0, 1] (and NaN) are clamped first, so the result is always in [0, 1].
#pragma once

namespace engine {

enum class Ease {
    OutExpo,  // 1 - 2^(-10 t); exactly 1 at t = 1, where the curve itself would stop short
    Linear,
};

float ease(Ease curve, float t);

}  // namespace engine
