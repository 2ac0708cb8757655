#include "capture/ToastOne.h"

engine::Ref<ToastOne> ToastOne::current;

void ToastOne::registerCurrent() { current = this; }
