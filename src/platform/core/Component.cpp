/*
 * Forwards a component's calls to its owner, its world or its method table; transform(), world()
 * and the timed calls go through owner_, so the component must be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

// An object that was not copied maps to itself, so references out of the tree stay as they are.
GameObject* CloneMap::map(GameObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
ObjectRef Component::objectRef() const { return ObjectRef(owner_); }

bool Component::hasMethod(std::string_view name) const {
    const MethodTableBase* t = methods();
    return t && t->has(name);
}

// False too when the name is listed only with a float parameter, although hasMethod() finds it.
bool Component::callByName(std::string_view name) {
    const MethodTableBase* t = methods();
    return t && t->call(*this, name);
}

bool Component::callByName(std::string_view name, float value) {
    const MethodTableBase* t = methods();
    return t && t->call(*this, name, value);
}

void Component::invoke(std::string_view name, double delaySeconds) {
    world().invoke(*this, name, delaySeconds);
}
void Component::cancelInvoke(std::string_view name) { world().cancelInvoke(*this, name); }
bool Component::isInvoking(std::string_view name) const { return world().isInvoking(*this, name); }
void Component::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

}  // namespace engine
