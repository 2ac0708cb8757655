/*
 * Decides when ads are requested, shown and hidden, and leaves the ad objects themselves to the
 * adapter. Control comes in by named calls, looked up in the method table, and by the per-frame
 * step. The static flags link the two classes: the adapter's close handlers raise the "shown" pair
 * for the frame step to consume, while the hide and show calls set the "don't show" pair that its
 * load handlers read.
 */
#include "ads/Ads_Script.h"

#include <stdexcept>

#include "ads/GoogleMobileAdsDemoScript.h"
#include "common/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"

namespace cw {

engine::Ref<Ads_Script> Ads_Script::current;
// A latch: once set, the frame step no longer repeats the hide calls.
std::atomic<bool> Ads_Script::Hide_Banner{false};
std::atomic<bool> Ads_Script::Interstitial_Shown{false};
std::atomic<bool> Ads_Script::Reward_Video_Shown{false};
std::atomic<bool> Ads_Script::DontShowOnLoad1{false};
// Starts true, unlike banner 1's flag, so a requested banner 2 stays hidden after loading until
// ShowBanner2 clears it.
std::atomic<bool> Ads_Script::DontShowOnLoad2{true};

void Ads_Script::reset() {
    current = nullptr;
    Hide_Banner = false;
    Interstitial_Shown = false;
    Reward_Video_Shown = false;
    DontShowOnLoad1 = false;
    DontShowOnLoad2 = true;
}

// Without this, a copied controller would go on driving the template's adapter instead of its own.
void Ads_Script::remap(const engine::CloneMap& map) { ads = map.map(ads); }

GoogleMobileAdsDemoScript& Ads_Script::adapter() {
    if (GoogleMobileAdsDemoScript* a = ads.get()) return *a;
    throw std::runtime_error("Ads_Script: no adapter in `ads`");
}

void Ads_Script::onStart() {
    current = engine::Ref<Ads_Script>(this);
    world().makePersistent(gameObject());
    // Returning before any request means no banner view is made, and the two timed calls are not
    // scheduled.
    if (GlobalValues::removeAds != 0) return;
    adapter().RequestInterstitial();
    // The request must come before the show: with no view in the slot, the adapter's ShowBanner1
    // does nothing.
    invoke("RequestBanner1", 0.5);
    invoke("ShowBanner1", 1.0);
}

void Ads_Script::onUpdate() {
    // Any nonzero value stops new requests, but only 1 hides the banners. Close flags raised
    // meanwhile stay raised, because the exchanges below are not reached.
    if (GlobalValues::removeAds != 0) {
        if (GlobalValues::removeAds == 1 && !Hide_Banner) {
            Hide_Banner = true;
            HideBanner1();
            HideBanner2();
        }
        return;
    }
    // exchange: a raise from the listener thread between the read and the clear is not lost.
    if (Interstitial_Shown.exchange(false)) adapter().RequestInterstitial();
    if (Reward_Video_Shown.exchange(false)) adapter().RequestRewardBasedVideo();
}

void Ads_Script::Show_Interstitial_Ads() {
    if (GlobalValues::removeAds == 0) adapter().ShowInterstitial();
}

void Ads_Script::Show_Video_Ads() {
    if (GlobalValues::removeAds == 0) adapter().ShowInterstitial();
}

void Ads_Script::RequestBanner1() { adapter().RequestBanner1(); }
void Ads_Script::RequestBanner2() { adapter().RequestBanner2(); }

// The hide acts on the present view; the flag covers one still loading, which the load handler
// then hides.
void Ads_Script::HideBanner1() {
    adapter().HideBanner1();
    DontShowOnLoad1 = true;
}

void Ads_Script::HideBanner2() {
    adapter().HideBanner2();
    DontShowOnLoad2 = true;
}

void Ads_Script::ShowBanner1() {
    // A removal in the first second must not be undone by the scheduled show.
    if (world().get<engine::Storage>().prefs().getInt("removeAds", 0) != 0) return;
    adapter().ShowBanner1();
    DontShowOnLoad1 = false;
}

void Ads_Script::ShowBanner2() {
    adapter().ShowBanner2();
    DontShowOnLoad2 = false;
}

bool Ads_Script::IsInterReady() { return adapter().isInterReady(); }

void Ads_Script::ShowFullScreenAd() {
    if (IsInterReady())
        Show_Interstitial_Ads();
    else
        Show_Video_Ads();
}

// Message and timed calls use these strings, so renaming an entry must go with its callers, such
// as the names passed to invoke in onStart. The table is static, so the returned pointer stays
// valid.
const engine::MethodTableBase* Ads_Script::methods() const {
    static const engine::MethodTable<Ads_Script> table{
        {"Show_Interstitial_Ads", &Ads_Script::Show_Interstitial_Ads},
        {"Show_Video_Ads", &Ads_Script::Show_Video_Ads},
        {"RequestBanner1", &Ads_Script::RequestBanner1},
        {"RequestBanner2", &Ads_Script::RequestBanner2},
        {"HideBanner1", &Ads_Script::HideBanner1},
        {"HideBanner2", &Ads_Script::HideBanner2},
        {"ShowBanner1", &Ads_Script::ShowBanner1},
        {"ShowBanner2", &Ads_Script::ShowBanner2},
        {"ShowFullScreenAd", &Ads_Script::ShowFullScreenAd},
    };
    return &table;
}

}  // namespace cw
