#include "platform/ui/HandlerList.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

void HandlerList::remap(const CloneMap& map) {
    for (Entry& e : entries_) e.target = map.map(e.target);
}

void HandlerList::call(GameObject& source) const {
    // A handler may destroy the source (and this list with it) or add handlers: work on a copy.
    const std::vector<Entry> entries = entries_;
    World& world = source.world();
    const ObjectRef sourceRef = source.ref();
    for (const Entry& e : entries) {
        Component* target = e.target.get();
        const GameObject* where = target ? &target->gameObject() : sourceRef.get();
        world.guard(e.name, where, [&] {
            if (!target) throw DestroyedError("the handler's target was destroyed");
            if (!target->callByName(e.name))
                throw std::runtime_error("no operation named '" + e.name + "'");
        });
    }
}

}  // namespace engine
