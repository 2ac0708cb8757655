/*
 * Makes an ad template whose controller points at the adapter beside it, then a scene object whose
 * Ads component holds that template; the scene object, not the template, is returned.
 */
#include "scenes/HomeAds.h"

#include "ads/Ads.h"
#include "ads/Ads_Script.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "platform/core/World.h"

namespace cw {

engine::GameObject& addHomeAds(engine::World& w) {
    engine::GameObject& tpl = w.createTemplate("Ads");
    auto& controller = tpl.addComponent<Ads_Script>();
    auto& adapter = tpl.addComponent<GoogleMobileAdsDemoScript>();
    controller.ads = engine::Ref<GoogleMobileAdsDemoScript>(&adapter);

    engine::GameObject& creator = w.create("adsCreator");
    creator.addComponent<Ads>().myAds = tpl.ref();
    return creator;
}

}  // namespace cw
