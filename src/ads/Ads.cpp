#include "ads/Ads.h"

#include "common/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"

namespace cw {

void Ads::onStart() {
    if (GlobalValues::adsActive) return;
    // adsActive stays false here, so every later home start asks the store again.
    if (world().get<engine::Storage>().prefs().getInt("removeAds", 0) != 0) return;
    engine::GameObject& ad = world().instantiate(*myAds, nullptr);
    ad.setName("Ads");
    GlobalValues::adsActive = true;
}

}  // namespace cw
