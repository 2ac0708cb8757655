/*
 * Holds the shared reference through which Home reaches its toast.
 */
#include "shell/HomeToast.h"

namespace cw {

engine::Ref<HomeToast> HomeToast::current;

void HomeToast::registerCurrent() { current = this; }

}  // namespace cw
