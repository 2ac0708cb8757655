// The ad controller, on the persistent ad object with its adapter (`ads`). When it starts it
// requests the interstitial at once, banner 1 after 0.5 s and shows it after 1.0 s (timed calls
// "RequestBanner1" and "ShowBanner1"); "Show_Interstitial_Ads" is reached by message from the
// interstitial trigger. Each frame it requests a new interstitial or rewarded video once the
// adapter's handlers report one closed. The flags are atomic: the handlers raise them on the
// ad network's listener thread and the per-frame step reads and clears them.
#pragma once

#include <atomic>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cw {

class GoogleMobileAdsDemoScript;

class Ads_Script : public engine::Cloneable<Ads_Script> {
public:
    engine::Ref<GoogleMobileAdsDemoScript> ads;  // the adapter on the same object

    static engine::Ref<Ads_Script> current;  // the registered controller
    static std::atomic<bool> Hide_Banner;    // both banners hidden for a removal (once per run)
    static std::atomic<bool> Interstitial_Shown;  // an interstitial closed; a new one is due
    static std::atomic<bool> Reward_Video_Shown;  // the rewarded video closed; a reload is due
    static std::atomic<bool> DontShowOnLoad1;     // keep banner 1 hidden when it loads
    static std::atomic<bool> DontShowOnLoad2;     // keep banner 2 hidden when it loads
    // Back to the initial values (tests only): DontShowOnLoad2 true, the rest false/none.
    static void reset();

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }

    void Show_Interstitial_Ads();
    void Show_Video_Ads();  // asks for the interstitial too, as the controller always did
    void RequestBanner1();
    void RequestBanner2();
    void HideBanner1();
    void HideBanner2();
    // Shows banner 1 and lets later loads show it, unless the ads are removed (stored
    // "removeAds" not 0): then it shows nothing and the hide stays.
    void ShowBanner1();
    void ShowBanner2();
    bool IsInterReady();
    void ShowFullScreenAd();

    const engine::MethodTableBase* methods() const override;
    void remap(const engine::CloneMap& map) override;

private:
    GoogleMobileAdsDemoScript& adapter();
};

}  // namespace cw
