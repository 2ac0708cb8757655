#include "capture/ToastTwo.h"

engine::Ref<ToastTwo> ToastTwo::current;

void ToastTwo::registerCurrent() { current = this; }
