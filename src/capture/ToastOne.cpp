/*
 * Supplies the registration step that Toast::onAwake runs before hiding the element.
 */
#include "capture/ToastOne.h"

namespace cw {

engine::Ref<ToastOne> ToastOne::current;

void ToastOne::registerCurrent() { current = this; }

}  // namespace cw
