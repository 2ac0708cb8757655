#include "platform/desktop/IdleGate.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Due times within this of the world's time count as now (the time rule's tolerance).
constexpr double kNow = 1e-9;

}  // namespace

void IdleGate::frameDone(bool hadEvents, double due, double time) {
    due_ = due;
    if (hadEvents || due <= time + kNow)
        settle_ = kSettleFrames;
    else if (settle_ > 0)
        --settle_;
}

double IdleGate::waitSeconds(double time) const {
    if (!idle()) return 0.0;
    return std::max(0.0, due_ - time);  // +infinity stays
}

double IdleGate::stepAfterSleep(double elapsed, double time, double maxStep) const {
    const double needed = due_ - time;
    const double most = needed < std::numeric_limits<double>::infinity()
                            ? std::max(maxStep, needed)
                            : maxStep;  // nothing was due: idle time is a stall like any other
    return std::clamp(elapsed, 0.0, most);
}

}  // namespace engine
