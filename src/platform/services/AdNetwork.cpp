/*
 * Keeps the ad objects' shared bookkeeping: load counts, the list of banners and the one slot for
 * a full-screen ad. Loading, showing and closing each update the state here first and then call
 * startLoad(), startShow() or startClose(), where a subclass arranges the events.
 */
#include "platform/services/AdNetwork.h"

namespace engine {

AdNetwork::AdNetwork() : rewarded_(std::make_shared<RewardedVideo>(*this)) {}

std::shared_ptr<BannerView> AdNetwork::createBanner(std::string unitId, AdSize size,
                                                    AdPosition position) {
    auto view = std::make_shared<BannerView>(*this, std::move(unitId), size, position);
    banners_.push_back(view);
    return view;
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(std::string unitId) {
    // Not kept in a list, unlike a banner: the caller owns it, and fullScreen_ holds it only while
    // it shows.
    return std::make_shared<InterstitialAd>(*this, std::move(unitId));
}

std::shared_ptr<BannerView> AdNetwork::newestBanner(AdPosition position) const {
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if ((*it)->position() == position) return *it;
    return nullptr;
}

// The caller passes the counter to raise. The serial is read after loadWith(), so it belongs to
// this load.
void AdNetwork::load(AdObject& ad, std::string unitId, int& counter) {
    if (ad.state() == AdState::Showing) return;  // a showing ad keeps what it shows
    ++counter;
    ad.loadWith(std::move(unitId));
    startLoad(ad, ad.loadSerial());
}

// Refused while another ad fills the slot.
bool AdNetwork::show(AdObject& ad) {
    if (!ad.isLoaded() || fullScreen_) return false;
    ad.setState(AdState::Showing);
    fullScreen_ = ad.shared_from_this();
    startShow(ad);
    return true;
}

void AdNetwork::closeFullScreen() {
    // The local handle keeps the ad alive through startClose(), even if the slot held the last
    // reference. The slot is already empty by then, so a second close does nothing.
    std::shared_ptr<AdObject> ad = std::move(fullScreen_);
    fullScreen_.reset();
    if (!ad) return;
    ad->setState(AdState::Closed);
    startClose(*ad);
}

// The position matters only for banners.
int AdNetwork::loadRequests(AdFormat format, AdPosition position) const {
    switch (format) {
        case AdFormat::Banner:
            return position == AdPosition::Top ? topBannerLoads_ : bottomBannerLoads_;
        case AdFormat::Interstitial:
            return interstitialLoads_;
        case AdFormat::RewardedVideo:
            return rewardedLoads_;
    }
    return 0;
}

}  // namespace engine
