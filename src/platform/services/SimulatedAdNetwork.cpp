#include "platform/services/SimulatedAdNetwork.h"

#include <limits>

#include <algorithm>

namespace engine {

namespace {

// The frame loop's allowance: an event due at t is delivered in the first frame whose time
// is at least t - 1e-9, as timed calls are.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::function<double()> now, Settings settings)
    : now_(std::move(now)), settings_(std::move(settings)), worker_([this] { run(); }) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SimulatedAdNetwork::setFill(bool fill, std::string failureMessage) {
    settings_.fill = fill;
    settings_.failureMessage = std::move(failureMessage);
}

void SimulatedAdNetwork::setDelay(double seconds) { settings_.delay = std::max(0.0, seconds); }

void SimulatedAdNetwork::setReward(Reward reward) { settings_.reward = std::move(reward); }

std::size_t SimulatedAdNetwork::pendingEvents() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (delivering_ ? 1 : 0);
}

double SimulatedAdNetwork::nextEventDue() const {
    std::lock_guard lock(mutex_);
    if (delivering_) return -std::numeric_limits<double>::infinity();
    return queue_.empty() ? std::numeric_limits<double>::infinity() : queue_.top().due;
}

void SimulatedAdNetwork::startLoad(AdObject& ad, std::uint64_t serial) {
    Pending p(now_() + settings_.delay, ad, What::Loaded);
    p.serial = serial;
    // The outcome is fixed when the load is asked for, like the delay.
    if (ad.unitId().empty()) {
        p.what = What::Failed;
        p.message = "Empty ad unit id";
    } else if (!settings_.fill) {
        p.what = What::Failed;
        p.message = settings_.failureMessage;
    }
    post(std::move(p));
}

void SimulatedAdNetwork::startShow(AdObject& ad) {
    const double t = now_();
    post(Pending(t, ad, What::Opening));
    if (ad.format() == AdFormat::RewardedVideo) post(Pending(t, ad, What::Started));
}

void SimulatedAdNetwork::startClose(AdObject& ad) {
    const double t = now_();
    // The simulated viewer always watches to the end: the reward comes before the close.
    if (ad.format() == AdFormat::RewardedVideo) {
        Pending r(t, ad, What::Rewarded);
        r.reward = settings_.reward;
        post(std::move(r));
    }
    post(Pending(t, ad, What::Closed));
}

void SimulatedAdNetwork::post(Pending p) {
    std::lock_guard lock(mutex_);
    p.seq = ++seq_;
    queue_.push(std::move(p));
    // Nothing to wake: the worker looks again when the next frame publishes its time.
}

bool SimulatedAdNetwork::dueLocked(double time) const {
    return !queue_.empty() && queue_.top().due <= time + kTimeEpsilon;
}

void SimulatedAdNetwork::publish(double time) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        published_ = std::max(published_, time);
        wake = dueLocked(published_);
    }
    if (wake) wake_.notify_one();
}

void SimulatedAdNetwork::waitDelivered(double time) {
    std::unique_lock lock(mutex_);
    // A frame with loads in flight but nothing due returns here at once.
    idle_.wait(lock, [&] { return !delivering_ && !dueLocked(time); });
}

void SimulatedAdNetwork::frameStarted(double time) {
    if (settings_.overlapFrames) publish(time);
}

void SimulatedAdNetwork::frameEnded(double time) {
    publish(time);
    waitDelivered(time);
}

void SimulatedAdNetwork::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || dueLocked(published_); });
        if (stop_) return;
        Pending p = queue_.top();
        queue_.pop();
        delivering_ = true;
        lock.unlock();
        deliver(p);
        p.ad.reset();  // drop the object while unlocked: its handlers may be freed with it
        lock.lock();
        delivering_ = false;
        if (!dueLocked(published_)) idle_.notify_all();
    }
}

void SimulatedAdNetwork::deliver(Pending& p) {
    AdObject& ad = *p.ad;
    switch (p.what) {
        case What::Loaded:
        case What::Failed:
            if (p.serial != ad.loadSerial()) return;  // a newer load replaced this one
            if (p.what == What::Loaded)
                ad.deliverLoaded();
            else
                ad.deliverFailedToLoad(p.message);
            return;
        case What::Opening:
            ad.deliverOpening();
            return;
        case What::Started:
            static_cast<RewardedVideo&>(ad).deliverStarted();
            return;
        case What::Rewarded:
            static_cast<RewardedVideo&>(ad).deliverRewarded(p.reward);
            return;
        case What::Closed:
            ad.deliverClosed();
            return;
    }
}

}  // namespace engine
