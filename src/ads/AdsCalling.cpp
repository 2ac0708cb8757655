#include "ads/AdsCalling.h"

#include "platform/core/World.h"
#include "platform/store/Storage.h"

namespace cw {

void AdsCalling::googleInterstitialAds() {
    try {
        if (world().get<engine::Storage>().prefs().getInt("removeAds", 0) != 0) return;
        if (engine::GameObject* ads = world().find("Ads"))
            ads->sendMessage("Show_Interstitial_Ads");
    } catch (...) {
        // The trigger is best effort: whatever goes wrong here, the caller goes on.
    }
}

}  // namespace cw
