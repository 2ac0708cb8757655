// Base of the screen controllers that can trigger an interstitial. It knows neither the ad
// controller's type nor whether an ad object exists: it reaches it by the object name "Ads"
// and the operation name "Show_Interstitial_Ads", so screens run with or without ads.
#pragma once

#include "platform/core/Component.h"

namespace cw {

class AdsCalling : public engine::Component {
public:
    // Does nothing when the stored "removeAds" is not 0 or no object "Ads" exists; never
    // fails its caller.
    void googleInterstitialAds();
};

}  // namespace cw
