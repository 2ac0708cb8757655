#include "ads/AdsCalling.h"

#include "common/GlobalValues.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"

namespace cw {

std::function<bool(engine::World&)> AdsCalling::questionFirst;

void AdsCalling::releaseHeldInterstitial() {
    if (!GlobalValues::interstitialHeld) return;
    GlobalValues::interstitialHeld = false;
    googleInterstitialAds();
}

void AdsCalling::googleInterstitialAds() {
    try {
        if (world().get<engine::Storage>().prefs().getInt("removeAds", 0) != 0) return;
        // Deferred, not dropped: one trigger waits for the answer (several make one ad).
        if (questionFirst && questionFirst(world())) {
            GlobalValues::interstitialHeld = true;
            return;
        }
        if (engine::GameObject* ads = world().find("Ads"))
            ads->sendMessage("Show_Interstitial_Ads");
    } catch (...) {
        // The trigger is best effort: whatever goes wrong here, the caller goes on.
    }
}

}  // namespace cw
