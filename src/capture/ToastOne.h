// The toast for the gallery save's message; see Toast.h for how a toast behaves.
// `current` is the latest instance created (none once its scene is gone).
#pragma once

#include "capture/Toast.h"

namespace cw {

class ToastOne : public engine::Cloneable<ToastOne, Toast> {
public:
    static engine::Ref<ToastOne> current;

protected:
    void registerCurrent() override;
};

}  // namespace cw
