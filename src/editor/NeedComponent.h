// The component T of a scene object that the editor's scene always builds with it: a missing
// one is a broken scene, reported as a runtime_error that names the object and what it lacks.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"

namespace cw {

template <class T>
T& need(const engine::GameObject& obj, const char* what) {
    if (T* c = obj.getComponent<T>()) return *c;
    throw std::runtime_error("'" + obj.name() + "' has no " + what);
}

}  // namespace cw
