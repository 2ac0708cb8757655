/*
 * Creates the ad objects, wires their events to the handlers below and starts the loads. Requests
 * follow one order: get the object, attach the handlers, then load, so that no event of a load
 * comes before its handler. Banners and interstitials are new objects for each request and are
 * wired each time, while the rewarded video is one shared object wired once at start. Handlers
 * never request anything: a close only raises a flag, which the controller's frame step turns into
 * the next request.
 */
#include "ads/GoogleMobileAdsDemoScript.h"

#include <charconv>
#include <cmath>

#include "ads/Ads_Script.h"
#include "common/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"

namespace cw {

using engine::AdArgs;
using engine::AdFailedToLoadArgs;
using engine::AdObject;
using engine::AdRequest;
using Self = GoogleMobileAdsDemoScript;

namespace {

// Attaches a member of the adapter as an event handler. The adapter lives on the persistent
// ad object, which outlives every delivery.
template <class Args>
void attach(engine::AdEvent<Args>& event, Self* self,
            void (Self::*handler)(AdObject&, const Args&)) {
    // The lambda copies the pointer and the member pointer, since both parameters are gone by the
    // time an event fires. It holds no ownership of the adapter.
    event.attach(
        [self, handler](AdObject& sender, const Args& args) { (self->*handler)(sender, args); });
}

}  // namespace

// Special values are handled first, so the formatter below sees only finite, nonzero numbers.
// Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", not "0.30000000000000004".
std::string rewardAmountText(double amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0.0 too, so it gives "0" rather than "-0".
    if (amount == 0.0) return "0";
    char buf[40];
    // The result's error code can go unchecked: a sign, 15 digits, the point and an exponent such
    // as "e-308" take about 22 characters, well within the 40. to_chars ignores the locale, so the
    // decimal point is always ".".
    auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::general, 15);
    std::string text(buf, res.ptr);
    // to_chars writes a small exponent letter: 1e16 comes out as "1e+16" and leaves as "1E+16".
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

engine::AdNetwork& Self::network() const { return world().get<engine::AdService>().network(); }

void Self::log(std::string line) const { world().log().write(std::move(line)); }

// Attaching belongs here and not in RequestRewardBasedVideo: the video object is shared and
// reloaded, so attaching on each request would pile up handlers and run each one several times per
// event.
void Self::onStart() {
    rewardBasedVideo = &network().rewardedVideo();
    engine::RewardedVideo& v = *rewardBasedVideo;
    attach(v.onAdLoaded, this, &Self::HandleRewardBasedVideoLoaded);
    attach(v.onAdFailedToLoad, this, &Self::HandleRewardBasedVideoFailedToLoad);
    attach(v.onAdOpening, this, &Self::HandleRewardBasedVideoOpened);
    attach(v.onAdStarted, this, &Self::HandleRewardBasedVideoStarted);
    attach(v.onAdRewarded, this, &Self::HandleRewardBasedVideoRewarded);
    attach(v.onAdClosed, this, &Self::HandleRewardBasedVideoClosed);
    attach(v.onAdLeavingApplication, this, &Self::HandleRewardBasedVideoLeftApplication);
    RequestRewardBasedVideo();
}

// `first` only chooses between the handlers of banner 1 and banner 2; the slot, unit id and
// position must be passed to match it.
void Self::requestBanner(BannerViewSlot& slot, const std::string& unitId,
                         engine::AdPosition position, bool first) {
    // The replaced view is only hidden, not released.
    if (std::shared_ptr<engine::BannerView> old = slot.load()) old->hide();
    std::shared_ptr<engine::BannerView> view =
        network().createBanner(unitId, engine::kStandardBanner, position);
    attach(view->onAdLoaded, this, first ? &Self::HandleAdLoaded1 : &Self::HandleAdLoaded2);
    attach(view->onAdFailedToLoad, this, &Self::HandleAdFailedToLoad);
    attach(view->onAdOpening, this, first ? &Self::HandleAdOpened1 : &Self::HandleAdOpened2);
    attach(view->onAdClosed, this, first ? &Self::HandleAdClosed1 : &Self::HandleAdClosed2);
    attach(view->onAdLeavingApplication, this, &Self::HandleAdLeftApplication);
    // Stored before the load starts, because the load handler finds its view through the slot.
    // Stored later, a quick load could make it hide the old view, or none, and leave the new one
    // showing.
    slot.store(view);
    view->loadAd(AdRequest::Builder().build());
}

void Self::RequestBanner1() {
    requestBanner(bannerView1, GlobalValues::bannerID1, engine::AdPosition::Top, true);
}

void Self::RequestBanner2() {
    requestBanner(bannerView2, GlobalValues::bannerID2, engine::AdPosition::Bottom, false);
}

// The slot hands out a counted copy, so the view stays alive during the call even if a request
// replaces it. An empty slot, before the first request, makes this and the three calls below do
// nothing.
void Self::ShowBanner1() {
    if (auto view = bannerView1.load()) view->show();
}
void Self::ShowBanner2() {
    if (auto view = bannerView2.load()) view->show();
}
void Self::HideBanner1() {
    if (auto view = bannerView1.load()) view->hide();
}
void Self::HideBanner2() {
    if (auto view = bannerView2.load()) view->hide();
}

// Replaces the previous interstitial and drops the adapter's reference to it. The pointer has no
// lock, unlike the banner slots, so it must stay out of the handlers, which run on another thread.
void Self::RequestInterstitial() {
    interstitial = network().createInterstitial(GlobalValues::interstitialID);
    engine::InterstitialAd& ad = *interstitial;
    attach(ad.onAdLoaded, this, &Self::HandleInterstitialLoaded);
    attach(ad.onAdFailedToLoad, this, &Self::HandleInterstitialFailedToLoad);
    attach(ad.onAdOpening, this, &Self::HandleInterstitialOpened);
    attach(ad.onAdClosed, this, &Self::HandleInterstitialClosed);
    attach(ad.onAdLeavingApplication, this, &Self::HandleInterstitialLeftApplication);
    ad.loadAd(AdRequest::Builder().build());
}

void Self::RequestRewardBasedVideo() {
    // Covers a request made before onStart; the handlers are attached only there, so until then
    // such a load would go unlogged. The unit id goes with the load, as the shared object is not
    // created per unit.
    if (!rewardBasedVideo) rewardBasedVideo = &network().rewardedVideo();
    rewardBasedVideo->loadAd(AdRequest::Builder().build(), GlobalValues::videoID);
}

// False before the first request as well as while loading, so callers need no null check of their
// own.
bool Self::isInterReady() const { return interstitial && interstitial->isLoaded(); }

bool Self::checkIsVideoLoaded() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

void Self::ShowInterstitial() {
    if (isInterReady())
        interstitial->show();
    else
        log("Interstitial is not ready yet.");
}

void Self::ShowRewardBasedVideo() {
    if (checkIsVideoLoaded())
        rewardBasedVideo->show();
    else
        log("Reward based video ad is not ready yet.");
}

// Hides a banner that finished loading after it was hidden or the ads were removed. It takes the
// view from the slot, not from `sender`.
void Self::HandleAdLoaded1(AdObject&, const AdArgs&) {
    if (Ads_Script::DontShowOnLoad1)
        if (auto view = bannerView1.load()) view->hide();
    log("HandleAdLoaded event received.");
}

void Self::HandleAdLoaded2(AdObject&, const AdArgs&) {
    if (Ads_Script::DontShowOnLoad2)
        if (auto view = bannerView2.load()) view->hide();
    log("HandleAdLoaded event received.");
}

// Serves both banners, so the log line does not tell which one failed.
void Self::HandleAdFailedToLoad(AdObject&, const AdFailedToLoadArgs& args) {
    log("HandleFailedToReceiveAd event received with message: " + args.message);
}

void Self::HandleAdOpened1(AdObject&, const AdArgs&) { log("HandleAdOpened event received"); }
void Self::HandleAdOpened2(AdObject&, const AdArgs&) { log("HandleAdOpened event received"); }
void Self::HandleAdClosed1(AdObject&, const AdArgs&) { log("HandleAdClosed event received"); }
void Self::HandleAdClosed2(AdObject&, const AdArgs&) { log("HandleAdClosed event received"); }

void Self::HandleAdLeftApplication(AdObject&, const AdArgs&) {
    log("HandleAdLeftApplication event received");
}

// Nothing is recorded here: ShowInterstitial asks the ad itself whether it has loaded.
void Self::HandleInterstitialLoaded(AdObject&, const AdArgs&) {
    log("HandleInterstitialLoaded event received.");
}

void Self::HandleInterstitialFailedToLoad(AdObject&, const AdFailedToLoadArgs& args) {
    log("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void Self::HandleInterstitialOpened(AdObject&, const AdArgs&) {
    log("HandleInterstitialOpened event received");
}

// Only raises the flag. Requesting the next ad here would replace `interstitial` on the listener
// thread while the main thread may be using it.
void Self::HandleInterstitialClosed(AdObject&, const AdArgs&) {
    log("HandleInterstitialClosed event received");
    Ads_Script::Interstitial_Shown = true;
}

void Self::HandleInterstitialLeftApplication(AdObject&, const AdArgs&) {
    log("HandleInterstitialLeftApplication event received");
}

void Self::HandleRewardBasedVideoLoaded(AdObject&, const AdArgs&) {
    log("HandleRewardBasedVideoLoaded event received.");
}

void Self::HandleRewardBasedVideoFailedToLoad(AdObject&, const AdFailedToLoadArgs& args) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void Self::HandleRewardBasedVideoOpened(AdObject&, const AdArgs&) {
    log("HandleRewardBasedVideoOpened event received");
}

void Self::HandleRewardBasedVideoStarted(AdObject&, const AdArgs&) {
    log("HandleRewardBasedVideoStarted event received");
}

// The reward is only logged, not granted: an amount of 10 and type "coins" end the line with
// "received for 10 coins".
void Self::HandleRewardBasedVideoRewarded(AdObject&, const engine::Reward& args) {
    log("Rewarded..");
    log("HandleRewardBasedVideoRewarded event received for " + rewardAmountText(args.amount) + " " +
        args.type);
}

// As with the interstitial, the reload waits for the controller's next frame step.
void Self::HandleRewardBasedVideoClosed(AdObject&, const AdArgs&) {
    Ads_Script::Reward_Video_Shown = true;
    log("HandleRewardBasedVideoClosed event received");
}

void Self::HandleRewardBasedVideoLeftApplication(AdObject&, const AdArgs&) {
    log("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace cw
