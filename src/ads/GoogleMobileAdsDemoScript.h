// The ad network adapter: the only component that talks to the ad package. It makes and loads
// the two banners (top and bottom, the standard 320 x 50 size), the interstitial and the
// shared rewarded video, shows and hides them when the ad controller (Ads_Script) asks, and
// turns the package's events into debug log lines and the controller's flags. It decides
// nothing about when: that is the controller's business.
// The handlers run on the ad network's listener thread: they only write a log line, hide a
// banner or raise an atomic flag, and the banner views they read sit in locked slots.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdObjects.h"

namespace engine {
class AdNetwork;
class Log;
}  // namespace engine

namespace cw {

// A banner view handle that the main thread replaces while the listener thread reads it.
// (A lock, not std::atomic<std::shared_ptr>: libstdc++ 12 builds that on a lock bit that
// ThreadSanitizer cannot see.)
class BannerViewSlot {
public:
    std::shared_ptr<engine::BannerView> load() const {
        std::lock_guard lock(mutex_);
        return view_;
    }
    void store(std::shared_ptr<engine::BannerView> view) {
        std::lock_guard lock(mutex_);
        view_ = std::move(view);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<engine::BannerView> view_;
};

class GoogleMobileAdsDemoScript : public engine::Cloneable<GoogleMobileAdsDemoScript> {
public:
    GoogleMobileAdsDemoScript() = default;
    // A copy (of the ad template) starts without ad objects of its own.
    GoogleMobileAdsDemoScript(const GoogleMobileAdsDemoScript& other) : Cloneable(other) {}

    BannerViewSlot bannerView1;                            // top; replaced per request
    BannerViewSlot bannerView2;                            // bottom; likewise
    std::shared_ptr<engine::InterstitialAd> interstitial;  // replaced per RequestInterstitial
    engine::RewardedVideo* rewardBasedVideo = nullptr;     // the package's shared one, from start

    // Takes the shared rewarded video, attaches its handlers, requests it.
    void onStart() override;

    void RequestBanner1();
    void RequestBanner2();
    void ShowBanner1();
    void ShowBanner2();
    void HideBanner1();
    void HideBanner2();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    bool isInterReady() const;
    bool checkInter() const { return isInterReady(); }
    bool checkIsVideoLoaded() const;
    // Shows the interstitial if it has loaded, else logs "Interstitial is not ready yet.".
    void ShowInterstitial();
    // Likewise for the rewarded video ("Reward based video ad is not ready yet.").
    void ShowRewardBasedVideo();

    // Event handlers (listener thread).
    void HandleAdLoaded1(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleAdLoaded2(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleAdFailedToLoad(engine::AdObject& sender, const engine::AdFailedToLoadArgs& args);
    void HandleAdOpened1(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleAdOpened2(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleAdClosed1(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleAdClosed2(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleAdLeftApplication(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleInterstitialLoaded(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleInterstitialFailedToLoad(engine::AdObject& sender,
                                        const engine::AdFailedToLoadArgs& args);
    void HandleInterstitialOpened(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleInterstitialClosed(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleInterstitialLeftApplication(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleRewardBasedVideoLoaded(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleRewardBasedVideoFailedToLoad(engine::AdObject& sender,
                                            const engine::AdFailedToLoadArgs& args);
    void HandleRewardBasedVideoOpened(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleRewardBasedVideoStarted(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleRewardBasedVideoRewarded(engine::AdObject& sender, const engine::Reward& args);
    void HandleRewardBasedVideoClosed(engine::AdObject& sender, const engine::AdArgs& args);
    void HandleRewardBasedVideoLeftApplication(engine::AdObject& sender,
                                               const engine::AdArgs& args);

private:
    engine::AdNetwork& network() const;
    void requestBanner(BannerViewSlot& slot, const std::string& unitId, engine::AdPosition position,
                       bool first);
    void log(std::string line) const;
};

// The general number format of the reward amount: at most 15 significant digits, no
// trailing zeros, "." as the decimal point (2.5, 10, 1E+16 for huge amounts).
std::string rewardAmountText(double amount);

}  // namespace cw
