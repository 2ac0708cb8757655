// The toast for the project save checks' messages; see Toast.h for how a toast behaves.
// `current` is the latest instance created (none once its scene is gone).
#pragma once

#include "capture/Toast.h"

namespace cw {

class ToastTwo : public engine::Cloneable<ToastTwo, Toast> {
public:
    static engine::Ref<ToastTwo> current;

protected:
    void registerCurrent() override;
};

}  // namespace cw
