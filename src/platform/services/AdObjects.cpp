/*
 * Passes the app's load and show calls to the ad network and turns the network's answers into a
 * stored state followed by an event. Each loadAd hands over the object itself, its unit id and a
 * load member of the network chosen by the kind of ad. The answer comes back through deliverLoaded
 * or deliverFailedToLoad, which set the state before running handlers, so a handler that calls
 * isLoaded() sees the new result.
 */
#include "platform/services/AdObjects.h"

#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"

namespace engine {

const char* adStateName(AdState state) {
    switch (state) {
        case AdState::None:
            return "none";
        case AdState::Loading:
            return "loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::Failed:
            return "failed";
        case AdState::Showing:
            return "showing";
        case AdState::Closed:
            return "closed";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "none";
}

AdObject::AdObject(AdNetwork& network, AdFormat format, std::string unitId)
    : network_(network), format_(format), unitId_(std::move(unitId)) {}

void AdObject::loadWith(std::string unitId) {
    unitId_ = std::move(unitId);
    ++loadSerial_;
    setState(AdState::Loading);
}

void AdObject::deliverLoaded() {
    setState(AdState::Loaded);
    onAdLoaded.deliver(*this, {});
}

void AdObject::deliverFailedToLoad(const std::string& message) {
    setState(AdState::Failed);
    onAdFailedToLoad.deliver(*this, AdFailedToLoadArgs{message});
}

void BannerView::loadAd(const AdRequest&) {
    // The two edges use separate load members of the network; a position other than Top takes the
    // bottom one.
    network_.load(*this, unitId_,
                  position_ == AdPosition::Top ? network_.topBannerLoads_
                                               : network_.bottomBannerLoads_);
}

void BannerView::deliverLoaded() {
    // Visible by itself once loaded; a handler that hides it again wins.
    visible_.store(true);
    // Must follow the store above: this call runs the handlers, and a later store would overwrite
    // their hide().
    AdObject::deliverLoaded();
}

void InterstitialAd::loadAd(const AdRequest&) {
    network_.load(*this, unitId_, network_.interstitialLoads_);
}

bool InterstitialAd::show() { return network_.show(*this); }

void RewardedVideo::loadAd(const AdRequest&, std::string unitId) {
    network_.load(*this, std::move(unitId), network_.rewardedLoads_);
}

bool RewardedVideo::show() { return network_.show(*this); }

void reportAdHandlerError(AdObject& sender, const char* what) {
    // AdService clears the network's log when it is destroyed; from then on the error is dropped.
    if (Log* log = sender.network().log())
        log->write(std::string("error in an ad event handler: ") + what);
}

}  // namespace engine
