// The desktop's ad network: offline and simulated, with no network traffic of any kind.
// Every load finishes (fill on) or fails (fill off, or an empty ad unit id) after a delay,
// and every event is delivered on a worker thread of the network, as a real ad SDK does.
// Delays count in the app's frame time, not the wall clock: each frame the main thread
// publishes its time and waits until the worker has delivered every event due by then, so a
// session and its log come out the same on every run. With overlapFrames the worker starts
// at the frame's start and runs alongside it (deliveries then interleave with the frame;
// used to stress the handlers' thread safety).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace engine {

// How the simulated network answers; changes apply to loads requested afterwards.
struct SimulatedAdSettings {
    bool fill = true;
    std::string failureMessage = "No fill";
    double delay = 0.5;  // seconds of frame time from a load to its result
    Reward reward{"coins", 10.0};
    bool overlapFrames = false;
};

class SimulatedAdNetwork final : public AdNetwork {
public:
    using Settings = SimulatedAdSettings;

    // `now` gives the frame time in seconds (the world's time); called on the main thread.
    explicit SimulatedAdNetwork(std::function<double()> now, Settings settings = {});
    ~SimulatedAdNetwork() override;

    // For loads requested from now on.
    void setFill(bool fill, std::string failureMessage = "No fill");
    void setDelay(double seconds);
    void setReward(Reward reward);
    const Settings& settings() const { return settings_; }

    void frameStarted(double time) override;
    void frameEnded(double time) override;
    double nextEventDue() const override;

    // Events waiting for their time (any thread).
    std::size_t pendingEvents() const;

private:
    enum class What { Loaded, Failed, Opening, Started, Rewarded, Closed };
    struct Pending {
        Pending(double due_, AdObject& ad_, What what_)
            : due(due_), ad(ad_.shared_from_this()), what(what_) {}
        double due;
        std::uint64_t seq = 0;
        std::shared_ptr<AdObject> ad;
        What what;
        std::uint64_t serial = 0;  // for load results: the load they answer
        std::string message;
        Reward reward;
    };
    struct Later {
        bool operator()(const Pending& a, const Pending& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    void startLoad(AdObject& ad, std::uint64_t serial) override;
    void startShow(AdObject& ad) override;
    void startClose(AdObject& ad) override;

    void post(Pending p);
    void publish(double time);
    void waitDelivered(double time);
    bool dueLocked(double time) const;
    void run();
    static void deliver(Pending& p);

    std::function<double()> now_;
    Settings settings_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: new time published, or stop
    std::condition_variable idle_;  // the main thread: nothing due left
    std::priority_queue<Pending, std::vector<Pending>, Later> queue_;
    double published_ = -1.0;
    bool delivering_ = false;
    bool stop_ = false;
    std::uint64_t seq_ = 0;
    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace engine
