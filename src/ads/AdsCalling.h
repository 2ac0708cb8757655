// Base of the screen controllers that can trigger an interstitial. It knows neither the ad
// controller's type nor whether an ad object exists: it reaches it by the object name "Ads"
// and the operation name "Show_Interstitial_Ads", so screens run with or without ads.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace cw {

class AdsCalling : public engine::Component {
public:
    // Does nothing when the stored "removeAds" is not 0 or no object "Ads" exists; never
    // fails its caller. While `questionFirst` answers true (a question the user must answer
    // comes up with the screen this trigger leads to), the trigger is kept in
    // GlobalValues::interstitialHeld instead, and releaseHeldInterstitial() sends it.
    void googleInterstitialAds();
    // The held trigger, if any, goes out now (the question was answered).
    void releaseHeldInterstitial();

    // Set once by the scenes, which know what each screen asks first; empty: never.
    static std::function<bool(engine::World&)> questionFirst;
};

}  // namespace cw
