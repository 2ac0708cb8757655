/*
 * Gives Toast::onAwake a static slot of its own, apart from ToastOne's.
 */
#include "capture/ToastTwo.h"

namespace cw {

engine::Ref<ToastTwo> ToastTwo::current;

void ToastTwo::registerCurrent() { current = this; }

}  // namespace cw
