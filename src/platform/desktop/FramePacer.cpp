/*
 * Both calculations measure from the last frame's start, so time slept still counts in the next
 * step.
 */
#include "platform/desktop/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::restOfFrame(double now) const { return std::max(0.0, last_ + kMinFrame - now); }

double FramePacer::startFrame(double now) {
    const double step = std::clamp(now - last_, 0.0, kMaxStep);
    last_ = now;
    return step;
}

}  // namespace engine
