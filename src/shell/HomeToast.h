// The home screen's toast: what a control of the home screen could not do ("No app could
// open the link"); see Toast.h for how a toast behaves. `current` is the latest instance
// created (none once its scene is gone).
#pragma once

#include "capture/Toast.h"

namespace cw {

class HomeToast : public engine::Cloneable<HomeToast, Toast> {
public:
    static engine::Ref<HomeToast> current;

protected:
    void registerCurrent() override;
};

}  // namespace cw
