// The ad package as a platform service: it makes banner views and interstitials, shares one
// rewarded video, counts load requests, knows which full-screen ad is showing, and delivers
// the objects' events on its listener thread. Implementations decide when a load finishes
// and when events arrive: SimulatedAdNetwork (the desktop's offline network) and
// ScriptedAdNetwork (tests). Everything here is called on the main thread unless it says else.
#pragma once

#include <limits>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdObjects.h"

namespace engine {

class Log;

class AdNetwork {
public:
    AdNetwork();
    virtual ~AdNetwork() = default;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
    RewardedVideo& rewardedVideo() { return *rewarded_; }

    // Every banner view made so far, oldest first; a replaced view is only hidden, never freed.
    const std::vector<std::shared_ptr<BannerView>>& banners() const { return banners_; }
    // The newest banner view at that edge, or null.
    std::shared_ptr<BannerView> newestBanner(AdPosition position) const;
    // The full-screen ad now showing (an interstitial or the rewarded video), or null.
    AdObject* fullScreen() const { return fullScreen_.get(); }
    // The user pressed the full-screen ad's close control: it closes and its closed event
    // (for the rewarded video the reward first) follows in this frame.
    void closeFullScreen();

    // Load requests made so far; banners count by edge.
    int loadRequests(AdFormat format, AdPosition position = AdPosition::Top) const;

    // Where handler errors are written; the log must outlive the network's deliveries.
    void setLog(Log* log) { log_ = log; }
    Log* log() const { return log_; }

    // The frame loop's hooks: `time` is the frame's time in seconds.
    virtual void frameStarted(double /*time*/) {}
    virtual void frameEnded(double /*time*/) {}
    // The frame time of the next event a network that delivers in frame time holds back
    // (+infinity: none). A network whose events come on their own thread wakes the world
    // with World::keepDrawing from its callbacks instead.
    virtual double nextEventDue() const { return std::numeric_limits<double>::infinity(); }

protected:
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedVideo;

    // The object's state is already Loading with a new serial; deliver its result later.
    virtual void startLoad(AdObject& ad, std::uint64_t serial) = 0;
    // The object is now showing: deliver its opening (and a video's started) event.
    virtual void startShow(AdObject& ad) = 0;
    // The showing object closed: deliver the closing events.
    virtual void startClose(AdObject& ad) = 0;

private:
    void load(AdObject& ad, std::string unitId, int& counter);
    bool show(AdObject& ad);

    std::shared_ptr<RewardedVideo> rewarded_;
    std::vector<std::shared_ptr<BannerView>> banners_;
    std::shared_ptr<AdObject> fullScreen_;
    int topBannerLoads_ = 0;
    int bottomBannerLoads_ = 0;
    int interstitialLoads_ = 0;
    int rewardedLoads_ = 0;
    Log* log_ = nullptr;
};

}  // namespace engine
