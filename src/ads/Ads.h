// Makes the ad object once per run, at the first start of the home scene, unless the user has
// removed the ads (stored "removeAds" not 0): a copy of `myAds` named "Ads", which carries the
// ad controller and its adapter and makes itself persistent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cw {

class Ads : public engine::Cloneable<Ads> {
public:
    engine::ObjectRef myAds;  // template: Ads_Script with `ads` on a GoogleMobileAdsDemoScript

    void onStart() override;
};

}  // namespace cw
